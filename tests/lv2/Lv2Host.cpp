/*
 * Hosts an LV2 bundle through JUCE. The constructor creates the first plug-in found in the bundle
 * or leaves an error text, prepare sets it up for stereo, and process runs one block and then
 * moves the transport on. prepare must have succeeded before any processing.
 */
#include "Lv2Host.h"

juce::AudioProcessorParameter* parameterNamed (const juce::AudioPluginInstance& instance, const juce::String& name)
{
    // The large length keeps long names from being cut before the comparison; the first match
    // wins.
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

HostedLv2Plugin::HostedLv2Plugin (const juce::File& bundle, double rate, int samplesPerBlock)
    : sampleRate (rate), blockSize (samplesPerBlock)
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundle.getFullPathName());

    if (descriptions.isEmpty())
    {
        loadError = "No plug-in found in " + bundle.getFullPathName();
        return;
    }

    instance = format.createInstanceFromDescription (*descriptions.getFirst(), sampleRate, blockSize, loadError);
}

HostedLv2Plugin::~HostedLv2Plugin()
{
    if (instance != nullptr)
        instance->releaseResources();
}

juce::File HostedLv2Plugin::getBundle()
{
    return juce::File (KELVARO_LV2_BUNDLE_PATH);
}

juce::File HostedLv2Plugin::getPassThroughBundle()
{
    return juce::File (KELVARO_PASS_THROUGH_LV2_BUNDLE_PATH);
}

bool HostedLv2Plugin::prepare()
{
    const auto stereo = juce::AudioChannelSet::stereo();

    // The layout has to be settled before prepareToPlay; if it is refused, nothing is prepared.
    if (! instance->setBusesLayout (HostedPlugin::makeLayout (stereo, stereo)))
        return false;

    instance->setPlayHead (&playHead);
    instance->prepareToPlay (sampleRate, blockSize);
    return true;
}

void HostedLv2Plugin::process (juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    instance->processBlock (buffer, midi);
    // Advancing afterwards lets the plug-in see the position of the block's start.
    playHead.advance (buffer.getNumSamples(), sampleRate);
}

void HostedLv2Plugin::processSilence (int numBlocks)
{
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int i = 0; i < numBlocks; ++i)
    {
        // Processing is in place, so the last output would otherwise be the next input.
        buffer.clear();
        process (buffer);
    }
}
