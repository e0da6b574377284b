#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** One instance of a VST3 effect, loaded from its bundle through JUCE's VST3 host as a
    DAW loads it, with one main bus of the given width each way.
    Everything here runs on the message thread, which is also the render's thread.
*/
class HostedEffect
{
public:
    /** Loads the first effect in the bundle; throws a ToolError if there is none, if
        it will not load, or if it refuses the channel layout.
    */
    HostedEffect (const juce::File& bundle, double sampleRate, int blockSize, int numChannels);
    ~HostedEffect();

    juce::AudioPluginInstance& getInstance() const noexcept   { return *instance; }

    /** Attaches the play head and starts processing, offline, at the given largest block. */
    void prepare (juce::AudioPlayHead& playHead);

    /** The latency the plug-in reports now, once the messages that announce a change of
        it have reached the host.
    */
    int getAnnouncedLatency();

    void process (juce::AudioBuffer<float>& buffer);

private:
    const double sampleRate;
    const int blockSize;

    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::MidiBuffer noMidi;

    JUCE_DECLARE_NON_COPYABLE (HostedEffect)
};
