/*
 * Runs the shared hostile-host tests against the effect hosted as a VST3, and adds two cases of
 * its own: block lengths from zero up to the announced maximum, and a parameter change carried by
 * an empty block. Each of these two prepares and settles an effect before it processes anything,
 * then checks the result along with the allocations counted while processing.
 */
#include "support/HostedVst3Effect.h"
#include "support/HostileHostTests.h"
#include "support/HostileRuns.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
std::unique_ptr<DrivenEffect> makeHostedVst3Effect()
{
    return std::make_unique<HostedVst3Effect>();
}

INSTANTIATE_HOSTILE_HOST_TESTS (HostedVst3, makeHostedVst3Effect);

//==============================================================================
constexpr int beat = DrivenEffect::beat;
constexpr int blockSize = DrivenEffect::blockSize;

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

        // The length is announced at construction, so each case gets its own effect. The longest
        // case announces its full 524288 + 1000 = 525288 samples; the cases of zero and one sample
        // still announce blockSize, which the ordinary blocks between them need.
        HostedVst3Effect effect (juce::jmax (blockSize, c.numSamples));
        ASSERT_TRUE (effect.prepare());
        effect.settle();

        HostileRuns::SignalStream stream ([&] (auto& block, int64_t) { effect.process (block); });
        juce::AudioBuffer<float> hostile (2, c.numSamples), ordinary (2, blockSize);

        // Three rounds are the minimum; short blocks go on until the stream is a beat and a
        // round's samples in, so that delayed signal is compared too, not just the first beat.
        for (auto round = 0; round < 3 || stream.getTime() < beat + c.numSamples + blockSize; ++round)
        {
            ASSERT_EQ (stream.play (hostile, 2, beat), "") << "hostile block " << round;
            ASSERT_EQ (stream.play (ordinary, 2, beat), "") << "ordinary block " << round;
        }

        EXPECT_EQ (effect.getAllocationsWhileProcessing(), 0);
    }
}

TEST (HostedHostileHost, AZeroLengthBlockDeliversParameterChanges)
{
    HostedVst3Effect effect;
    ASSERT_TRUE (effect.prepare());
    effect.settle();

    // Reads the offset from the component's saved state, which shows what the plug-in itself holds
    // rather than what the host has asked for.
    const auto savedOffset = [&effect]
    {
        const auto state = effect.plugin.getComponentState();
        const auto settings = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        return settings != nullptr ? settings->getStringAttribute ("offset") : juce::String();
    };

    effect.selectMode ("+1 bar");
    EXPECT_EQ (savedOffset(), "0.5000") << "nothing has reached the plug-in yet";

    juce::AudioBuffer<float> flush (2, 0);
    effect.process (flush);

    // "+1 bar" is the last mode, at the top of the normalized range. The block had no samples, so
    // the change can only have come with the process call itself.
    EXPECT_EQ (savedOffset(), "1.0000");
    EXPECT_EQ (effect.getAllocationsWhileProcessing(), 0);
}

} // namespace
