#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "StateEnvironment.h"
#include "StereoSample.h"

namespace juce
{

/** Base processor of the framework: turns each host block into clamped per-sample calls
    of the effect, runs a recalculation hook on request, can oversample the whole loop,
    saves its settings as a small XML document and offers factory presets.
*/
class AudioProcessorKelvaro : public AudioProcessor
{
public:
    using StereoSample = juce::StereoSample;

    struct Preset
    {
        String name;
        String settingsText;
    };

    /** Takes the plug-in's build number, which its saved documents show. */
    explicit AudioProcessorKelvaro (int pluginBuildNumber);
    ~AudioProcessorKelvaro() override;

    //==============================================================================
    /** Runs on the audio thread before a sample, when requested and every 262143 samples. */
    virtual void PreCalculate() = 0;

    /** Processes one clamped input pair at the processing rate. */
    virtual StereoSample ProcessPerSample (StereoSample input) = 0;

    /** Processes a run of pairs in place at the processing rate; in mono, left and right
        point to the same channel and only the left results are kept. The pairs come as the
        host sent them: an effect that overrides this holds them to InputRange itself, where
        it first reads them, so that the run is not walked twice. No unrequested PreCalculate
        falls due inside the run. Returns how many pairs it processed, at least one;
        PreCalculate runs before the next pair when it has been requested meanwhile.

        The default clamps each pair, hands it to ProcessPerSample and ends the run after a
        pair during which a recalculation was requested. An effect that works a run at a
        time sees such requests at its next run instead.
    */
    virtual int ProcessRun (float* left, float* right, int numSamples);

    /** Runs once per block before its first sample; numSamples counts at the processing rate.
        The buffer must not be resized.
    */
    virtual void ProcessPerBuffer (AudioBuffer<float>& buffer, int numSamples);

    //==============================================================================
    void processBlock (AudioBuffer<float>& buffer, MidiBuffer& midiMessages) override;
    using AudioProcessor::processBlock;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    //==============================================================================
    void getStateInformation (MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const String getProgramName (int index) override;
    void changeProgramName (int index, const String& newName) override;

    /** Appends a factory preset. settingsText holds attributes as a saved document
        writes them, e.g. offset="0.5000" xfade="0.2500"; parameters it leaves out keep
        their values when the preset is applied.
    */
    void AddPreset (const char* name, const char* settingsText);

    //==============================================================================
    /** Asks the audio thread to run PreCalculate before its next sample; any thread. */
    void RequestPreCalculate() noexcept { preCalculatePending.store (true, std::memory_order_relaxed); }

    /** The validated host sample rate times the oversampling factor: the rate at which
        ProcessPerSample runs. Audio thread.
    */
    float GetProcessingRate();

    /** The processing rate that a host sample rate would give, without taking it on. */
    float GetProcessingRateFor (double hostRate) const noexcept;

    /** Replaces where saved documents take their time, host path and user name from;
        nullptr goes back to the real clock, host and user.
    */
    void setStateEnvironment (std::unique_ptr<StateEnvironment> environment);

protected:
    //==============================================================================
    // Processing frame
    double lastValidSampleRate = 96000.0;
    int32_t preCalculateCounter = 0;
    std::atomic<bool> preCalculatePending { true };
    float activeOversamplingFactor = 1.0f;
    int64 oversamplingBlockSize = 32768;
    std::unique_ptr<dsp::Oversampling<float>> oversampler;
    std::atomic<int32_t> oversamplingFactor { 1 };

    //==============================================================================
    // State document
    /** Everything the last loaded document held besides parameters (unknown names
        included, so they survive into later saves), plus what a save adds about itself. */
    std::map<String, String> documentAttributes;
    std::unique_ptr<StateEnvironment> stateEnvironment;
    const int buildNumber;

    //==============================================================================
    // Factory presets
    std::vector<Preset> presets;
    int32_t currentProgram = 0;
    int32_t lastAppliedProgram = -1;
    /** Scratch space for the state block of the preset being applied. */
    MemoryBlock presetStateBlock { 65536 };

private:
    //==============================================================================
    // Processing frame
    int getSupportedOversamplingFactor() const noexcept;
    static bool isValidSampleRate (double hostRate) noexcept;
    bool needsNewOversampler (int factor, int numChannels) const noexcept;
    void rebuildOversampler (int factor, int numChannels);
    void prepareOversampler();
    void processPiece (AudioBuffer<float>& piece, int factor, bool isStereo);
    void processSamples (float* left, float* right, int numSamples);
    void runPreCalculateIfDue();

    /** Host samples per pass that the current oversampler is prepared for. */
    int oversamplerBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorKelvaro)
};

} // namespace juce
