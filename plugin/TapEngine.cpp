#include "TapEngine.h"

#include "SaturatingInt32.h"

#include <cmath>
#include <iterator>

namespace
{
    constexpr uint32_t historyMask = (uint32_t) TapEngine::historyLength - 1;

    // Quieter taps are left out of the mix, so a fade-out ends just before silence.
    constexpr float audibleGain = 0.001f;

    // A step this large lands every ramp on its target at the next sample.
    constexpr float instantStep = 1.0e20f;

    constexpr double defaultBeatsPerMinute = 120.0;
    constexpr double defaultNumerator = 4.0;
    constexpr double secondsPerMinute = 60.0;

    // Natural logarithms of the span and of the start of the crossfade range.
    constexpr float crossfadeLogSpan = 7.6008525f;
    constexpr float crossfadeLogShortest = -9.21024f;

    /** Truncates toward zero; NaN and negatives give 0, so no host value can make a
        delay, index or latency negative or its conversion undefined.
    */
    int32_t toNonNegativeInt (double value) noexcept
    {
        return juce::jmax (0, juce::toSaturatedInt32 (value));
    }

    // A tempo or numerator that is not a positive finite number is treated as absent,
    // as is a PPQ position that is not finite: they would give meaningless beat lengths.
    double validBeatsPerMinute (const juce::Optional<double>& bpm) noexcept
    {
        if (bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
            return *bpm;

        return defaultBeatsPerMinute;
    }

    double validNumerator (const juce::Optional<juce::AudioPlayHead::TimeSignature>& signature) noexcept
    {
        if (signature.hasValue() && signature->numerator > 0)
            return (double) signature->numerator;

        return defaultNumerator;
    }

    double validPpqPosition (const juce::Optional<double>& ppq) noexcept
    {
        if (ppq.hasValue() && std::isfinite (*ppq))
            return *ppq;

        return 0.0;
    }
}

//==============================================================================
TapEngine::TapEngine()
    : historyLeft ((size_t) historyLength, true),
      historyRight ((size_t) historyLength, true)
{
}

TapEngine::StereoFrame TapEngine::recordAndMix (StereoFrame input) noexcept
{
    historyWriteIndex = (int32_t) (((uint32_t) historyWriteIndex + 1) & historyMask);
    historyLeft[historyWriteIndex] = input.left;
    historyRight[historyWriteIndex] = input.right;

    StereoFrame sum { 0.0f, 0.0f };

    for (size_t k = 0; k < taps.size(); ++k)
    {
        auto& tap = taps[k];
        tap.advance();

        if (tapDelays[k] < 0 || ! (tap.current > audibleGain))
            continue;

        const auto delayed = recorded (tapDelays[k]);

        // The gains ramp in power, so opposite linear ramps keep the summed power constant.
        const auto amplitude = std::sqrt (tap.current);
        sum.left += amplitude * delayed.left;
        sum.right += amplitude * delayed.right;
    }

    return sum;
}

TapEngine::StereoFrame TapEngine::recorded (int samplesAgo) const noexcept
{
    const auto readIndex = ((uint32_t) historyWriteIndex - (uint32_t) samplesAgo) & historyMask;
    return { historyLeft[readIndex], historyRight[readIndex] };
}

int TapEngine::followPosition (const juce::AudioPlayHead::PositionInfo& position,
                               float processingRate,
                               const Controls& controls) noexcept
{
    const auto numerator = validNumerator (position.getTimeSignature());
    const auto ppqPosition = validPpqPosition (position.getPpqPosition());
    const auto beatsPerSecond = validBeatsPerMinute (position.getBpm()) / secondsPerMinute;

    samplesPerBeat = (double) processingRate / beatsPerSecond;
    samplesPerGridStep = samplesPerBeat / numerator;
    beatLatency = toNonNegativeInt (samplesPerBeat);

    crossfadeSeconds = crossfadeSecondsFor (controls.crossfade);

    // The position counts grid steps but the lead counts beats, so a switch comes
    // crossfadeSeconds / numerator ahead of its grid step.
    const auto gridPosition = ppqPosition * numerator + (double) crossfadeSeconds * beatsPerSecond;
    const auto gridPhase = gridPosition - std::floor (gridPosition);

    // A falling phase means a grid step was crossed, or the host jumped back (a loop).
    if (gridPhase < previousGridPhase)
        switchTaps (processingRate, controls);

    previousGridPhase = gridPhase;

    return position.getIsRecording() ? 0 : beatLatency;
}

int TapEngine::selectedTap (float timeOffset, int modeCount) noexcept
{
    if (modeCount < 2)
        return 0;

    // Halves round away from zero, as the parameter's display does.
    return toNonNegativeInt (std::round (timeOffset * (float) (modeCount - 1)));
}

float TapEngine::crossfadeSecondsFor (float crossfade) noexcept
{
    return std::exp (crossfadeLogSpan * crossfade + crossfadeLogShortest);
}

//==============================================================================
void TapEngine::switchTaps (float processingRate, const Controls& controls) noexcept
{
    const auto selected = selectedTap (controls.timeOffset, controls.timeOffsetModeCount);

    for (size_t k = 0; k < taps.size(); ++k)
    {
        taps[k].target = (int) k == selected ? 1.0f : 0.0f;
        taps[k].mode = SmoothedGain::linearRamp;
    }

    // Every tap covers its own distance in the same time, so taps caught mid-fade by a
    // second switch still arrive together.
    if (processingRate > 0.0f && crossfadeSeconds > 0.0f)
    {
        const auto fadeSamples = crossfadeSeconds * processingRate;

        for (auto& tap : taps)
            tap.step = std::abs (tap.target - tap.current) / fadeSamples;
    }
    else
    {
        for (auto& tap : taps)
            tap.step = instantStep;
    }

    placeTaps();
}

void TapEngine::placeTaps() noexcept
{
    const auto latency = (double) beatLatency;
    const auto beat = samplesPerBeat;
    const auto gridStep = samplesPerGridStep;

    // Heard after latency compensation: a beat early, two and one grid steps early, on
    // time, one and two grid steps late, a beat late. The spare taps keep their delays.
    const double delays[] { latency - beat,
                            latency - 2.0 * gridStep,
                            latency - gridStep,
                            latency,
                            latency + gridStep,
                            latency + 2.0 * gridStep,
                            latency + beat };

    for (size_t k = 0; k < std::size (delays); ++k)
        tapDelays[k] = toNonNegativeInt (delays[k]);
}
