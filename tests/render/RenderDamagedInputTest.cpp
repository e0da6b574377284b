// Inputs whose header promises more than the file holds, and other damage: each is refused
// with a message that names it, or, where the user asks for it, rendered as far as it holds
// audio; never reported as a success for audio that was not there.

#include "support/DamagedInputs.h"
#include "support/RenderTestFiles.h"
#include "support/ToolRuns.h"

#include <gtest/gtest.h>

#if JUCE_LINUX
 #include <sys/mount.h>
 #include <unistd.h>
#endif

namespace
{

const juce::String existingContent = "an earlier render";

enum class WithTheOption
{
    refused,         // the same message: there is nothing to take
    holdsNothing,    // it ends before its first frame: refused as holding no audio
    healthyPrefix,   // the frames given, as the undamaged file begins
    wholeFlacFrames, // as the undamaged file begins, up to the last of its frames that is whole
    fewerFrames      // fewer than promised, the frames after the damage moved up
};

struct DamagedCase
{
    const char* file;
    const char* message;
    WithTheOption withOption;
    int frames = 0;
};

const DamagedCase damagedCases[] {
    { "cut-in-header.wav",       "its 'fmt ' chunk claims 16 bytes, more than the file holds", WithTheOption::refused },
    { "cut-in-data.wav",         "ends after 0.25 s of the 1.00 s its header promises", WithTheOption::healthyPrefix, 12000 },
    { "length-beyond-file.wav",  "ends after 1.00 s of the 3600.00 s its header promises", WithTheOption::healthyPrefix, 48000 },
    { "length-zero.wav",         "holds no audio", WithTheOption::refused },
    { "sample-rate-zero.wav",    "not a valid WAV", WithTheOption::refused },
    { "thousand-channels.wav",   "has 1000 channels", WithTheOption::refused },
    { "chunk-beyond-file.wav",   "its 'LIST' chunk claims 4294967280 bytes, more than the file holds", WithTheOption::refused },
    { "cut-in-data.aif",         "ends after 0.50 s of the 1.00 s its header promises", WithTheOption::healthyPrefix, 24000 },
    { "length-beyond-count.aif", "its header gives no length that can be read", WithTheOption::refused },
    { "no-sound-data.aif",       "it has no 'SSND' chunk", WithTheOption::refused },
    { "48-bit-samples.aif",      "has 48-bit samples; the renderer reads 8-, 16-, 24- and 32-bit integer and 32-bit float audio",
                                 WithTheOption::refused },
    { "huge-samples.aif",        "has 30000-bit samples", WithTheOption::refused },
    { "huge-samples-no-sound-data.aif", "it has no 'SSND' chunk", WithTheOption::refused },
    { "20-bit-samples.wav",      "has 20-bit samples", WithTheOption::refused },
    { "16-bit-float.wav",        "has 16-bit float samples", WithTheOption::refused },
   #if JUCE_USE_FLAC
    { "length-beyond-file.flac", "ends after 1.00 s of the 3600.00 s its header promises", WithTheOption::healthyPrefix, 48000 },
    { "cut-in-data.flac",        "of the 1.00 s its header promises", WithTheOption::wholeFlacFrames },
    { "damaged-frame.flac",      "of the 1.00 s its header promises", WithTheOption::fewerFrames },
    { "format-restated-in-data.flac", "ends after 0.00 s of the 1.00 s its header promises", WithTheOption::holdsNothing },
   #endif
};

/** The damaged files, the healthy ones they were made from, and an earlier render. */
struct DamagedFolder
{
    DamagedFolder()
    {
        for (const auto& file : DamagedInputs::makeAll())
            (scratch / file.name).replaceWithData (file.bytes.getData(), file.bytes.getSize());

        (scratch / "out.wav").replaceWithText (existingContent);
    }

    ProgramRun render (const char* input, bool allowTruncated) const
    {
        juce::StringArray arguments { "--plugin", Programs::passThroughBundle().getFullPathName(), "--quiet" };

        if (allowTruncated)
            arguments.add ("--allow-truncated");

        arguments.addArray ({ (scratch / input).getFullPathName(), (scratch / "out.wav").getFullPathName() });
        return runProgram (Programs::renderer(), arguments);
    }

