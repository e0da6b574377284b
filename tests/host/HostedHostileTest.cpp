#include "EffectControls.h"
#include "support/PluginUnderTest.h"
#include "support/HostileCases.h"
#include "support/HostileRuns.h"
#include "support/TestSignal.h"
#include "support/AllocationCounter.h"
#include "support/ManualPlayHead.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using HostileCases::SampleCase;
using HostileCases::Transport;
using HostileCases::TransportCase;

constexpr double sampleRate = 48000.0;
constexpr int beat = HostileRuns::beat;
constexpr int blockSize = HostileRuns::blockSize;
constexpr int silent = HostileRuns::silent;

// At 120 BPM the first grid step is 6000 samples in; the default crossfade is 51 samples.
constexpr int blocksToSettle = 14;

constexpr int nowMode = 3;
constexpr int oneGridStepLateMode = 4;
constexpr int oneBeatLateMode = 6;

/** The bundle loaded through JUCE's VST3 host and processing on this thread, which counts
    the heap allocations that the host and the plug-in make while they process.
*/
class AllocationCountingPlugin
{
public:
    explicit AllocationCountingPlugin (int largestBlockSize = blockSize) : plugin (sampleRate, largestBlockSize) {}

    bool prepare (const juce::AudioChannelSet& channels = juce::AudioChannelSet::stereo())
    {
        return plugin.isLoaded() && plugin.prepare (channels, channels);
    }

    juce::AudioPluginInstance& instance() const { return plugin.getInstance(); }

    void selectMode (int mode)
    {
        instance().getParameters()[0]->setValueNotifyingHost (EffectControls::TimeOffset::valueOf ((size_t) mode));
    }

    void process (juce::AudioBuffer<float>& block)
    {
        const ScopedAllocationCounter counter;
        plugin.process (block);
        allocations += counter.count();
    }

    /** The host's own bypassed processing, which JUCE's host turns into the bypass parameter. */
    void processBypassed (juce::AudioBuffer<float>& block)
    {
        juce::MidiBuffer midi;

        {
            const ScopedAllocationCounter counter;
            instance().processBlockBypassed (block, midi);
            allocations += counter.count();
        }

        plugin.getPlayHead().advance (block.getNumSamples(), sampleRate);
    }

    /** Silence until the transport has crossed a grid step and the selected tap has faded in. */
    void settle() { plugin.processSilence (blocksToSettle); }

    bool latencyBecomes (int expected) const
    {
        return HostedPlugin::dispatchMessagesUntil ([&] { return instance().getLatencySamples() == expected; });
    }

    PluginUnderTest plugin;
    int64_t allocations = 0;
};

//==============================================================================
class HostedHostileTransport : public testing::TestWithParam<TransportCase> {};

// As the effect alone does, except that JUCE's VST3 wrapper always hands the effect a
// position: a host without one is seen as a position without fields, so the effect
// assumes 120 BPM and reports its beat, with no PPQ to switch by.
TEST_P (HostedHostileTransport, PlacesTheTapsByTheValidFieldsAndFallsBackForTheRest)
{
    const auto& c = GetParam();
    constexpr int clickAt = beat;

    AllocationCountingPlugin effect;
    ASSERT_TRUE (effect.prepare()) << effect.plugin.getLoadError();

    ManualPlayHead transport;
    effect.instance().setPlayHead (c.transport == Transport::noPlayHead ? nullptr : &transport);
    effect.selectMode (oneGridStepLateMode);

    const auto run = HostileRuns::playClick ([&] (auto& block, int64_t start)
    {
        transport.position = HostileCases::positionAt (c, start);
        effect.process (block);
    }, clickAt, clickAt + (c.clickDelay == silent ? 2 * beat : c.clickDelay));

    EXPECT_EQ (run.heard, HostileRuns::clickHeard (clickAt, c.clickDelay));
    EXPECT_TRUE (run.isFinite);

    const auto latency = c.transport == Transport::position ? c.latency : beat;
    EXPECT_TRUE (effect.latencyBecomes (latency)) << "latency is " << effect.instance().getLatencySamples();
    EXPECT_EQ (effect.allocations, 0);
}

