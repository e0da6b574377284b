#include "support/InProcessEffect.h"
#include "support/HostileCases.h"
#include "support/HostileRuns.h"

#include <gtest/gtest.h>

namespace
{
using HostileCases::ShapeCase;

class HostileShapes : public testing::TestWithParam<ShapeCase> {};

// Blocks of the hostile shape alternate with ordinary ones in "now" mode. Every channel
// of the layout that a block has must carry the stream one beat late, so no block may
// lose, repeat or reorder samples; channels beyond the layout are not the effect's.
TEST_P (HostileShapes, KeepTheStreamOneBeatLateAndLeaveForeignChannelsAlone)
{
    const auto& c = GetParam();
    constexpr int layoutChannels = 2;
    constexpr float foreignValue = 7.0f;

    InProcessEffect effect;
    ASSERT_TRUE (effect.prepare());
    effect.settle();
    HostileRuns::SignalStream stream ([&] (auto& block, int64_t) { effect.process (block); });

    juce::AudioBuffer<float> hostile (c.numChannels, c.numSamples);
    juce::AudioBuffer<float> ordinary (layoutChannels, DrivenEffect::blockSize);

    for (auto channel = layoutChannels; channel < c.numChannels; ++channel)
        juce::FloatVectorOperations::fill (hostile.getWritePointer (channel), foreignValue, c.numSamples);

    for (auto round = 0; round < 3 || stream.getTime() < DrivenEffect::beat + c.numSamples + DrivenEffect::blockSize; ++round)
    {
        ASSERT_EQ (stream.play (hostile, layoutChannels, DrivenEffect::beat), "") << "hostile block " << round;
        ASSERT_EQ (stream.play (ordinary, layoutChannels, DrivenEffect::beat), "") << "ordinary block " << round;

        for (auto channel = layoutChannels; channel < c.numChannels; ++channel)
            ASSERT_EQ (hostile.findMinMax (channel, 0, c.numSamples), juce::Range<float>::emptyRange (foreignValue))
                << "channel " << channel;
    }

    EXPECT_EQ (effect.processor.getLatencySamples(), DrivenEffect::beat);
    EXPECT_EQ (effect.getAllocationsWhileProcessing(), 0);
}

INSTANTIATE_TEST_SUITE_P (Table, HostileShapes, testing::ValuesIn (HostileCases::shapes()),
                          [] (const auto& paramInfo) { return HostileCases::testNameOf (paramInfo.param); });

} // namespace
