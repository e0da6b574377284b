#pragma once

#include "DrivenEffect.h"
#include "HostedPlugin.h"

/** The built VST3 bundle loaded through JUCE's host and driven as a host drives it. JUCE's
    wrapper adds a bypass parameter, and hands the effect a position even where the host
    has none: a position without fields.
*/
class HostedVst3Effect final : public DrivenEffect
{
public:
    /** Created for blocks of up to the given size. */
    explicit HostedVst3Effect (int largestBlock = blockSize);

    HostedPlugin plugin;

private:
    juce::AudioProcessor& getProcessor() override;
    testing::AssertionResult isReached() const override;
    void deliverMessagesUntil (const std::function<bool()>& condition) override;
};
