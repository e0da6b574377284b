#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

/** A host transport that a test steers; each processed block moves it on. */
class TestPlayHead final : public juce::AudioPlayHead
{
public:
    double bpm = 120.0;
    int numerator = 4;
    int denominator = 4;
    double ppqPosition = 0.0;
    bool isPlaying = true;
    bool isRecording = false;

    juce::Optional<PositionInfo> getPosition() const override;

    /** Moves the position on by one block, if the transport is playing. */
    void advance (int numSamples, double sampleRate);

private:
    juce::int64 timeInSamples = 0;
};

/** The instance's parameter of that name, or null. */
juce::AudioProcessorParameter* parameterNamed (const juce::AudioPluginInstance& instance, const juce::String& name);

//==============================================================================
/** One instance of a built bundle (the product's VST3 unless told otherwise), loaded and
    driven as a DAW does: through JUCE's host for the bundle's format (VST3, or LV2 for a
    ".lv2" bundle), with its own play head and its own message loop. Everything here runs
    on the test's message thread.
*/
class HostedPlugin
{
public:
    explicit HostedPlugin (double sampleRate = 48000.0, int blockSize = 512, const juce::File& bundle = getBundle());
    ~HostedPlugin();

    /** The bundle that the build produced. */
    static juce::File getBundle();

    /** What the host learns from a bundle when it scans it. */
    static juce::OwnedArray<juce::PluginDescription> scanBundle (const juce::File& bundle = getBundle());

    bool isLoaded() const noexcept                       { return instance != nullptr; }
    const juce::String& getLoadError() const noexcept    { return loadError; }

    juce::AudioPluginInstance& getInstance() const noexcept { return *instance; }
    TestPlayHead& getPlayHead() noexcept                 { return playHead; }

    /** Applies the layout, attaches the play head and activates the plug-in. */
    bool prepare (const juce::AudioProcessor::BusesLayout& layout = makeLayout (juce::AudioChannelSet::stereo(),
                                                                                juce::AudioChannelSet::stereo()));

    /** Like prepare, at another sample rate and largest block size than the instance was
        created with. The play head still moves on at the creation rate.
    */
    bool prepareAt (double newSampleRate, int largestBlockSize,
                    const juce::AudioProcessor::BusesLayout& layout = makeLayout (juce::AudioChannelSet::stereo(),
                                                                                  juce::AudioChannelSet::stereo()));

    /** Processes the buffer in place and moves the play head on. */
    void process (juce::AudioBuffer<float>& buffer);

    /** Processes blocks of silence. */
    void processSilence (int numBlocks);

    /** The bytes a VST3 plug-in's component hands the host to keep with a project. */
    juce::MemoryBlock getComponentState() const;

    /** Runs the message loop, which also carries the plug-in's messages to the host,
        until the condition holds; false if it still fails after the timeout.
    */
    static bool dispatchMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

    /** A layout of one main input bus and one main output bus. */
    static juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& input,
                                                         const juce::AudioChannelSet& output);

private:
    const double sampleRate;
    const int blockSize;

    TestPlayHead playHead;
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::String loadError;
    std::unique_ptr<juce::AudioPluginInstance> instance;

    JUCE_DECLARE_NON_COPYABLE (HostedPlugin)
};
