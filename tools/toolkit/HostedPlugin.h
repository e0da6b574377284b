#pragma once

#include "Vst3Latency.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

/** One plug-in instance loaded from its bundle as a DAW loads it: through JUCE's host for
    the bundle's format (VST3, or LV2 for a ".lv2" bundle). Everything here runs on the
    message thread, which also carries the plug-in's messages to the host.
*/
class HostedPlugin
{
public:
    /** Why a bundle gave no instance, in the order the load finds out. */
    enum class LoadFailure
    {
        none,
        noSuchFile,
        noPluginThisHostOpens,
        onlyAnInstrument,     // the detail is the instrument's name
        creationFailed,       // the detail is the host's reason
        noAudioInput          // the detail is the plug-in's name
    };

    enum class Processing
    {
        realtime,
        offline
    };

    /** Loads the first effect in the bundle, created for the given rate and largest block. */
    HostedPlugin (const juce::File& bundle, double sampleRate, int blockSize);
    ~HostedPlugin();

    /** What the host learns from a bundle when it scans it. */
    static juce::OwnedArray<juce::PluginDescription> scanBundle (const juce::File& bundle);

    bool isLoaded() const noexcept                          { return instance != nullptr; }
    LoadFailure getLoadFailure() const noexcept             { return loadFailure; }
    const juce::String& getLoadFailureDetail() const noexcept { return loadFailureDetail; }

    /** Why the load failed, as one line for a log; empty once loaded. */
    juce::String getLoadError() const;

    /** "VST3" or "LV2": the format the bundle was opened as. */
    juce::String getFormatName() const                      { return format->getName(); }

    juce::AudioPluginInstance& getInstance() const noexcept { return *instance; }
    double getSampleRate() const noexcept                   { return sampleRate; }
    int getBlockSize() const noexcept                       { return blockSize; }

    /** One main bus each way; any further buses stay off, as a DAW leaves a side chain it
        does not feed. False if the plug-in refuses the layout.
    */
    bool layOutMainBuses (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output);

    /** Attaches the play head and activates the plug-in at the rate and largest block it
        was created with.
    */
    void prepare (juce::AudioPlayHead& playHead, Processing processing);

    /** Like prepare, at another rate and largest block than the instance was created with. */
    void prepareAt (double newSampleRate, int largestBlockSize, juce::AudioPlayHead& playHead, Processing processing);

    /** Processes the buffer in place, without MIDI. */
    void process (juce::AudioBuffer<float>& buffer);

    /** The latency the plug-in reports now, once the messages that announce a change of
        it have reached the host.
    */
    int getAnnouncedLatency();

    /** The latency the plug-in reports after the block just processed, read on the thread
        that processes it, before any announcement of a change has reached the host.
    */
    int getReportedLatency() const;

    /** The bytes a VST3 plug-in's component hands the host to keep with a project. */
    juce::MemoryBlock getComponentState() const;

    /** Runs the message loop until the condition holds; false if it still fails after
        the timeout.
    */
    static bool dispatchMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

    /** A layout of one main input bus and one main output bus. */
    static juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& input,
                                                         const juce::AudioChannelSet& output);

private:
    void load();
    void fail (LoadFailure failure, const juce::String& detail = {});

    const double sampleRate;
    const int blockSize;
    const juce::File bundle;

    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<Vst3Latency> vst3Latency;  // released before the instance
    LoadFailure loadFailure = LoadFailure::none;
    juce::String loadFailureDetail;
    juce::MidiBuffer noMidi;

    JUCE_DECLARE_NON_COPYABLE (HostedPlugin)
};
