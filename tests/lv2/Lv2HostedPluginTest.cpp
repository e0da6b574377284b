/*
 * Runs the built LV2 bundle in JUCE's LV2 host and checks its description, parameters, latency,
 * sound, bypass and allocations. An instance has to load and be prepared before a test touches its
 * parameters or transport. Tests set those first and then process, as a block carries the changes
 * to the plug-in. Outside the latency cases, times are samples at 48 kHz and a starting tempo of
 * 120 BPM: a beat is 24000, a grid step 6000.
 */
#include "EffectControls.h"
#include "support/HostedLv2Plugin.h"
#include "support/HostileRuns.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>

namespace
{
constexpr int blockSize = HostileRuns::blockSize;
constexpr int beat = HostileRuns::beat;   // at 48 kHz and 120 BPM
constexpr int gridStep = beat / 4;        // in 4/4
constexpr int numModes = 7;
constexpr int nowMode = 3;

void selectMode (juce::AudioPluginInstance& instance, int mode)
{
    parameterNamed (instance, "Time offset")->setValueNotifyingHost (EffectControls::TimeOffset::valueOf ((size_t) mode));
}

// GoogleTest builds a new fixture for each test, so no mode or bypass setting carries over. A
// fatal failure in SetUp skips the test's body, which may therefore use the plug-in unchecked.
class Lv2HostedPluginTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
        ASSERT_TRUE (plugin.prepare());
    }

    HostedLv2Plugin plugin;
};

