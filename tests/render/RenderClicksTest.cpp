// The renderer run on click tracks through the built plug-in: each click must come out
// at the musical offset of the selected mode, after the latency is removed.

#include "support/RenderTestFiles.h"
#include "support/ToolRuns.h"

#include <gmock/gmock.h>

#include <vector>

namespace
{

// Click i has level (i + 1) / 64 on the left and minus half of it on the right, so the
// output tells which click it plays and that it plays it whole.
constexpr float levelStep = 1.0f / 64.0f;
constexpr int numClicks = 6;
constexpr int numBeats = 8;

struct Click
{
    int index;
    int position;

    bool operator== (const Click& other) const { return index == other.index && position == other.position; }
};

void PrintTo (const Click& click, std::ostream* os)
{
    *os << "click " << click.index << " at " << click.position;
}

float levelOf (int index) { return (float) (index + 1) * levelStep; }

juce::AudioBuffer<float> makeClicks (int numChannels, int length, const std::vector<int>& positions)
{
    juce::AudioBuffer<float> audio (numChannels, length);
    audio.clear();

    for (size_t i = 0; i < positions.size(); ++i)
    {
        audio.setSample (0, positions[i], levelOf ((int) i));

        if (numChannels > 1)
            audio.setSample (1, positions[i], -0.5f * levelOf ((int) i));
    }

    return audio;
}

std::vector<Click> findClicks (const juce::AudioBuffer<float>& audio)
{
    std::vector<Click> clicks;

    for (int t = 0; t < audio.getNumSamples(); ++t)
    {
        const auto left = audio.getSample (0, t);

        if (juce::exactlyEqual (left, 0.0f))
            continue;

        const auto index = (int) std::lround (left / levelStep) - 1;
        EXPECT_EQ (left, levelOf (index)) << "a partial click at sample " << t;

        if (audio.getNumChannels() > 1)
        {
            EXPECT_EQ (audio.getSample (1, t), -0.5f * left) << "sample " << t;
        }

        clicks.push_back ({ index, t });
    }

    return clicks;
}

std::vector<Click> shifted (const std::vector<int>& positions, int offset, int length)
{
    std::vector<Click> clicks;

    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i] + offset >= 0 && positions[i] + offset < length)
            clicks.push_back ({ (int) i, positions[i] + offset });

    return clicks;
}

/** Renders the clicks as 32-bit float WAV and returns what the renderer wrote, which must
    be as long as the input and the tail the options ask for.
*/
AudioFile renderClicks (const juce::AudioBuffer<float>& input, double sampleRate, const juce::StringArray& options,
                        int tailLength = 0)
{
    const ScratchFolder scratch;
    writeAudioFile (scratch / "in.wav", input, sampleRate, 32);

    auto arguments = options;
    arguments.addArray ({ "--quiet", (scratch / "in.wav").getFullPathName(), (scratch / "out.wav").getFullPathName() });
    const auto run = runProgram (Programs::renderer(), arguments);
    EXPECT_EQ (run.exitCode, 0) << run.output;

    auto output = readAudioFile (scratch / "out.wav");
    EXPECT_EQ (output.audio.getNumChannels(), input.getNumChannels());
    EXPECT_EQ (output.audio.getNumSamples(), input.getNumSamples() + tailLength);
    EXPECT_EQ (output.sampleRate, sampleRate);
    return output;
}

//==============================================================================
struct ModeCase
{
    const char* id;
    double sampleRate;
    const char* bpm;
    const char* timeSignature;
    int numChannels;
    int blockSize;
    const char* mode;
    int samplesPerBeat;   // where the input's clicks sit
    int heardOffset;      // where the output plays them, relative to the input
};

