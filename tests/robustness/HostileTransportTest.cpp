#include "support/InProcessEffect.h"
#include "support/HostileCases.h"
#include "support/HostileRuns.h"

#include <gtest/gtest.h>

namespace
{
using HostileCases::TransportCase;

constexpr int beat = DrivenEffect::beat;
constexpr int gridStep = DrivenEffect::gridStep;

TEST (HostileTransport, AValidTransportAfterEveryHostileOneIsFollowedAgain)
{
    InProcessEffect effect;
    ASSERT_TRUE (effect.prepare());
    effect.selectMode ("+1 beat");
    const TransportCase* transport = nullptr;

    HostileRuns::SignalStream stream ([&] (auto& block, int64_t start)
    {
        effect.reportTransport (*transport, start);
        effect.process (block);
    });

    juce::AudioBuffer<float> block (2, DrivenEffect::blockSize);

    // What comes out while the transports change is judged by the table of hostile
    // transports, not here.
    const auto playTwoGridSteps = [&] (const TransportCase& c)
    {
        transport = &c;

        for (auto i = 0; i < 2 * gridStep / DrivenEffect::blockSize; ++i)
            stream.play (block, 2, HostileRuns::silent);
    };

    for (const auto& c : HostileCases::transports())
        playTwoGridSteps (c);

    playTwoGridSteps (HostileCases::transports().front());

    // Switched to "+1 beat" at the valid tempo, nothing of the hostile ones left behind.
    for (auto i = 0; i < 4; ++i)
        EXPECT_EQ (stream.play (block, 2, beat + gridStep), "");

    EXPECT_EQ (effect.processor.getLatencySamples(), beat);
    EXPECT_EQ (effect.getAllocationsWhileProcessing(), 0);
}

} // namespace
