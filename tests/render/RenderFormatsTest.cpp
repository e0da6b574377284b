// The renderer's reading, writing and parameter handling, seen through the reference
// plug-in that copies its input unchanged and through the product's own displays.

#include "support/RenderTestFiles.h"
#include "support/ToolRuns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Writes noise to a file, runs the renderer on it and examines the result in two ways. The
// pass-through tests compare the output's samples and format with the input file's, for several
// formats and bit depths. The settings test leaves the samples alone and searches the printed
// summary for the values the plug-in reports, so it must run without --quiet.
constexpr double sampleRate = 44100.0;

// The fixed seed gives the same noise on every run, so a failure can be repeated. The channels are
// filled one after the other and so differ, which would reveal a swap. Values stay within -0.8 to
// 0.8, clear of clipping when rounded.
juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples)
{
    juce::Random random (12);
    juce::AudioBuffer<float> audio (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            audio.setSample (channel, i, 0.8f * (2.0f * random.nextFloat() - 1.0f));

    return audio;
}

struct FormatCase
{
    const char* input;
    const char* format;
    // Also sets the tolerance: a row whose output has fewer bits than this is compared with
    // rounding allowed.
    int inputBits;
    const char* bitsOption;   // empty: the input's
    int outputBits;
    bool outputIsFloat;
};

// Rows without an option expect the input's depth to be kept, and the last two go up and down in
// depth. No two rows may share format, input bits and output bits, since the test's name is made
// from these.
const FormatCase formatCases[] {
    { "in.wav",  "WAV",  16, "",      16, false },
    { "in.wav",  "WAV",  24, "",      24, false },
    { "in.wav",  "WAV",  32, "",      32, true },
    { "in.aiff", "AIFF", 24, "",      24, false },
   #if JUCE_USE_FLAC
    { "in.flac", "FLAC", 16, "",      16, false },
    { "in.flac", "FLAC", 24, "float", 32, true },
   #endif
    { "in.wav",  "WAV",  16, "24",    24, false },
    { "in.wav",  "WAV",  24, "16",    16, false },
};

class PassThroughRender : public testing::TestWithParam<FormatCase> {};

TEST_P (PassThroughRender, ReadsTheFormatAndWritesTheSamplesUnchanged)
{
    const auto& c = GetParam();
    const ScratchFolder scratch;
    const auto input = scratch / c.input;
    writeAudioFile (input, makeNoise (2, 10000), sampleRate, c.inputBits, c.format);
    // The reference is the file read back, not the noise itself, because storing it at 16 or 24
    // bits has already rounded it. That rounding is not the renderer's doing.
    const auto written = readAudioFile (input);

    juce::StringArray arguments { "--plugin", Programs::passThroughBundle().getFullPathName(), "--quiet" };

    // Tests the text's first character, which is zero when the row gives no option.
    if (*c.bitsOption != 0)
        arguments.addArray ({ "--bits", c.bitsOption });

    arguments.addArray ({ input.getFullPathName(), (scratch / "out.wav").getFullPathName() });
    const auto run = runProgram (Programs::renderer(), arguments);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto output = readAudioFile (scratch / "out.wav");
    EXPECT_EQ (output.formatName, "WAV file");
    EXPECT_EQ (output.bitsPerSample, c.outputBits);
    EXPECT_EQ (output.isFloatingPoint, c.outputIsFloat);
    EXPECT_EQ (output.sampleRate, sampleRate);
    // These two counts stop the test on a mismatch, as the loops below index both buffers by them.
    ASSERT_EQ (output.audio.getNumChannels(), 2);
    ASSERT_EQ (output.audio.getNumSamples(), written.audio.getNumSamples());

    // Exact where the output holds at least the input's bits; rounded to the nearest step where fewer.
    const auto tolerance = c.outputBits < c.inputBits ? std::ldexp (1.0f, -c.outputBits) : 0.0f;

    // Only the row from 24 to 16 bits gets a tolerance: 2^-16, half of a 16-bit step of 2^-15. For
    // the others it is 0, which demands equal samples.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < output.audio.getNumSamples(); ++i)
            ASSERT_NEAR (output.audio.getSample (channel, i), written.audio.getSample (channel, i), tolerance)
                << "channel " << channel << ", sample " << i;
}

INSTANTIATE_TEST_SUITE_P (Formats, PassThroughRender, testing::ValuesIn (formatCases),
                          [] (const testing::TestParamInfo<FormatCase>& paramInfo)
                          {
                              // Gives names such as "WAV24To16".
                              return std::string (paramInfo.param.format) + std::to_string (paramInfo.param.inputBits)
                                   + "To" + std::to_string (paramInfo.param.outputBits);
                          });

//==============================================================================
struct SettingCase
{
    std::vector<const char*> options;
    const char* shown;   // what the summary reads back from the plug-in
};

TEST (RenderSettings, ReachThePlugInAsItDisplaysThem)
{
    // --set takes a displayed text or a normalised value, so 1 selects the last choice, +1 bar. A
    // bare crossfade number counts as milliseconds: 0.1 reads back as 100 micros. Where the
    // expected text ends in a comma, the value must end there too.
    const SettingCase cases[] {
        { {}, "Time offset now, Crossfade 1 ms, Bypass Off" },
        { { "--offset", "+2 BEATS" }, "Time offset +2 beats," },
        { { "--set", "Time offset=-1 bar" }, "Time offset -1 bar," },
        { { "--set", "Time offset=1" }, "Time offset +1 bar," },
        { { "--crossfade", "10 ms" }, "Crossfade 10 ms," },
        { { "--crossfade", "10" }, "Crossfade 10 ms," },
        { { "--crossfade", "0.2 s" }, "Crossfade 200 ms," },
        { { "--crossfade", "150 micros" }, "Crossfade 150 micros," },
        { { "--crossfade", "0.1" }, "Crossfade 100 micros," },
        { { "--set", "crossfade=43 ms" }, "Crossfade 43 ms," },
        { { "--set", "Bypass=On" }, "Bypass On" },
    };

    const ScratchFolder scratch;
    writeAudioFile (scratch / "in.wav", makeNoise (1, 4096), sampleRate, 16);

    for (const auto& c : cases)
    {
        juce::StringArray arguments (c.options.data(), (int) c.options.size());

        // Made before the paths are added, so a failure shows just the options under test.
        SCOPED_TRACE (arguments.joinIntoString (" "));
        arguments.addArray ({ (scratch / "in.wav").getFullPathName(), (scratch / "out.wav").getFullPathName() });

        const auto run = runProgram (Programs::renderer(), arguments);
        // Doesn't stop the test, so one bad row leaves the rest to be tried.
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_TRUE (run.output.contains (c.shown)) << run.output;
        EXPECT_FALSE (run.output.containsChar ('\r')) << "a progress bar where no one watches";
    }
}

} // namespace
