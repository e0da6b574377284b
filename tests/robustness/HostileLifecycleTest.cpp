#include "support/DrivenEffect.h"
#include "support/HostileCases.h"
#include "support/HostileRuns.h"
#include "support/TestSignal.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
constexpr int blockSize = DrivenEffect::blockSize;
constexpr int beat = DrivenEffect::beat;
constexpr int silent = HostileRuns::silent;

/** The effect with a stream of the test signal that plays through it, bypassed or not. */
struct StreamedEffect
{
    StreamedEffect()
        : stream ([this] (auto& block, int64_t)
          {
              if (bypassed)
                  effect.processBypassed (block);
              else
                  effect.process (block);
          })
    {
    }

    /** One block of the layout's width; describes where it is not the stream delayed by delay. */
    std::string play (int delay)
    {
        const auto numChannels = effect.processor.getTotalNumOutputChannels();
        juce::AudioBuffer<float> block (numChannels, blockSize);
        return stream.play (block, numChannels, delay);
    }

    DrivenEffect effect;
    bool bypassed = false;
    HostileRuns::SignalStream stream;
};

//==============================================================================
TEST (HostileLifecycle, InvalidSampleRatesKeepTheLastValidOneAnd96kHzBeforeAny)
{
    DrivenEffect effect;
    juce::AudioBuffer<float> block (2, blockSize);

    for (const auto& step : HostileCases::sampleRates())
    {
        effect.announceSampleRate (step.announced);
        TestSignal::fill (block, 2, 0);
        effect.process (block);

        EXPECT_EQ (effect.processor.getLatencySamples(), step.latency) << "after " << step.announced << " Hz";
        EXPECT_TRUE (TestSignal::isFinite (block)) << "after " << step.announced << " Hz";
    }

    EXPECT_EQ (effect.getAllocationsWhileProcessing(), 0);
}

TEST (HostileLifecycle, ProcessesBeforeAnyPreparationAtTheDefaultRate)
{
    // Straight from construction: no layout, no rate, no prepareToPlay.
    KelvaroAudioProcessor processor;
    ManualPlayHead playHead;
    playHead.setMusicalPosition (120.0, 4, 0.0);
    processor.setPlayHead (&playHead);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::AudioBuffer<float> noChannels (0, blockSize);
    TestSignal::fill (block, 2, 0);
    juce::MidiBuffer midi;

    const ScopedAllocationCounter counter;
    processor.processBlock (block, midi);
    processor.processBlock (noChannels, midi);

    EXPECT_EQ (counter.count(), 0);
    EXPECT_EQ (processor.getLatencySamples(), 48000) << "one beat at 96 kHz";
    EXPECT_TRUE (TestSignal::isFinite (block));
    EXPECT_TRUE (TestSignal::isSilent (block, 1)) << "silent until the first switch";
}

TEST (HostileLifecycle, PlaysOnUnchangedAcrossReleaseAndPrepare)
{
    StreamedEffect streamed;
    streamed.effect.settle();

    for (auto i = 0; streamed.stream.getTime() < 2 * beat; ++i)
    {
        if (i % 8 == 3)
            streamed.effect.processor.releaseResources();

        if (i % 8 == 5)
            streamed.effect.announceSampleRate (DrivenEffect::sampleRate);

        ASSERT_EQ (streamed.play (beat), "");
    }

    EXPECT_EQ (streamed.effect.getAllocationsWhileProcessing(), 0);
}

TEST (HostileLifecycle, LayoutChangesBetweenBlocksKeepTheStreamOnEveryChannel)
{
    using Set = juce::AudioChannelSet;

    // Each layout holds for a few blocks; the mono blocks feed both histories, so the
    // stereo blocks after them still play the stream on both sides.
    const std::array<Set, 7> layouts { Set::stereo(), Set::mono(), Set::stereo(), Set::stereo(),
                                       Set::mono(), Set::mono(), Set::stereo() };

    StreamedEffect streamed;
    streamed.effect.settle();

    for (size_t round = 0; streamed.stream.getTime() < 2 * beat; ++round)
    {
        ASSERT_TRUE (streamed.effect.changeLayout (layouts[round % layouts.size()]));

        for (auto i = 0; i < 5; ++i)
            ASSERT_EQ (streamed.play (beat), "") << "round " << round;
    }

    EXPECT_EQ (streamed.effect.getAllocationsWhileProcessing(), 0);
}

//==============================================================================
struct BypassCase
{
    const char* name;
    bool hasTransport;
    int mode;
    bool isRecording;
    int bypassedDelay;   // the reported latency
    int processedDelay;
};

TEST (HostileLifecycle, BypassedBlocksComeOutAsLateAsTheReportedLatency)
{
    constexpr std::array<BypassCase, 4> cases { {
        { "now", true, DrivenEffect::nowMode, false, beat, beat },
        { "+1 bar", true, DrivenEffect::oneBeatLateMode, false, beat, 2 * beat },
        { "+1 bar while recording", true, DrivenEffect::oneBeatLateMode, true, 0, 2 * beat },
        { "no transport yet", false, DrivenEffect::nowMode, false, beat, silent },
    } };

    // Bypassed on and off in runs of different lengths, some a single block.
    constexpr std::array<bool, 12> bypassPattern { true, false, true, true, false, false,
                                                  false, true, true, true, true, false };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        StreamedEffect streamed;
        auto& effect = streamed.effect;
        effect.selectMode (c.mode);

        if (c.hasTransport)
            effect.playHead.position->setIsRecording (c.isRecording);
        else
            effect.playHead.position.reset();

        effect.settle();

        for (size_t i = 0; streamed.stream.getTime() < 3 * beat; ++i)
        {
            streamed.bypassed = bypassPattern[i % bypassPattern.size()];
            ASSERT_EQ (streamed.play (streamed.bypassed ? c.bypassedDelay : c.processedDelay), "")
                << (streamed.bypassed ? "bypassed" : "processed") << " block " << i;
        }

        EXPECT_EQ (effect.processor.getLatencySamples(), c.bypassedDelay);
        EXPECT_EQ (effect.getAllocationsWhileProcessing(), 0);
    }
}

} // namespace
