/*
 * Queries a VST3 instance for its audio processor once, at construction, and keeps that interface
 * for later latency reads.
 */
#include "Vst3Latency.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

Vst3Latency::Vst3Latency (juce::AudioPluginInstance& instance)
{
    // Must come before the cast below, which is valid only for a VST3 component.
    if (instance.getPluginDescription().pluginFormatName != "VST3")
        return;

    // JUCE's VST3 host hands out the plug-in's component as its platform data.
    auto* component = static_cast<Steinberg::Vst::IComponent*> (instance.getPlatformSpecificData());
    void* found = nullptr;

    if (component != nullptr && component->queryInterface (Steinberg::Vst::IAudioProcessor_iid, &found) == Steinberg::kResultOk)
        processor = static_cast<Steinberg::Vst::IAudioProcessor*> (found);
}

Vst3Latency::~Vst3Latency()
{
    // Gives back the reference that the successful queryInterface added.
    if (processor != nullptr)
        processor->release();
}

int Vst3Latency::read() const
{
    return (int) processor->getLatencySamples();
}
