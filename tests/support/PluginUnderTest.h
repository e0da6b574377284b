#pragma once

#include "HostedPlugin.h"
#include "SteeredPlayHead.h"

/** The instance's parameter of that name, or null. */
juce::AudioProcessorParameter* parameterNamed (const juce::AudioPluginInstance& instance, const juce::String& name);

//==============================================================================
/** A built bundle (the product's VST3 unless told otherwise) hosted with a transport that
    the test steers and that each processed block moves on.
*/
class PluginUnderTest : public HostedPlugin
{
public:
    explicit PluginUnderTest (double sampleRate = 48000.0, int blockSize = 512, const juce::File& bundle = getBundle());

    /** The bundle that the build produced. */
    static juce::File getBundle();

    SteeredPlayHead& getPlayHead() noexcept                 { return playHead; }

    using HostedPlugin::prepare;
    using HostedPlugin::prepareAt;

    /** Lays out the main buses, attaches the play head and activates the plug-in. */
    bool prepare (const juce::AudioChannelSet& input = juce::AudioChannelSet::stereo(),
                  const juce::AudioChannelSet& output = juce::AudioChannelSet::stereo());

    /** Like prepare, at another sample rate and largest block size than the instance was
        created with. The play head still moves on at the creation rate.
    */
    bool prepareAt (double newSampleRate, int largestBlockSize,
                    const juce::AudioChannelSet& input = juce::AudioChannelSet::stereo(),
                    const juce::AudioChannelSet& output = juce::AudioChannelSet::stereo());

    /** Moves "Time offset" to the mode, as the host's automation does. */
    void selectMode (size_t mode);

    /** Processes the buffer in place and moves the play head on. */
    void process (juce::AudioBuffer<float>& buffer);

    /** Processes blocks of silence. */
    void processSilence (int numBlocks);

private:
    SteeredPlayHead playHead;
};
