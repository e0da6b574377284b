#include "support/DrivenEffect.h"
#include "support/HostileCases.h"
#include "support/HostileRuns.h"

#include <gtest/gtest.h>

namespace
{
using HostileCases::SampleCase;
using HostileCases::ShapeCase;

class HostileSamples : public testing::TestWithParam<SampleCase> {};

// In "now" mode a block full of the value comes out one beat later as the clamp leaves
// it, and leaves nothing behind: silence before and after it stays exact silence.
TEST_P (HostileSamples, ComeOutOneBeatLaterClampedAndLeaveNothingBehind)
{
    const auto& c = GetParam();
    DrivenEffect effect;
    effect.settle();

    EXPECT_EQ (HostileRuns::firstWrongSample ([&] (auto& block, int64_t) { effect.process (block); },
                                              c.input, c.heardLeft, c.heardRight),
               "");
    EXPECT_EQ (effect.getAllocationsWhileProcessing(), 0);
}

INSTANTIATE_TEST_SUITE_P (Table, HostileSamples, testing::ValuesIn (HostileCases::samples()),
                          [] (const auto& paramInfo) { return HostileCases::testNameOf (paramInfo.param); });

//==============================================================================
class HostileShapes : public testing::TestWithParam<ShapeCase> {};

// Blocks of the hostile shape alternate with ordinary ones in "now" mode. Every channel
// of the layout that a block has must carry the stream one beat late, so no block may
// lose, repeat or reorder samples; channels beyond the layout are not the effect's.
TEST_P (HostileShapes, KeepTheStreamOneBeatLateAndLeaveForeignChannelsAlone)
{
    const auto& c = GetParam();
    constexpr int layoutChannels = 2;
    constexpr float foreignValue = 7.0f;

    DrivenEffect effect;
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