// A grid step is a beat over the numerator; "+1 beat" is one grid step late, "+1 bar" one
// beat. Delays are whole samples, each rounded toward zero: at 44.1 kHz, 120 BPM, 4/4 a
// grid step of 5512.5 samples puts "-1 beat" 5513 early and "+1 beat" 5512 late.
const ModeCase modeCases[] {
    { "Minus1Bar",       48000.0, "120", "4/4", 2, 512, "-1 bar",   24000, -24000 },
    { "Minus2Beats",     48000.0, "120", "4/4", 2, 512, "-2 beats", 24000, -12000 },
    { "Minus1Beat",      48000.0, "120", "4/4", 2, 512, "-1 beat",  24000,  -6000 },
    { "Now",             48000.0, "120", "4/4", 2, 512, "now",      24000,      0 },
    { "Plus1Beat",       48000.0, "120", "4/4", 2, 512, "+1 beat",  24000,   6000 },
    { "Plus2Beats",      48000.0, "120", "4/4", 2, 512, "+2 beats", 24000,  12000 },
    { "Plus1Bar",        48000.0, "120", "4/4", 2, 512, "+1 bar",   24000,  24000 },
    { "At44k1Minus1Beat", 44100.0, "120", "4/4", 2, 512, "-1 beat",  22050,  -5513 },
    { "At44k1Plus1Beat",  44100.0, "120", "4/4", 2, 512, "+1 beat",  22050,   5512 },
    { "In3_4Plus2Beats",  44100.0, "100", "3/4", 2, 512, "+2 beats", 26460,  17640 },
    { "In3_4Minus1Bar",   44100.0, "100", "3/4", 2, 512, "-1 bar",   26460, -26460 },
    { "Mono",            48000.0, "120", "4/4", 1, 512, "+1 bar",   24000,  24000 },
    { "BlockSize1",      48000.0, "120", "4/4", 2, 1,    "+1 beat",  24000,   6000 },
    { "BlockSize4096",   48000.0, "120", "4/4", 2, 4096, "+1 beat",  24000,   6000 },
    { "BlockSize4096Minus2Beats", 48000.0, "120", "4/4", 2, 4096, "-2 beats", 24000, -12000 },
    // Blocks longer than a grid step of 4090.9 samples, of several grid steps of 1500, and
    // just shorter than one of 2205.
    { "BlockSize4096At176Bpm", 48000.0, "176", "4/4", 2, 4096, "+1 beat", 16364, 4090 },
    { "BlockSize4096In16_16", 48000.0, "120", "16/16", 2, 4096, "+2 beats", 24000, 3000 },
    { "BlockSize2048In12_8", 44100.0, "100", "12/8", 2, 2048, "-1 beat", 26460, -2205 },
};

class RenderedClicks : public testing::TestWithParam<ModeCase> {};

TEST_P (RenderedClicks, SitAtTheModesMusicalOffsetWithTheInputsLength)
{
    const auto& c = GetParam();
    const auto length = numBeats * c.samplesPerBeat;

    std::vector<int> positions;

    for (int beat = 0; beat < numClicks; ++beat)
        positions.push_back (beat * c.samplesPerBeat);

    const auto output = renderClicks (makeClicks (c.numChannels, length, positions), c.sampleRate,
                                      { "--tempo", c.bpm, "--time-signature", c.timeSignature, "--offset", c.mode,
                                        "--block-size", juce::String (c.blockSize) });

    EXPECT_THAT (findClicks (output.audio), testing::ElementsAreArray (shifted (positions, c.heardOffset, length)));
}

INSTANTIATE_TEST_SUITE_P (Modes, RenderedClicks, testing::ValuesIn (modeCases),
                          [] (const testing::TestParamInfo<ModeCase>& paramInfo) { return std::string (paramInfo.param.id); });

//==============================================================================
constexpr double sampleRate = 48000.0;
constexpr int beat = 24000;   // 120 BPM at 48 kHz
constexpr int gridStep = 6000;

std::vector<int> everyBeat (int count)
{
    std::vector<int> positions;

    for (int b = 0; b < count; ++b)
        positions.push_back (b * beat);

    return positions;
}

TEST (RenderedLatency, StaysInTheOutputWhenKeptOrNotReported)
{
    struct Case { const char* option; const char* why; };

    // "now" plays one beat late until the host removes the beat of latency.
    for (const auto& c : { Case { "--keep-latency", "kept on request" },
                           Case { "--recording", "reported as 0 while recording" } })
    {
        SCOPED_TRACE (c.why);
        const auto positions = everyBeat (numClicks);
        const auto output = renderClicks (makeClicks (2, numBeats * beat, positions), sampleRate,
                                          { "--offset", "now", c.option });

        EXPECT_THAT (findClicks (output.audio), testing::ElementsAreArray (shifted (positions, beat, numBeats * beat)));
    }
}

