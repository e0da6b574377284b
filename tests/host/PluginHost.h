#pragma once

#include "HostedPlugin.h"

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
/** A built bundle (the product's VST3 unless told otherwise) hosted with a transport that
    the test steers and that each processed block moves on.
*/
class PluginUnderTest : public HostedPlugin
{
public:
    explicit PluginUnderTest (double sampleRate = 48000.0, int blockSize = 512, const juce::File& bundle = getBundle());

    /** The bundle that the build produced. */
    static juce::File getBundle();

    TestPlayHead& getPlayHead() noexcept                 { return playHead; }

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

    /** Processes the buffer in place and moves the play head on. */
    void process (juce::AudioBuffer<float>& buffer);

    /** Processes blocks of silence. */
    void processSilence (int numBlocks);

private:
    TestPlayHead playHead;
};
