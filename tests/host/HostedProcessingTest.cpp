// What the host hears of the blocks it hands the plug-in, at 48 kHz and 120 BPM in 4/4.

#include "EffectControls.h"
#include "support/AllocationCounter.h"
#include "support/HostedFormat.h"
#include "support/HostileRuns.h"
#include "support/PluginUnderTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <tuple>

namespace
{
constexpr int blockSize = HostileRuns::blockSize;
constexpr int beat = HostileRuns::beat;
constexpr int gridStep = beat / 4;
constexpr int numModes = 7;
constexpr int nowMode = 3;

class HostedProcessingTest : public testing::TestWithParam<HostedFormat>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
        ASSERT_TRUE (plugin.prepare());
    }

    const HostedFormat& format = GetParam();
    PluginUnderTest plugin { 48000.0, blockSize, format.getBundle() };
};

//==============================================================================
struct HeardCase
{
    int mode;
    int heardAt;   // after latency compensation, relative to the click
};

constexpr std::array<HeardCase, numModes> heardCases { {
    { 0, -beat },
    { 1, -2 * gridStep },
    { 2, -gridStep },
    { 3, 0 },
    { 4, gridStep },
    { 5, 2 * gridStep },
    { 6, beat },
} };

class HostedClickTrack : public testing::TestWithParam<std::tuple<HostedFormat, HeardCase>> {};

// From the start of the transport, a click on the second beat, long after the first grid step.
TEST_P (HostedClickTrack, AClickIsHeardAtTheSelectedMusicalOffset)
{
    const auto& format = std::get<0> (GetParam());
    const auto& c = std::get<1> (GetParam());
    PluginUnderTest plugin (48000.0, blockSize, format.getBundle());
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare());
    plugin.selectMode ((size_t) c.mode);

    constexpr int clickAt = beat;
    const auto run = HostileRuns::playClick ([&] (auto& block, int64_t) { plugin.process (block); }, clickAt, 4 * beat);

    ASSERT_TRUE (latencyReachesTheHost (format, plugin.getInstance(), beat));
    EXPECT_EQ (run.heard, HostileRuns::clickHeard (clickAt, beat + c.heardAt));
}

INSTANTIATE_TEST_SUITE_P (Modes, HostedClickTrack,
                          testing::Combine (testing::ValuesIn (hostedFormats()), testing::ValuesIn (heardCases)),
                          [] (const auto& paramInfo)
                          {
                              return std::string (std::get<0> (paramInfo.param).name) + "_mode" + std::to_string (std::get<1> (paramInfo.param).mode);
                          });

TEST_P (HostedProcessingTest, StaysSilentUntilTheTransportCrossesItsFirstGridStep)
{
    // "-1 bar" plays the input as it comes in, once the first grid step has switched it on;
    // the switch leads the step by a share of the crossfade, within the block that holds it.
    constexpr int oneBeatEarlyMode = 0;
    constexpr int silentBlocks = gridStep / blockSize;
    plugin.selectMode (oneBeatEarlyMode);

    juce::AudioBuffer<float> block (2, blockSize);

    for (int i = 0; i < 2 * silentBlocks; ++i)
    {
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), 0.5f, blockSize);

        plugin.process (block);

        if (i < silentBlocks)
        {
            ASSERT_EQ (block.getMagnitude (0, blockSize), 0.0f) << "block " << i;
        }
    }

    EXPECT_EQ (block.getSample (0, blockSize - 1), 0.5f);
}

//==============================================================================
TEST_P (HostedProcessingTest, TheHostsBypassKeepsTheStreamOneBeatLate)
{
    constexpr std::array<bool, 9> bypassPattern { true, false, true, true, false, false, true, true, true };

    auto& bypass = *plugin.getInstance().getBypassParameter();
    plugin.selectMode (nowMode);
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
int64_t allocationsWhileSwitchingModes (PluginUnderTest& plugin)
{
    juce::AudioBuffer<float> block (2, blockSize);
    int64_t allocations = 0;

    for (int i = 0; i < 2 * numModes * beat / blockSize; ++i)
    {
        if (i % (2 * beat / blockSize) == 0)
        {
            if (auto* timeOffset = parameterNamed (plugin.getInstance(), "Time offset"))
                timeOffset->setValueNotifyingHost (EffectControls::TimeOffset::valueOf ((size_t) (i / (2 * beat / blockSize))));

            plugin.getPlayHead().bpm = i % 2 == 0 ? 120.0 : 100.0;
        }

        for (int channel = 0; channel < 2; ++channel)
            for (int s = 0; s < blockSize; ++s)
                block.setSample (channel, s, std::sin (0.05f * (float) (i * blockSize + s)));

        const ScopedAllocationCounter counter;
        plugin.process (block);
        allocations += counter.count();
    }

    return allocations;
}

TEST_P (HostedProcessingTest, SteadyStateAllocatesNothing)
{
    PluginUnderTest passThrough (48000.0, blockSize, format.getPassThroughBundle());
    ASSERT_TRUE (passThrough.isLoaded()) << passThrough.getLoadError();
    ASSERT_TRUE (passThrough.prepare());

    plugin.processSilence (1);
    passThrough.processSilence (1);

    // What the pass-through allocates through the same host tells the host's share from the plug-in's.
    EXPECT_EQ (allocationsWhileSwitchingModes (plugin), 0)
        << "the pass-through allocated " << allocationsWhileSwitchingModes (passThrough);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedProcessingTest, testing::ValuesIn (hostedFormats()),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

} // namespace
