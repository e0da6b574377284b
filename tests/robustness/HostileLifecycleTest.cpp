/*
 * Drives the processor through unusual orders of calls: blocks before any preparation, then
 * releases and repeated preparations in the middle of a running stream. Neither may allocate while
 * processing, and the stream must stay one beat late throughout.
 */
#include "support/InProcessEffect.h"
#include "support/HostileRuns.h"
#include "support/TestSignal.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
constexpr int blockSize = DrivenEffect::blockSize;
constexpr int beat = DrivenEffect::beat;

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

    // Counting starts once the buffers and the play head exist, so their own allocations stay out
    // of it.
    const ScopedAllocationCounter counter;
    processor.processBlock (block, midi);
    processor.processBlock (noChannels, midi);

    EXPECT_EQ (counter.count(), 0);
    // At 120 beats a minute a beat lasts 0.5 s, and 0.5 * 96000 = 48000.
    EXPECT_EQ (processor.getLatencySamples(), 48000) << "one beat at 96 kHz";
    EXPECT_TRUE (TestSignal::isFinite (block));
    EXPECT_TRUE (TestSignal::isSilent (block, 1)) << "silent until the first switch";
}

TEST (HostileLifecycle, PlaysOnUnchangedAcrossReleaseAndPrepare)
{
    InProcessEffect effect;
    ASSERT_TRUE (effect.prepare());
    effect.settle();

    HostileRuns::SignalStream stream ([&] (auto& block, int64_t) { effect.process (block); });
    juce::AudioBuffer<float> block (2, blockSize);

    for (auto i = 0; stream.getTime() < 2 * beat; ++i)
    {
        // Of every eight blocks, 3 and 4 play after the release and 5 is the first after preparing
        // again.
        if (i % 8 == 3)
            effect.processor.releaseResources();

        if (i % 8 == 5)
        {
            ASSERT_TRUE (effect.prepare());
        }

        ASSERT_EQ (stream.play (block, 2, beat), "");
    }

    EXPECT_EQ (effect.getAllocationsWhileProcessing(), 0);
}

} // namespace
