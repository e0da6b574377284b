// Hosts take the latency when they activate a plug-in. JUCE's VST3 host asks for it then;
// its LV2 host reads the latency port only after a block has run.

#include "support/PluginUnderTest.h"

#include <gtest/gtest.h>

namespace
{

/** Counts the latency changes that the plug-in announces to its host. */
class LatencyChangeCounter final : public juce::AudioProcessorListener
{
public:
    explicit LatencyChangeCounter (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    ~LatencyChangeCounter() override { processor.removeListener (this); }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        changes += details.latencyChanged ? 1 : 0;
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    int changes = 0;

private:
    juce::AudioProcessor& processor;
};

// One beat at activation means that a session at a steady tempo never sees the latency
// change once playback has begun.
TEST (Vst3Activation, ReportsOneBeatBeforeTheFirstBlockAndKeepsItAtASteadyTempo)
{
    struct Case { double sampleRate; int latency; };

    for (const auto c : { Case { 44100.0, 22050 }, Case { 48000.0, 24000 }, Case { 96000.0, 48000 } })
    {
        SCOPED_TRACE (c.sampleRate);
        PluginUnderTest plugin (c.sampleRate);
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
        ASSERT_TRUE (plugin.prepare());

        auto& instance = plugin.getInstance();
        EXPECT_EQ (instance.getLatencySamples(), c.latency);

        const LatencyChangeCounter counter (instance);
        plugin.processSilence (8);
        HostedPlugin::dispatchMessagesUntil ([] { return false; }, 200);

        EXPECT_EQ (counter.changes, 0);
        EXPECT_EQ (instance.getLatencySamples(), c.latency);
    }
}

TEST (Vst3Activation, ReactivationReportsABeatAtTheNewRateAndTheLastTempo)
{
    PluginUnderTest plugin (48000.0);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    auto& instance = plugin.getInstance();

    plugin.getPlayHead().bpm = 90.0;
    ASSERT_TRUE (plugin.prepare());
    plugin.processSilence (1);
    ASSERT_TRUE (HostedPlugin::dispatchMessagesUntil ([&] { return instance.getLatencySamples() == 32000; }));

    instance.releaseResources();
    ASSERT_TRUE (plugin.prepareAt (96000.0, 512));
    EXPECT_EQ (instance.getLatencySamples(), 64000);
}

} // namespace
