#include "HostileHostTests.h"

#include "HostileRuns.h"
#include "TestSignal.h"

#include <array>
#include <string>

namespace
{
constexpr int blockSize = DrivenEffect::blockSize;
constexpr int beat = DrivenEffect::beat;
constexpr int silent = HostileRuns::silent;

/** Plays the stream through the effect bypassed on and off in runs of one to four blocks:
    by the bypass parameter where one is given, else by the host's own bypassed processing.
    Describes the first block that is not the stream as late as the case says; empty when
    every block is.
*/
std::string firstWrongBlockWhileBypassing (DrivenEffect& effect, const HostileCases::BypassCase& c,
                                           juce::AudioProcessorParameter* bypassParameter)
{
    constexpr std::array<bool, 13> bypassPattern { true, false, true, true, false, false, false,
                                                  true, true, true, true, false, false };
    auto bypassed = false;

    HostileRuns::SignalStream stream ([&] (auto& block, int64_t)
    {
        if (bypassParameter != nullptr)
        {
            bypassParameter->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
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
        const auto mismatch = stream.play (block, 2, bypassed ? c.bypassedDelay : c.processedDelay);

        if (! mismatch.empty())
            return (bypassed ? "bypassed block " : "processed block ") + std::to_string (i) + ": " + mismatch;
    }

    return {};
}
} // namespace

//==============================================================================
// In "+1 beat" mode a click one beat into the run comes out once, exactly as late as the
// tap that the reported transport places, whatever nonsense the transport reports. Through
// JUCE's VST3 wrapper a host without a position is seen as a position without fields, which
// the effect treats alike: 120 BPM and no PPQ to switch by.
TEST_P (HostileTransport, PlacesTheTapsByTheValidFieldsAndFallsBackForTheRest)
{
    const auto& c = hostileCase();
    constexpr int clickAt = beat;

    const auto effect = makeEffect();
    ASSERT_TRUE (effect->prepare());
    effect->selectMode ("+1 beat");

    const auto run = HostileRuns::playClick ([&] (auto& block, int64_t start)
    {
        effect->reportTransport (c, start);
        effect->process (block);
    }, clickAt, clickAt + (c.clickDelay == silent ? 2 * beat : c.clickDelay));

    EXPECT_EQ (run.heard, HostileRuns::clickHeard (clickAt, c.clickDelay));
    EXPECT_TRUE (run.isFinite);
    EXPECT_TRUE (effect->reportsLatency (c.latency));
    EXPECT_EQ (effect->getAllocationsWhileProcessing(), 0);
}

//==============================================================================
// In "now" mode a block full of the value comes out one beat later as the clamp leaves
// it, and leaves nothing behind: silence before and after it stays exact silence.
TEST_P (HostileSamples, ComeOutOneBeatLaterClampedAndLeaveNothingBehind)
{
    const auto& c = hostileCase();

    const auto effect = makeEffect();
    ASSERT_TRUE (effect->prepare());
    effect->settle();

    EXPECT_EQ (HostileRuns::firstWrongSample ([&] (auto& block, int64_t) { effect->process (block); },
                                              c.input, c.heardLeft, c.heardRight),
               "");
    EXPECT_EQ (effect->getAllocationsWhileProcessing(), 0);
}

//==============================================================================
// The host's own bypassed processing and, where the effect is reached with one, the bypass
// parameter, each on an effect of its own.
TEST_P (HostileBypass, BypassedBlocksComeOutAsLateAsTheReportedLatency)
{
    const auto& c = hostileCase();

    for (const auto byParameter : { false, true })
    {
        SCOPED_TRACE (byParameter ? "by the bypass parameter" : "by bypassed processing");

        const auto effect = makeEffect();
        ASSERT_TRUE (effect->prepare());
        auto* const bypassParameter = byParameter ? effect->getBypassParameter() : nullptr;

        if (byParameter && bypassParameter == nullptr)
            continue;

        effect->selectMode (c.mode);

        if (c.hasPosition)
            effect->playHead.position->setIsRecording (c.isRecording);
        else
            effect->playHead.position.reset();

        effect->settle();

        EXPECT_EQ (firstWrongBlockWhileBypassing (*effect, c, bypassParameter), "");
        EXPECT_TRUE (effect->reportsLatency (c.bypassedDelay));
        EXPECT_EQ (effect->getAllocationsWhileProcessing(), 0);
    }
}

//==============================================================================
// Only a processed block makes a rate the last valid one, so a preparation at 48 kHz
// beforehand leaves 96 kHz standing for invalid rates.
TEST_P (HostileLifecycle, InvalidSampleRatesKeepTheLastValidOneAnd96kHzBeforeAny)
{
    for (const auto preparedAt48kHz : { false, true })
    {
        SCOPED_TRACE (preparedAt48kHz ? "prepared at 48 kHz before" : "never prepared before");

        const auto effect = makeEffect();

        if (preparedAt48kHz)
        {
            ASSERT_TRUE (effect->prepare());
        }

        juce::AudioBuffer<float> block (2, blockSize);

        for (const auto& step : HostileCases::sampleRates())
        {
            ASSERT_TRUE (effect->prepare (step.announced));
            TestSignal::fill (block, 2, 0);
            effect->process (block);

            EXPECT_TRUE (effect->reportsLatency (step.latency)) << "after " << step.announced << " Hz";
            EXPECT_TRUE (TestSignal::isFinite (block)) << "after " << step.announced << " Hz";
        }

        EXPECT_EQ (effect->getAllocationsWhileProcessing(), 0);
    }
}

TEST_P (HostileLifecycle, LayoutChangesBetweenBlocksKeepTheStreamOnEveryChannel)
{
    using Set = juce::AudioChannelSet;

    // Each layout holds for a few blocks; the mono blocks feed both histories, so the
    // stereo blocks after them still play the stream on both sides.
    const std::array<Set, 7> layouts { Set::stereo(), Set::mono(), Set::stereo(), Set::stereo(),
                                       Set::mono(), Set::mono(), Set::stereo() };

    const auto effect = makeEffect();
    ASSERT_TRUE (effect->prepare());
    effect->settle();

    HostileRuns::SignalStream stream ([&] (auto& block, int64_t) { effect->process (block); });

    for (size_t round = 0; stream.getTime() < 2 * beat; ++round)
    {
        const auto& layout = layouts[round % layouts.size()];
        ASSERT_TRUE (effect->prepare (DrivenEffect::sampleRate, layout));

        juce::AudioBuffer<float> block (layout.size(), blockSize);

        for (auto i = 0; i < 5; ++i)
            ASSERT_EQ (stream.play (block, layout.size(), beat), "") << "round " << round;
    }

    EXPECT_EQ (effect->getAllocationsWhileProcessing(), 0);
}
