/*
 * Adds a steered transport to a hosted plug-in. Preparing lays out the buses and hands over the
 * play head, and each processed block then moves that play head on, so consecutive calls form one
 * continuous timeline.
 */
#include "PluginUnderTest.h"

#include "EffectControls.h"

juce::AudioProcessorParameter* parameterNamed (const juce::AudioPluginInstance& instance, const juce::String& name)
{
    // The generous length keeps long names from being cut before the comparison. If several
    // parameters share a name, the first one is returned.
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

//==============================================================================
PluginUnderTest::PluginUnderTest (double rate, int largestBlock, const juce::File& bundleToLoad)
    : HostedPlugin (bundleToLoad, rate, largestBlock)
{
}

juce::File PluginUnderTest::getBundle()
{
    return juce::File (KELVARO_VST3_BUNDLE_PATH);
}

bool PluginUnderTest::prepare (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    return prepareAt (getSampleRate(), getBlockSize(), input, output);
}

bool PluginUnderTest::prepareAt (double newSampleRate, int largestBlockSize,
                                 const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    // The layout has to be settled before activation; if it is refused, the plug-in is not
    // prepared with the new settings.
    if (! layOutMainBuses (input, output))
        return false;

    HostedPlugin::prepareAt (newSampleRate, largestBlockSize, playHead, Processing::realtime);
    return true;
}

void PluginUnderTest::selectMode (size_t mode)
{
    // The parameter must exist, as the lookup's result is used directly.
    parameterNamed (getInstance(), EffectControls::TimeOffset::name)->setValueNotifyingHost (EffectControls::TimeOffset::valueOf (mode));
}

void PluginUnderTest::process (juce::AudioBuffer<float>& buffer)
{
    // The play head moves only afterwards, so that during the block it still gives the position of
    // the first sample.
    HostedPlugin::process (buffer);
    playHead.advance (buffer.getNumSamples(), getSampleRate());
}

void PluginUnderTest::processSilence (int numBlocks)
{
    const auto& hosted = getInstance();
    // Processing is in place, so the buffer needs room for the larger side: mono in and stereo out
    // take 2 channels.
    const auto numChannels = juce::jmax (hosted.getTotalNumInputChannels(), hosted.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (numChannels, getBlockSize());

    for (int i = 0; i < numBlocks; ++i)
    {
        // The previous call left its output here, which must not become input.
        buffer.clear();
        process (buffer);
    }
}
