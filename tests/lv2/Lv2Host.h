#pragma once

#include "PluginHost.h"

#include <memory>

/** The instance's parameter of that name, or null. JUCE's LV2 host lists the lv2:enabled
    port, its bypass, before the plug-in's own parameters; its VST3 host lists it last.
*/
juce::AudioProcessorParameter* parameterNamed (const juce::AudioPluginInstance& instance, const juce::String& name);

/** One instance of an LV2 bundle, loaded and driven as a Linux host does: through JUCE's
    LV2 host, with the same steerable transport as the VST3 tests. JUCE's LV2 host hands
    the transport to the plug-in as a time:Position event at the start of every block.
    Everything here runs on the test's message thread.
*/
class HostedLv2Plugin
{
public:
    explicit HostedLv2Plugin (const juce::File& bundle = getBundle(), double sampleRate = 48000.0, int blockSize = 512);
    ~HostedLv2Plugin();

    /** The product's bundle that the build produced. */
    static juce::File getBundle();

    /** The pass-through's bundle, built with the same JUCE and settings. */
    static juce::File getPassThroughBundle();

    bool isLoaded() const noexcept                          { return instance != nullptr; }
    const juce::String& getLoadError() const noexcept       { return loadError; }

    juce::AudioPluginInstance& getInstance() const noexcept { return *instance; }
    TestPlayHead& getPlayHead() noexcept                    { return playHead; }

    /** Attaches the play head and prepares a stereo layout. */
    bool prepare();

    /** Processes the buffer in place and moves the play head on. */
    void process (juce::AudioBuffer<float>& buffer);

    /** Processes blocks of silence. */
    void processSilence (int numBlocks);

private:
    const double sampleRate;
    const int blockSize;

    TestPlayHead playHead;
    juce::LV2PluginFormat format;
    juce::String loadError;
    std::unique_ptr<juce::AudioPluginInstance> instance;

    JUCE_DECLARE_NON_COPYABLE (HostedLv2Plugin)
};