//==============================================================================
TEST (Lv2HostedPluginScan, FindsOneEffectAtTheProductsUri)
{
    const auto descriptions = HostedPlugin::scanBundle (HostedLv2Plugin::getBundle());
    // Fatal, because getFirst() gives null for an empty array and the next line dereferences it.
    ASSERT_EQ (descriptions.size(), 1);

    const auto& description = *descriptions.getFirst();
    EXPECT_EQ (description.fileOrIdentifier, KELVARO_LV2_URI);
    EXPECT_EQ (description.name, "Kelvaro Zanther");
    EXPECT_EQ (description.manufacturerName, "Kelvaro");
    EXPECT_EQ (description.pluginFormatName, "LV2");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (Lv2HostedPluginTest, ShowsBothParametersAtTheirDefaultsBesideTheBypass)
{
    // JUCE's LV2 host names a parameter by "des:" and the LV2 property that the wrapper
    // makes of the effect's parameter ID.
    struct Expected { const char* name; const char* id; float defaultValue; };
    constexpr std::array<Expected, 2> effectParameters { {
        { "Time offset", "des:" KELVARO_LV2_URI ":offset", 0.5f },
        { "Crossfade", "des:" KELVARO_LV2_URI ":xfade", 0.31f },
    } };

    const auto& instance = plugin.getInstance();
    // The one extra parameter is the host's bypass. A parameter added to the effect fails here
    // until the table above lists it.
    ASSERT_EQ (instance.getParameters().size(), (int) effectParameters.size() + 1);

    for (const auto& expected : effectParameters)
    {
        SCOPED_TRACE (expected.name);
        const auto* parameter = parameterNamed (instance, expected.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (dynamic_cast<const juce::HostedAudioProcessorParameter*> (parameter)->getParameterID(), expected.id);
        EXPECT_NEAR (parameter->getValue(), expected.defaultValue, 1.0e-6);
    }

    const auto* bypass = instance.getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (128), "Bypass");
    EXPECT_EQ (bypass->getValue(), 0.0f);
}

//==============================================================================
struct LatencyCase
{
    double sampleRate;
    double bpm;
    int numerator;
    bool isRecording;
    int latency;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LatencyCase; without it a failing case would be printed as raw bytes.
void PrintTo (const LatencyCase& c, std::ostream* out)
{
    *out << c.sampleRate << " Hz, " << c.bpm << " bpm, " << c.numerator << " beats a bar"
         << (c.isRecording ? ", recording" : "");
}

class Lv2HostedLatencyTest : public testing::TestWithParam<LatencyCase> {};

// time:Position has no recording flag, so an LV2 host cannot ask for the recording latency.
TEST_P (Lv2HostedLatencyTest, ReachesTheHostsLatencyPortAsOneBeat)
{
    const auto& c = GetParam();
    HostedLv2Plugin plugin (HostedLv2Plugin::getBundle(), c.sampleRate);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare());

    auto& transport = plugin.getPlayHead();
    transport.bpm = c.bpm;
    transport.numerator = c.numerator;
    transport.isRecording = c.isRecording;
    // The host passes the transport on at the start of a block, so the latency can follow the new
    // tempo only once a block has run.
    plugin.processSilence (1);

    EXPECT_EQ (plugin.getInstance().getLatencySamples(), c.latency);
}

// The latency is the sample rate times 60 over the tempo: 44100 * 60 / 90 = 29400. The bars of 3
// and 7 beats show that the metre has no part in it. The last row is the first with recording on,
// and expects the same 24000.
INSTANTIATE_TEST_SUITE_P (Transports, Lv2HostedLatencyTest,
                          testing::Values (LatencyCase { 48000.0, 120.0, 4, false, 24000 },
                                           LatencyCase { 44100.0, 90.0, 3, false, 29400 },
                                           LatencyCase { 96000.0, 60.0, 7, false, 96000 },
                                           LatencyCase { 48000.0, 120.0, 4, true, 24000 }));

//==============================================================================
struct HeardCase
{
    int mode;
    int heardAt;   // after latency compensation, relative to the click
};

// In samples the offsets run from -24000 through -12000, -6000, 0, 6000 and 12000 to 24000. The
// outer modes are a whole beat away, not a third grid step. A row left out would still compile, as
// a zeroed entry.
constexpr std::array<HeardCase, numModes> heardCases { {
    { 0, -beat },
    { 1, -2 * gridStep },
    { 2, -gridStep },
    { 3, 0 },
    { 4, gridStep },
    { 5, 2 * gridStep },
    { 6, beat },
} };

class Lv2HostedClickTrack : public testing::TestWithParam<HeardCase> {};

// From the start of the transport, a click on the second beat, long after the first grid step.
TEST_P (Lv2HostedClickTrack, AClickIsHeardAtTheSelectedMusicalOffset)
{
    const auto& c = GetParam();
    HostedLv2Plugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare());
    selectMode (plugin.getInstance(), c.mode);

    constexpr int clickAt = beat;
    const auto run = HostileRuns::playClick ([&] (auto& block, int64_t) { plugin.process (block); }, clickAt, 4 * beat);

    // The expected position below counts on this latency, so a different one stops the test here.
    ASSERT_EQ (plugin.getInstance().getLatencySamples(), beat);
    // The click's whole delay is the latency plus the offset: 0 samples for mode 0, 24000 for mode
    // 3 and 48000 for mode 6. No mode needs a negative delay, which is why one beat of latency is
    // enough.
    EXPECT_EQ (run.heard, HostileRuns::clickHeard (clickAt, beat + c.heardAt));
}

INSTANTIATE_TEST_SUITE_P (Modes, Lv2HostedClickTrack, testing::ValuesIn (heardCases),
                          [] (const auto& paramInfo) { return "mode" + std::to_string (paramInfo.param.mode); });

TEST_F (Lv2HostedPluginTest, StaysSilentUntilTheTransportCrossesItsFirstGridStep)
{
    // "-1 bar" plays the input as it comes in, once the first grid step has switched it on;
    // the switch leads the step by a share of the crossfade, within the block that holds it.
    constexpr int oneBeatEarlyMode = 0;
    // The division rounds down, so this counts only whole blocks that end by the first grid step.
    // The block that holds the step is left out, as the sound may already start within it.
    constexpr int silentBlocks = gridStep / blockSize;
    selectMode (plugin.getInstance(), oneBeatEarlyMode);

    juce::AudioBuffer<float> block (2, blockSize);

    for (int i = 0; i < 2 * silentBlocks; ++i)
    {
        // process() works in place and overwrites the input, so the block is filled anew each
        // time.
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), 0.5f, blockSize);

        plugin.process (block);

        if (i < silentBlocks)
        {
            ASSERT_EQ (block.getMagnitude (0, blockSize), 0.0f) << "block " << i;
        }
    }

    // The loop runs for twice the silent stretch, so its last block lies beyond the step and must
    // end at the full input level.
    EXPECT_EQ (block.getSample (0, blockSize - 1), 0.5f);
}