    ScratchFolder scratch;
};

TEST (DamagedMetadata, AnAiffCategoryChunkCutShortIsPassedOverAndTheAudioRendered)
{
    // JUCE's AIFF reader took the chunk's last two bytes for the start of a tag and read on
    // past its end.
    const DamagedFolder folder;
    const auto run = folder.render ("cut-category-chunk.aif", false);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto rendered = readAudioFile (folder.scratch / "out.wav");
    const auto healthy = readAudioFile (folder.scratch / "healthy.aif");
    ASSERT_EQ (rendered.audio.getNumSamples(), healthy.audio.getNumSamples());

    for (int channel = 0; channel < healthy.audio.getNumChannels(); ++channel)
        for (int i = 0; i < healthy.audio.getNumSamples(); ++i)
            ASSERT_EQ (rendered.audio.getSample (channel, i), healthy.audio.getSample (channel, i)) << channel << ", " << i;
}

class DamagedInput : public testing::TestWithParam<DamagedCase> {};

TEST_P (DamagedInput, IsRefusedByNameAndLeavesTheFolderAlone)
{
    const auto& c = GetParam();
    const DamagedFolder folder;
    const auto before = folder.scratch.listFiles();

    const auto run = folder.render (c.file, false);

    EXPECT_NE (run.exitCode, 0);
    EXPECT_TRUE (run.output.contains (c.message)) << run.output;
    EXPECT_TRUE (run.output.contains (c.file)) << run.output;
    EXPECT_EQ (folder.scratch.listFiles(), before);
    EXPECT_EQ ((folder.scratch / "out.wav").loadFileAsString(), existingContent);
}

TEST_P (DamagedInput, RendersWhatItHoldsWhenAllowed)
{
    const auto& c = GetParam();
    const DamagedFolder folder;
    const auto run = folder.render (c.file, true);

    if (c.withOption == WithTheOption::refused || c.withOption == WithTheOption::holdsNothing)
    {
        EXPECT_NE (run.exitCode, 0);
        EXPECT_TRUE (run.output.contains (c.withOption == WithTheOption::refused ? c.message : "holds no audio")) << run.output;
        EXPECT_EQ ((folder.scratch / "out.wav").loadFileAsString(), existingContent);
        return;
    }

    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains (c.message)) << run.output;
    EXPECT_TRUE (run.output.contains ("s it holds")) << run.output;

    const auto output = readAudioFile (folder.scratch / "out.wav");
    const auto frames = output.audio.getNumSamples();

    if (c.withOption == WithTheOption::healthyPrefix)
    {
        ASSERT_EQ (frames, c.frames);
    }
    else
    {
        // JUCE's FLAC writer writes frames of 4096 samples, the last one shorter; a cut file
        // decodes its whole frames up to the cut, a damaged one all but the damaged frames.
        constexpr int flacFrameSize = 4096;
        EXPECT_GT (frames, 0);
        EXPECT_LT (frames, DamagedInputs::numFrames);
        EXPECT_EQ ((c.withOption == WithTheOption::wholeFlacFrames ? frames : DamagedInputs::numFrames - frames) % flacFrameSize, 0)
            << frames << " frames";
    }

    if (c.withOption == WithTheOption::fewerFrames)
        return;

    const auto healthy = readAudioFile (folder.scratch / ("healthy." + juce::String (c.file).fromLastOccurrenceOf (".", false, false)));

    for (int channel = 0; channel < DamagedInputs::numChannels; ++channel)
        for (int i = 0; i < frames; ++i)
            ASSERT_EQ (output.audio.getSample (channel, i), healthy.audio.getSample (channel, i))
                << "channel " << channel << ", frame " << i;
}

INSTANTIATE_TEST_SUITE_P (Files, DamagedInput, testing::ValuesIn (damagedCases),
                          [] (const testing::TestParamInfo<DamagedCase>& paramInfo)
                          {
                              return juce::String (paramInfo.param.file).retainCharacters ("abcdefghijklmnopqrstuvwxyz")
                                         .toStdString();
                          });

TEST (HealthyInput, RendersWithoutANote)
{
    const DamagedFolder folder;

    for (const auto* file : { "healthy.wav", "healthy.aif", "healthy.flac" })
    {
        SCOPED_TRACE (file);
        const auto run = folder.render (file, false);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_TRUE (run.output.isEmpty()) << run.output;
        EXPECT_EQ (readAudioFile (folder.scratch / "out.wav").audio.getNumSamples(), DamagedInputs::numFrames);
    }
}

//==============================================================================
#if JUCE_LINUX

/** A disk of a few hundred kilobytes, where the system lets this process mount one. */
class SmallDisk
{
public:
    explicit SmallDisk (const juce::File& place)
        : folder (place)
    {
        folder.createDirectory();
        mounted = geteuid() == 0 && mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=256k") == 0;
    }

    ~SmallDisk()
    {
        if (mounted)
            umount (folder.getFullPathName().toRawUTF8());
    }

    bool isMounted() const noexcept   { return mounted; }

private:
    juce::File folder;
    bool mounted = false;
};

TEST (OutputSpace, AnOutputThatWouldNotFitIsRefusedBeforeItIsWritten)
{
    const DamagedFolder folder;
    const SmallDisk disk (folder.scratch / "small");

    if (! disk.isMounted())
        GTEST_SKIP() << "mounting a small disk needs root";

    const auto output = folder.scratch / "small/out.wav";
    output.replaceWithText (existingContent);

    // One second of 16-bit stereo at 48 kHz takes 192000 bytes; the healthy file's output
    // fits, and the same in 32-bit float, twice as large, does not.
    const auto render = [&] (const char* bits)
    {
        return runProgram (Programs::renderer(), { "--plugin", Programs::passThroughBundle().getFullPathName(), "--quiet",
                                                   "--bits", bits, (folder.scratch / "healthy.wav").getFullPathName(),
                                                   output.getFullPathName() });
    };

    const auto tooLarge = render ("float");
    EXPECT_NE (tooLarge.exitCode, 0);
    EXPECT_TRUE (tooLarge.output.contains ("not enough space for '" + output.getFullPathName() + "'")) << tooLarge.output;
    EXPECT_EQ (output.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1) << "a file left beside the output";
    EXPECT_EQ (output.loadFileAsString(), existingContent);

    const auto fitting = render ("16");
    EXPECT_EQ (fitting.exitCode, 0) << fitting.output;
}

#endif

} // namespace