INSTANTIATE_TEST_SUITE_P (Table, HostedHostileTransport, testing::ValuesIn (HostileCases::transports()),
                          [] (const auto& paramInfo) { return HostileCases::testNameOf (paramInfo.param); });

//==============================================================================
class HostedHostileSamples : public testing::TestWithParam<SampleCase> {};

TEST_P (HostedHostileSamples, ComeOutOneBeatLaterClampedAndLeaveNothingBehind)
{
    const auto& c = GetParam();
    AllocationCountingPlugin effect;
    ASSERT_TRUE (effect.prepare()) << effect.plugin.getLoadError();
    effect.settle();

    EXPECT_EQ (HostileRuns::firstWrongSample ([&] (auto& block, int64_t) { effect.process (block); },
                                              c.input, c.heardLeft, c.heardRight),
               "");
    EXPECT_EQ (effect.allocations, 0);
}

INSTANTIATE_TEST_SUITE_P (Table, HostedHostileSamples, testing::ValuesIn (HostileCases::samples()),
                          [] (const auto& paramInfo) { return HostileCases::testNameOf (paramInfo.param); });

//==============================================================================
struct BlockLengthCase
{
    const char* name;
    int numSamples;
};

// A VST3 host hands over exactly the layout's channels, and never more samples than it
// announced in setupProcessing: JUCE's wrapper copies each block into buffers of that
// size before the effect sees it, so only the lengths within it can be tried here.
TEST (HostedHostileHost, BlocksOfAnyAnnouncedLengthKeepTheStreamOneBeatLate)
{
    constexpr std::array<BlockLengthCase, 3> cases { {
        { "zero samples, as a flush", 0 },
        { "one sample", 1 },
        { "beyond the frame's piece limit", (1 << 19) + 1000 },
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        AllocationCountingPlugin effect (juce::jmax (blockSize, c.numSamples));
        ASSERT_TRUE (effect.prepare()) << effect.plugin.getLoadError();
        effect.settle();

        HostileRuns::SignalStream stream ([&] (auto& block, int64_t) { effect.process (block); });
        juce::AudioBuffer<float> hostile (2, c.numSamples), ordinary (2, blockSize);

        for (auto round = 0; round < 3 || stream.getTime() < beat + c.numSamples + blockSize; ++round)
        {
            ASSERT_EQ (stream.play (hostile, 2, beat), "") << "hostile block " << round;
            ASSERT_EQ (stream.play (ordinary, 2, beat), "") << "ordinary block " << round;
        }

        EXPECT_EQ (effect.allocations, 0);
    }
}

TEST (HostedHostileHost, AZeroLengthBlockDeliversParameterChanges)
{
    AllocationCountingPlugin effect;
    ASSERT_TRUE (effect.prepare()) << effect.plugin.getLoadError();
    effect.settle();

    const auto savedOffset = [&effect]
    {
        const auto state = effect.plugin.getComponentState();
        const auto settings = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        return settings != nullptr ? settings->getStringAttribute ("offset") : juce::String();
    };

    effect.selectMode (oneBeatLateMode);
    EXPECT_EQ (savedOffset(), "0.5000") << "nothing has reached the plug-in yet";

    juce::AudioBuffer<float> flush (2, 0);
    effect.process (flush);

    EXPECT_EQ (savedOffset(), "1.0000");
    EXPECT_EQ (effect.allocations, 0);
}

//==============================================================================
TEST (HostedHostileHost, InvalidSampleRatesKeepTheLastValidOneAnd96kHzBeforeAny)
{
    AllocationCountingPlugin effect;
    ASSERT_TRUE (effect.plugin.isLoaded()) << effect.plugin.getLoadError();

    for (const auto& step : HostileCases::sampleRates())
    {
        ASSERT_TRUE (effect.plugin.prepareAt (step.announced, blockSize));

        juce::AudioBuffer<float> block (2, blockSize);
        TestSignal::fill (block, 2, 0);
        effect.process (block);

        EXPECT_TRUE (TestSignal::isFinite (block)) << "at " << step.announced << " Hz";
        EXPECT_TRUE (effect.latencyBecomes (step.latency))
            << "at " << step.announced << " Hz the latency is " << effect.instance().getLatencySamples();
    }

    EXPECT_EQ (effect.allocations, 0);
}

TEST (HostedHostileHost, LayoutChangesBetweenBlocksKeepTheStreamOnEveryChannel)
{
    using Set = juce::AudioChannelSet;
    const std::array<Set, 5> layouts { Set::mono(), Set::stereo(), Set::mono(), Set::mono(), Set::stereo() };

    AllocationCountingPlugin effect;
    ASSERT_TRUE (effect.prepare()) << effect.plugin.getLoadError();
    effect.settle();

    HostileRuns::SignalStream stream ([&] (auto& block, int64_t) { effect.process (block); });

    for (size_t round = 0; stream.getTime() < 2 * beat; ++round)
    {
        const auto& layout = layouts[round % layouts.size()];
        effect.instance().releaseResources();
        ASSERT_TRUE (effect.prepare (layout));

        juce::AudioBuffer<float> block (layout.size(), blockSize);

        for (auto i = 0; i < 5; ++i)
            ASSERT_EQ (stream.play (block, layout.size(), beat), "") << "round " << round;
    }

    EXPECT_EQ (effect.allocations, 0);
}

//==============================================================================
struct HostedBypassCase
{
    const char* name;
    bool viaParameter;   // else through the host's processBlockBypassed
    int mode;
    bool isRecording;
    int bypassedDelay;   // the reported latency
    int processedDelay;
};

TEST (HostedHostileHost, BypassedBlocksComeOutAsLateAsTheReportedLatency)
{
    constexpr std::array<HostedBypassCase, 4> cases { {
        { "now, by the bypass parameter", true, nowMode, false, beat, beat },
        { "+1 bar, by the bypass parameter", true, oneBeatLateMode, false, beat, 2 * beat },
        { "+1 bar, by processBlockBypassed", false, oneBeatLateMode, false, beat, 2 * beat },
        { "+1 bar while recording", true, oneBeatLateMode, true, 0, 2 * beat },
    } };

    constexpr std::array<bool, 9> bypassPattern { true, false, true, true, false, false, true, true, true };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        AllocationCountingPlugin effect;
        ASSERT_TRUE (effect.prepare()) << effect.plugin.getLoadError();
        effect.plugin.getPlayHead().isRecording = c.isRecording;
        effect.selectMode (c.mode);
        effect.settle();

        auto& bypass = *effect.instance().getBypassParameter();
        auto bypassed = false;

        HostileRuns::SignalStream stream ([&] (auto& block, int64_t)
        {
            if (c.viaParameter)
            {
                bypass.setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
                effect.process (block);
            }
            else if (bypassed)
            {
                effect.processBypassed (block);
            }
            else
            {
                effect.process (block);
            }
        });

        juce::AudioBuffer<float> block (2, blockSize);

        for (size_t i = 0; stream.getTime() < 3 * beat; ++i)
        {
            bypassed = bypassPattern[i % bypassPattern.size()];
            ASSERT_EQ (stream.play (block, 2, bypassed ? c.bypassedDelay : c.processedDelay), "")
                << (bypassed ? "bypassed" : "processed") << " block " << i;
        }

        EXPECT_TRUE (effect.latencyBecomes (c.bypassedDelay));
        EXPECT_EQ (effect.allocations, 0);
    }
}

} // namespace
