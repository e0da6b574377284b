/*
 * Keeps the input in a stereo ring and mixes delayed copies of it, each tap with its own gain
 * ramp. After mixing a sample it reads the host position, which renews the beat length and latency
 * and, on entering another grid step, retargets the ramps and delays. A switch therefore first
 * shows in the next sample. Ring lengths must be powers of two, because indices wrap by masking.
 */
#include "ReferenceTapEffect.h"

#include "SaturatingInt32.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float audibleGain = 0.001f;
    constexpr float instantStep = 1.0e20f;

    int32_t toNonNegativeInt (double value) noexcept
    {
        return juce::jmax (0, juce::toSaturatedInt32 (value));
    }
}

ReferenceTapEffect::ReferenceTapEffect()
    : historyLeft ((size_t) historyLength, true),
      historyRight ((size_t) historyLength, true)
{
}

juce::StereoSample ReferenceTapEffect::ProcessPerSample (StereoSample input)
{
    // The index moves before the write, so recorded (0) is the sample that has just arrived.
    historyWriteIndex = (int32_t) (((uint32_t) historyWriteIndex + 1) & historyMask());
    historyLeft[historyWriteIndex] = input.left;
    historyRight[historyWriteIndex] = input.right;

    StereoSample sum { 0.0f, 0.0f };

    for (size_t k = 0; k < taps.size(); ++k)
    {
        auto& tap = taps[k];
        // Ramps advance even for taps skipped below, so a fade-in can rise past the audible
        // threshold.
        tap.advance();

        if (tapDelays[k] < 0 || ! (tap.current > audibleGain))
            continue;

        const auto delayed = recorded (tapDelays[k]);
        // The root keeps summed power steady in a crossfade: two gains of 0.5 give amplitudes of
        // about 0.707.
        const auto amplitude = std::sqrt (tap.current);
        sum.left += amplitude * delayed.left;
        sum.right += amplitude * delayed.right;
    }

    if (auto* hostPlayHead = getPlayHead())
        if (const auto position = hostPlayHead->getPosition())
            setLatencySamples (followPosition (*position));

    // Read after the latency update, so bypassed audio is delayed by the value just reported.
    return isBypassing ? recorded (getLatencySamples()) : sum;
}

int ReferenceTapEffect::ProcessRun (float* left, float* right, int numSamples)
{
    return AudioProcessorKelvaro::ProcessRun (left, right, numSamples);
}

void ReferenceTapEffect::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // Bypassed blocks take the normal path, so history, ramps and grid tracking keep running; the
    // flag is restored on return.
    const juce::ScopedValueSetter<bool> bypassing (isBypassing, true);
    processBlock (buffer, midiMessages);
}

void ReferenceTapEffect::prepareToPlay (double sampleRate, int)
{
    const auto processingRate = GetProcessingRateFor (sampleRate);
    // The ring must grow first, since its length caps the latency set next.
    lengthenHistory (StereoHistory::lengthFor (processingRate));
    setLatencySamples (juce::jmin (toNonNegativeInt ((double) processingRate / lastBeatsPerSecond), historyLength - 1));
}

juce::StereoSample ReferenceTapEffect::recorded (int samplesAgo) const noexcept
{
    // Unsigned wrap-around makes this work across the ring's start: with length 8, write index 2
    // and 5 samples ago, -3 masks to slot 5.
    const auto index = ((uint32_t) historyWriteIndex - (uint32_t) samplesAgo) & historyMask();
    return { historyLeft[index], historyRight[index] };
}

void ReferenceTapEffect::lengthenHistory (int newLength)
{
    if (newLength <= historyLength)
        return;

    juce::HeapBlock<float> newLeft ((size_t) newLength, true), newRight ((size_t) newLength, true);
    const auto newMask = (uint32_t) newLength - 1;

    for (int age = 0; age < historyLength; ++age)
    {
        // Each sample keeps its age under the unchanged write index. Growing from 4 to 8 with
        // write index 1, age 3 moves from slot 2 to slot 6.
        const auto index = (uint32_t) historyWriteIndex - (uint32_t) age;
        newLeft[index & newMask] = historyLeft[index & historyMask()];
        newRight[index & newMask] = historyRight[index & historyMask()];
    }

    historyLeft.swapWith (newLeft);
    historyRight.swapWith (newRight);
    historyLength = newLength;
}

int ReferenceTapEffect::followPosition (const juce::AudioPlayHead::PositionInfo& position)
{
    const auto musical = MusicalPosition::from (position);
    lastBeatsPerSecond = musical.beatsPerSecond;

    samplesPerBeat = (double) GetProcessingRate() / musical.beatsPerSecond;
    samplesPerGridStep = samplesPerBeat / musical.numerator;
    beatLatency = juce::jmin (toNonNegativeInt (samplesPerBeat), historyLength - 1);
    crossfadeSeconds = TapEngine::crossfadeSecondsFor (crossfadeParameter->get());

    // At position 1.25, numerator 4, crossfade 0.01 s and 2 beats per second this is 5.02: step 5,
    // phase 0.02. The crossfade term brings each crossing forward.
    const auto gridPosition = musical.ppqPosition * musical.numerator + (double) crossfadeSeconds * musical.beatsPerSecond;
    const auto wholeGridSteps = std::floor (gridPosition);
    const auto gridPhase = gridPosition - wholeGridSteps;
    // Catches jumps that the phase test misses, such as 5.02 to 7.5, where the phase rises. The
    // first position has no predecessor to compare with.
    const auto movedToAnotherStep = hasFollowedPosition && std::abs (wholeGridSteps - previousWholeGridSteps) > 0.0;

    if (gridPhase < previousGridPhase || movedToAnotherStep)
        switchTaps();

    previousGridPhase = gridPhase;
    previousWholeGridSteps = wholeGridSteps;
    hasFollowedPosition = true;

    return musical.isRecording ? 0 : beatLatency;
}

void ReferenceTapEffect::switchTaps()
{
    const auto processingRate = GetProcessingRate();
    const auto modeCount = timeOffsetParameter->translation == juce::ValueTranslation::Modes ? timeOffsetParameter->modeCount : 0;
    const auto selected = TapEngine::selectedTap (timeOffsetParameter->get(), modeCount);

    for (size_t k = 0; k < taps.size(); ++k)
    {
        taps[k].target = (int) k == selected ? 1.0f : 0.0f;
        taps[k].mode = SmoothedGain::linearRamp;
        // Dividing the remaining distance by the fade length lets all ramps finish together, even
        // from mid-fade: over 480 samples, a distance of 1 steps by 1/480 and 0.5 by 1/960.
        taps[k].step = processingRate > 0.0f && crossfadeSeconds > 0.0f
                           ? std::abs (taps[k].target - taps[k].current) / (crossfadeSeconds * processingRate)
                           : instantStep;
    }

    const auto delays = TapEngine::delaysFor (beatLatency, samplesPerBeat, samplesPerGridStep, historyLength - 1);
    std::copy (delays.begin(), delays.end(), tapDelays.begin());
}
