#pragma once

#include "AudioProcessorKelvaro.h"

#include <functional>
#include <vector>

/** An effect that passes its input through (or answers with `respond`) and records what
    the processing frame hands to its hooks.
*/
class RecordingEffect : public juce::AudioProcessorKelvaro
{
public:
    struct BufferCall
    {
        int numSamples;
        juce::AudioBuffer<float> contents;
    };

    // It is never saved, so no build number shows.
    RecordingEffect() : AudioProcessorKelvaro (0) {}

    /** Enables one input and one output bus with the given channel counts. */
    bool setChannelCounts (int numInputs, int numOutputs);

    void setOversamplingFactor (int factor) noexcept   { oversamplingFactor = factor; }

    //==============================================================================
    /** What ProcessPerSample returns for a pair; the pair itself when empty. */
    std::function<StereoSample (StereoSample)> respond;

    /** While set, inputs, buffer copies and PreCalculate positions are kept. Switch it off
        to make the recording itself allocation-free; the counters always run.
    */
    bool keepsDetails = true;

    std::vector<StereoSample> inputs;
    std::vector<BufferCall> bufferCalls;

    /** For each PreCalculate run, the 1-based number of the sample that followed it. */
    std::vector<int64_t> preCalculateSamples;

    int64_t numSamplesProcessed = 0;
    int64_t numPreCalculates = 0;
    int64_t numBufferCalls = 0;

    //==============================================================================
    void PreCalculate() override;
    StereoSample ProcessPerSample (StereoSample input) override;
    void ProcessPerBuffer (juce::AudioBuffer<float>& buffer, int numSamples) override;

    const juce::String getName() const override                 { return "Recording effect"; }
    double getTailLengthSeconds() const override                { return 0.0; }
    bool acceptsMidi() const override                           { return false; }
    bool producesMidi() const override                          { return false; }
    bool hasEditor() const override                             { return false; }
    juce::AudioProcessorEditor* createEditor() override         { return nullptr; }
};