TEST (RenderedTail, HoldsWhatTheLateModesPlayAfterTheInputsEnd)
{
    // Four clicks in four beats: "+1 bar" plays the last one a beat after the input ends.
    const auto positions = everyBeat (4);
    const auto input = makeClicks (2, 4 * beat, positions);
    const std::vector<Click> heardInTheInputsLength { { 0, beat }, { 1, 2 * beat }, { 2, 3 * beat } };

    EXPECT_THAT (findClicks (renderClicks (input, sampleRate, { "--offset", "+1 bar" }).audio),
                 testing::ElementsAreArray (heardInTheInputsLength));

    // In 4/4 the latest mode plays one beat late, so the tail is a beat long.
    auto withTail = heardInTheInputsLength;
    withTail.push_back ({ 3, 4 * beat });

    EXPECT_THAT (findClicks (renderClicks (input, sampleRate, { "--offset", "+1 bar", "--tail" }, beat).audio),
                 testing::ElementsAreArray (withTail));
}

TEST (RenderedAutomation, SwitchesTheOffsetAtTheGivenBar)
{
    const auto positions = everyBeat (8);
    const auto output = renderClicks (makeClicks (2, 10 * beat, positions), sampleRate,
                                      { "--offset", "now", "--offset-at", "2:+1 beat" });

    // Bar 2 starts with click 4. The later tap takes over there and replays the grid step
    // before it, so click 3 is heard a second time.
    const std::vector<Click> expected { { 0, 0 }, { 1, beat }, { 2, 2 * beat }, { 3, 3 * beat },
                                        { 3, 3 * beat + gridStep }, { 4, 4 * beat + gridStep },
                                        { 5, 5 * beat + gridStep }, { 6, 6 * beat + gridStep },
                                        { 7, 7 * beat + gridStep } };

    EXPECT_THAT (findClicks (output.audio), testing::ElementsAreArray (expected));
}

TEST (RenderedAutomation, CountsBarsThroughMetreChanges)
{
    // 3/4 from quarter note 6 cuts bar 2 short: bar 3 starts there and bar 4 three quarter
    // notes later, at quarter note 9, sample 216000. "+1 beat" is then a grid step of 8000
    // samples late; the later tap takes over just after click 8 and replays it.
    constexpr int gridStepIn3_4 = beat / 3;
    const auto positions = everyBeat (11);
    const auto output = renderClicks (makeClicks (2, 11 * beat, positions), sampleRate,
                                      { "--time-signature-at", "6:3/4", "--offset", "now", "--offset-at", "4:+1 beat" });

    auto expected = shifted ({ positions.begin(), positions.begin() + 9 }, 0, 11 * beat);
    expected.push_back ({ 8, 8 * beat + gridStepIn3_4 });
    expected.push_back ({ 9, 9 * beat + gridStepIn3_4 });
    expected.push_back ({ 10, 10 * beat + gridStepIn3_4 });

    EXPECT_THAT (findClicks (output.audio), testing::ElementsAreArray (expected));
}

//==============================================================================
// Across a change at quarter note 8, sample 192000 (a block boundary for blocks of 512 and
// 64, inside one of 4096). At 130 BPM a beat is 48000 * 60 / 130 = 22153.85 samples and
// the latency 22153; in 3/4 a grid step is a third of it, 7384.62, and the "+1 beat" tap
// 22153 + 7384.62 = 29537 samples late, heard 29537 - 22153 = 7384 after the input. At
// 90 BPM a beat is 32000 samples. The clicks sit half a beat after a beat, away from the
// block in which the effect moves its taps and the output plays the latency's difference
// again; a click a beat before the change is heard through the taps of the new tempo.
struct TempoMapCase
{
    const char* id;
    std::vector<const char*> map;
    int blockSize;
    const char* mode;
    std::vector<int> clicks;
    std::vector<int> heardAt;
};

