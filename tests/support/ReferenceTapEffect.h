#pragma once

#include "MusicalPosition.h"
#include "PluginProcessor.h"
#include "SmoothedGain.h"

#include <array>

/** The effect worked strictly one sample at a time, as it was first written: every sample
    records, advances all nine gain ramps, mixes, asks the play head for the position,
    recomputes the beat length and crossfade time, reports the latency and may switch.
    Preparing for a higher rate lengthens the history pair by pair. The product works a run
    at a time and must match it bit for bit.
*/
class ReferenceTapEffect : public KelvaroAudioProcessor
{
public:
    ReferenceTapEffect();

    StereoSample ProcessPerSample (StereoSample input) override;
    int ProcessRun (float* left, float* right, int numSamples) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlockBypassed;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;

private:
    static constexpr int numTaps = TapEngine::numTaps;

    uint32_t historyMask() const noexcept   { return (uint32_t) historyLength - 1; }
    StereoSample recorded (int samplesAgo) const noexcept;
    void lengthenHistory (int newLength);
    int followPosition (const juce::AudioPlayHead::PositionInfo& position);
    void switchTaps();

    // The product's ring lengths, so that delays reach alike.
    int historyLength = StereoHistory::shortestLength;
    juce::HeapBlock<float> historyLeft, historyRight;
    std::array<int32_t, numTaps> tapDelays { -1, 0, 0, 0, 0, 0, 0, 0, 0 };
    std::array<SmoothedGain, numTaps> taps;
    int32_t historyWriteIndex = 0;
    int32_t beatLatency = 0;
    float crossfadeSeconds = 0.0f;
    double samplesPerBeat = 40000.0;
    double samplesPerGridStep = 10000.0;
    double previousGridPhase = 0.0;
    double previousWholeGridSteps = 0.0;
    bool hasFollowedPosition = false;
    double lastBeatsPerSecond = MusicalPosition::defaultBeatsPerSecond;
    bool isBypassing = false;
};
