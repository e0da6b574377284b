#include "support/DrivenEffect.h"
#include "support/HostileCases.h"
#include "support/HostileRuns.h"
#include "support/TestSignal.h"

#include <gtest/gtest.h>

namespace
{
using HostileCases::Transport;
using HostileCases::TransportCase;

constexpr int beat = DrivenEffect::beat;
constexpr int gridStep = DrivenEffect::gridStep;

class HostileTransport : public testing::TestWithParam<TransportCase> {};

// In "+1 beat" mode a click one beat into the run comes out once, exactly as late as the
// tap that the reported transport places, whatever nonsense the transport reports.
TEST_P (HostileTransport, PlacesTheTapsByTheValidFieldsAndFallsBackForTheRest)
{
    const auto& c = GetParam();
    constexpr int clickAt = beat;

    DrivenEffect effect;
    effect.selectMode (DrivenEffect::oneGridStepLateMode);

    if (c.transport == Transport::noPlayHead)
        effect.processor.setPlayHead (nullptr);

    const auto run = HostileRuns::playClick ([&] (auto& block, int64_t start)
    {
        effect.playHead.position = HostileCases::positionAt (c, start);
        effect.process (block);
    }, clickAt, clickAt + (c.clickDelay == HostileRuns::silent ? 2 * beat : c.clickDelay));

    EXPECT_EQ (run.heard, HostileRuns::clickHeard (clickAt, c.clickDelay));
    EXPECT_TRUE (run.isFinite);
    EXPECT_EQ (effect.processor.getLatencySamples(), c.latency);
    EXPECT_EQ (effect.getAllocationsWhileProcessing(), 0);
}

INSTANTIATE_TEST_SUITE_P (Table, HostileTransport, testing::ValuesIn (HostileCases::transports()),
                          [] (const auto& paramInfo) { return HostileCases::testNameOf (paramInfo.param); });

//==============================================================================
TEST (HostileTransport, AValidTransportAfterEveryHostileOneIsFollowedAgain)
{
    DrivenEffect effect;
    effect.selectMode (DrivenEffect::oneGridStepLateMode);
    const TransportCase* transport = nullptr;

    HostileRuns::SignalStream stream ([&] (auto& block, int64_t start)
    {
        effect.processor.setPlayHead (transport->transport == Transport::noPlayHead ? nullptr : &effect.playHead);
        effect.playHead.position = HostileCases::positionAt (*transport, start);
        effect.process (block);
    });

    juce::AudioBuffer<float> block (2, DrivenEffect::blockSize);

    // What comes out while the transports change is judged by the table above, not here.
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
