/*
 * Plays prepared blocks on a second thread while the test's own thread changes parameters and
 * saves and restores the state, then checks that processing allocated nothing. The blocks are
 * built before the second thread starts, and both threads work on the same effect. An atomic flag,
 * set after the last block, ends the loop on the test's thread.
 */
#include "support/InProcessEffect.h"
#include "support/HostileCases.h"
#include "support/TestSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

/** Every hostile block shape, every hostile sample value and an ordinary block. */
std::vector<juce::AudioBuffer<float>> makeHostileBlocks()
{
    std::vector<juce::AudioBuffer<float>> blocks;

    for (const auto& shape : HostileCases::shapes())
    {
        blocks.emplace_back (shape.numChannels, shape.numSamples);
        TestSignal::fill (blocks.back(), shape.numChannels, 0);
    }

    for (const auto& sample : HostileCases::samples())
    {
        blocks.emplace_back (2, DrivenEffect::blockSize);

        for (auto channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (blocks.back().getWritePointer (channel), sample.input, DrivenEffect::blockSize);
    }

    blocks.emplace_back (2, DrivenEffect::blockSize);
    TestSignal::fill (blocks.back(), 2, 0);
    return blocks;
}

// A host's audio thread plays every hostile block under every hostile transport, bypassed
// and not, while its message thread automates, saves and restores the settings. Once
// prepared, the audio thread must not allocate at all.
TEST (RealtimeSafety, TheAudioThreadAllocatesNothingInAnyHostileCase)
{
    InProcessEffect effect;
    ASSERT_TRUE (effect.prepare());
    auto blocks = makeHostileBlocks();
    const auto& transports = HostileCases::transports();
    std::atomic<bool> audioThreadDone { false };

    std::thread audioThread ([&]
    {
        for (size_t i = 0; i < transports.size() * blocks.size(); ++i)
        {
            const auto& transport = transports[i % transports.size()];
            auto& block = blocks[i % blocks.size()];

            // The reported start moves on by one ordinary block each round, whatever the length of
            // the block played.
            effect.reportTransport (transport, (int64_t) i * DrivenEffect::blockSize);

            // Bypass changes every three rounds: 0 to 2 are processed, 3 to 5 bypassed, 6 to 8
            // processed again.
            if ((i / 3) % 2 == 0)
                effect.process (block);
            else
                effect.processBypassed (block);
        }

        audioThreadDone = true;
    });

    auto& timeOffset = *effect.processor.getParameters()[0];
    auto& crossfade = *effect.processor.getParameters()[1];
    // The fixed seed repeats the same sequence of values, though thread timing decides how many
    // are drawn.
    juce::Random random (42);
    int numMessageThreadRounds = 0;

    while (! audioThreadDone)
    {
        timeOffset.setValueNotifyingHost (random.nextFloat());
        crossfade.setValueNotifyingHost (random.nextFloat());

        juce::MemoryBlock state;
        effect.processor.getStateInformation (state);
        effect.processor.setStateInformation (state.getData(), (int) state.getSize());
        ++numMessageThreadRounds;
    }

    // Joined first, so the count below covers all blocks and nothing still uses the effect.
    audioThread.join();

    EXPECT_EQ (effect.getAllocationsWhileProcessing(), 0);
    // Zero rounds would mean the audio thread had finished before the loop began, so nothing had
    // run against it.
    EXPECT_GT (numMessageThreadRounds, 0);
}

} // namespace