//==============================================================================
TEST_F (Lv2HostedPluginTest, TheHostsBypassKeepsTheStreamOneBeatLate)
{
    // Holds runs of one, two and three blocks, so that the bypass switches at uneven distances.
    // Where the pattern repeats, its last three bypassed blocks join the first one into a run of
    // four.
    constexpr std::array<bool, 9> bypassPattern { true, false, true, true, false, false, true, true, true };

    auto& bypass = *plugin.getInstance().getBypassParameter();
    // "now" delays the sound by exactly the latency, as the bypass must. Both paths then owe the
    // same stream, and each block can be checked against one delay of a beat, whichever path made
    // it.
    selectMode (plugin.getInstance(), nowMode);
    // Takes the transport past the first grid step, before which the output is silent and would
    // not match the stream.
    plugin.processSilence (2 * gridStep / blockSize);

    HostileRuns::SignalStream stream ([&] (auto& block, int64_t) { plugin.process (block); });
    juce::AudioBuffer<float> block (2, blockSize);

    for (size_t i = 0; stream.getTime() < 3 * beat; ++i)
    {
        const auto bypassed = bypassPattern[i % bypassPattern.size()];
        bypass.setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        ASSERT_EQ (stream.play (block, 2, beat), "") << (bypassed ? "bypassed" : "processed") << " block " << i;
    }
}

//==============================================================================
/** Blocks of a sine through the instance, two beats a mode, with the tempo moving the
    latency at each switch; counts what processing allocates on this thread.
*/
int64_t allocationsWhileSwitchingModes (HostedLv2Plugin& plugin)
{
    juce::AudioBuffer<float> block (2, blockSize);
    int64_t allocations = 0;

    for (int i = 0; i < 2 * numModes * beat / blockSize; ++i)
    {
        if (i % (2 * beat / blockSize) == 0)
        {
            // The pass-through is run through here too, and a bundle without this parameter just
            // skips the switch.
            if (auto* timeOffset = parameterNamed (plugin.getInstance(), "Time offset"))
                timeOffset->setValueNotifyingHost (EffectControls::TimeOffset::valueOf ((size_t) (i / (2 * beat / blockSize))));

            // At 48 kHz a beat is 24000 samples at 120 BPM and 28800 at 100, so a change of tempo
            // changes the latency as well.
            plugin.getPlayHead().bpm = i % 2 == 0 ? 120.0 : 100.0;
        }

        for (int channel = 0; channel < 2; ++channel)
            for (int s = 0; s < blockSize; ++s)
                block.setSample (channel, s, std::sin (0.05f * (float) (i * blockSize + s)));

        // Made after the parameter change and the filling of the block, so that only process() is
        // counted.
        const ScopedAllocationCounter counter;
        plugin.process (block);
        allocations += counter.count();
    }

    return allocations;
}

TEST_F (Lv2HostedPluginTest, SteadyStateAllocatesNothing)
{
    // Its run is part of the failure message, which GoogleTest evaluates only when the check
    // fails; a passing test never measures the pass-through.
    HostedLv2Plugin passThrough (HostedLv2Plugin::getPassThroughBundle());
    ASSERT_TRUE (passThrough.isLoaded()) << passThrough.getLoadError();
    ASSERT_TRUE (passThrough.prepare());

    // One block ahead of the count keeps what only a first block allocates out of the steady
    // state.
    plugin.processSilence (1);
    passThrough.processSilence (1);

    // What the pass-through allocates through the same host tells the host's share from the plug-in's.
    EXPECT_EQ (allocationsWhileSwitchingModes (plugin), 0)
        << "the pass-through allocated " << allocationsWhileSwitchingModes (passThrough);
}

} // namespace
