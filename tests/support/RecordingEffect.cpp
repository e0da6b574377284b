/*
 * Counts each hook call and, while details are kept, stores what the hook was given; samples pass
 * through unless respond is set.
 */
#include "RecordingEffect.h"

bool RecordingEffect::setChannelCounts (int numInputs, int numOutputs)
{
    BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numInputs));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numOutputs));
    return setBusesLayout (layout);
}

void RecordingEffect::PreCalculate()
{
    ++numPreCalculates;

    // The counter still excludes the coming sample: after 512 samples this stores 513.
    if (keepsDetails)
        preCalculateSamples.push_back (numSamplesProcessed + 1);
}

RecordingEffect::StereoSample RecordingEffect::ProcessPerSample (StereoSample input)
{
    ++numSamplesProcessed;

    // Stored before respond runs, so the record holds the input, not the answer.
    if (keepsDetails)
        inputs.push_back (input);

    return respond ? respond (input) : input;
}

void RecordingEffect::ProcessPerBuffer (juce::AudioBuffer<float>& buffer, int numSamples)
{
    ++numBufferCalls;

    if (keepsDetails)
        bufferCalls.push_back ({ numSamples, juce::AudioBuffer<float> (buffer) });
}
