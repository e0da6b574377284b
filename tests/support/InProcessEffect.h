#pragma once

#include "PluginProcessor.h"
#include "DrivenEffect.h"

/** The effect's processor in this process, driven as a host drives it. */
class InProcessEffect final : public DrivenEffect
{
public:
    KelvaroAudioProcessor processor;

private:
    juce::AudioProcessor& getProcessor() override    { return processor; }
};
