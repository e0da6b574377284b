/*
 * Loads the built VST3 bundle at the base class's sample rate and the given block size, then
 * answers the base's calls from that hosted instance.
 */
#include "HostedVst3Effect.h"

#include "PluginUnderTest.h"

HostedVst3Effect::HostedVst3Effect (int largestBlock)
    : DrivenEffect (largestBlock),
      plugin (PluginUnderTest::getBundle(), sampleRate, largestBlock)
{
}

juce::AudioProcessor& HostedVst3Effect::getProcessor()
{
    return plugin.getInstance();
}

// A failed load becomes the assertion's message, so the test tells its cause.
testing::AssertionResult HostedVst3Effect::isReached() const
{
    if (plugin.isLoaded())
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << plugin.getLoadError().toStdString();
}

void HostedVst3Effect::deliverMessagesUntil (const std::function<bool()>& condition)
{
    HostedPlugin::dispatchMessagesUntil (condition);
}
