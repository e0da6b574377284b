#pragma once

#include "AudioParameterFloatKelvaro.h"
#include "AudioProcessorKelvaro.h"
#include "TapEngine.h"

#include <string>
#include <vector>

/** The time-offset effect: plays its input a beat or a few grid steps early or late,
    switching in time with the host's musical position.
*/
class KelvaroAudioProcessor : public juce::AudioProcessorKelvaro
{
public:
    KelvaroAudioProcessor();
    ~KelvaroAudioProcessor() override;

    void PreCalculate() override;
    StereoSample ProcessPerSample (StereoSample input) override;
    int ProcessRun (float* left, float* right, int numSamples) override;

    /** Passes the input through as late as the reported latency, so that bypassing
        leaves the audio where the host's compensation expects it.
    */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlockBypassed;

    const juce::String getName() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    juce::AudioParameterFloatKelvaro* timeOffsetParameter = nullptr;
    juce::AudioParameterFloatKelvaro* crossfadeParameter = nullptr;

private:
    TapEngine::Controls readControls() const noexcept;
    juce::Optional<juce::AudioPlayHead::PositionInfo> readHostPosition() const;

    std::vector<std::string> timeOffsetModeNames;
    TapEngine tapEngine;
    bool isBypassing = false;   // audio thread only

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaroAudioProcessor)
};