const std::vector<int> clicksAcross130 { 36000, 180000, 192000 + 11077, 192000 + 55385, 192000 + 99693 };

const TempoMapCase tempoMapCases[] {
    { "TempoUpNow",              { "--tempo-at", "8:130" }, 512, "now", clicksAcross130, clicksAcross130 },
    { "TempoUpNowSmallBlocks",   { "--tempo-at", "8:130" }, 64, "now", clicksAcross130, clicksAcross130 },
    { "TempoUpNowChangeInBlock", { "--tempo-at", "8:130" }, 4096, "now", clicksAcross130, clicksAcross130 },
    { "TempoDownNow",            { "--tempo-at", "8:90" }, 512, "now",
      { 36000, 180000, 240000, 304000 }, { 36000, 180000, 240000, 304000 } },
    { "MetreChangePlus1Beat",    { "--time-signature-at", "8:3/4" }, 512, "+1 beat",
      { 36000, 180000, 204000, 252000 }, { 42000, 188000, 212000, 260000 } },
    { "BothPlus1Beat",           { "--tempo-at", "8:130", "--time-signature-at", "8:3/4" }, 512, "+1 beat",
      clicksAcross130, { 42000, 187384, 210461, 254769, 299077 } },
    { "BothPlus1BeatChangeInBlock", { "--tempo-at", "8:130", "--time-signature-at", "8:3/4" }, 4096, "+1 beat",
      clicksAcross130, { 42000, 187384, 210461, 254769, 299077 } },
};

class RenderedTempoMap : public testing::TestWithParam<TempoMapCase> {};

TEST_P (RenderedTempoMap, LinesUpWithTheInputAgainAfterTheLatencyChanges)
{
    const auto& c = GetParam();
    constexpr int length = 14 * beat;

    juce::StringArray options { "--offset", c.mode, "--block-size", juce::String (c.blockSize) };

    for (const auto* option : c.map)
        options.add (option);

    const auto output = renderClicks (makeClicks (2, length, c.clicks), sampleRate, options);

    std::vector<Click> expected;

    for (size_t i = 0; i < c.heardAt.size(); ++i)
        expected.push_back ({ (int) i, c.heardAt[i] });

    EXPECT_THAT (findClicks (output.audio), testing::ElementsAreArray (expected));
}

INSTANTIATE_TEST_SUITE_P (Changes, RenderedTempoMap, testing::ValuesIn (tempoMapCases),
                          [] (const testing::TestParamInfo<TempoMapCase>& paramInfo) { return std::string (paramInfo.param.id); });

TEST (RenderedTempoMap, KeepsTheRawOutputWhenAsked)
{
    // The latency of the start stays removed and nothing else: after 130 BPM, "now" plays
    // the latency's difference, 24000 - 22153, early.
    const std::vector<int> clicks { 36000, 192000 + 55385 };
    const auto output = renderClicks (makeClicks (2, 14 * beat, clicks), sampleRate,
                                      { "--offset", "now", "--tempo-at", "8:130", "--keep-latency" });

    EXPECT_THAT (findClicks (output.audio), testing::ElementsAreArray (std::vector<Click> { { 0, 36000 + beat },
                                                                                             { 1, 192000 + 55385 + 22153 } }));
}

TEST (RenderedTempoMap, PlaysTheTailOutAtTheTempoAtTheEnd)
{
    // At 130 BPM in 4/4, "+1 bar" plays a beat, 22153.85 samples, late: the tail reaches
    // 22153.85 + 22153.85 = 44307.69 samples past the on-time tap of 22153, 22155 whole ones.
    const std::vector<int> clicks { 192000 + 55385 };
    const int length = 192000 + 66462;
    const auto output = renderClicks (makeClicks (2, length, clicks), sampleRate,
                                      { "--offset", "+1 bar", "--tempo-at", "8:130", "--tail" }, 22155);

    EXPECT_THAT (findClicks (output.audio), testing::ElementsAreArray (std::vector<Click> { { 0, 192000 + 55385 + 22153 } }));
}

} // namespace
