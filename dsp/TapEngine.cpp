#include "TapEngine.h"

#include "EffectControls.h"
#include "SaturatingInt32.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // Quieter taps are left out of the mix, so a fade-out ends just before silence.
    constexpr float audibleGain = 0.001f;

    // A step this large lands every ramp on its target at the next sample.
    constexpr float instantStep = 1.0e20f;

    // The crossfade range on its logarithmic scale, worked out once from its ends.
    const float crossfadeLogShortest = (float) std::log ((double) EffectControls::Crossfade::shortestSeconds);
    const float crossfadeLogSpan = (float) std::log ((double) EffectControls::Crossfade::longestSeconds
                                                     / (double) EffectControls::Crossfade::shortestSeconds);

    /** Truncates toward zero; NaN and negatives give 0, so no host value can make a
        delay, index or latency negative or its conversion undefined.
    */
    int32_t toNonNegativeInt (double value) noexcept
    {
        return juce::jmax (0, juce::toSaturatedInt32 (value));
    }

    /** How many of a run of gains are audible. */
    int countAudible (const float* gains, int numSamples) noexcept
    {
        int numAudible = 0;

        for (int i = 0; i < numSamples; ++i)
            numAudible += gains[i] > audibleGain ? 1 : 0;

        return numAudible;
    }

    /** Silences a run of pairs; in mono (left == right) the one channel. */
    void silence (float* left, float* right, int numSamples) noexcept
    {
        std::fill (left, left + numSamples, 0.0f);

        if (right != left)
            std::fill (right, right + numSamples, 0.0f);
    }

    /** A run of one tap in each channel: where it is mixed into and where it is read from. */
    template <size_t numChannels>
    struct TapRun
    {
        std::array<float*, numChannels> mix;
        std::array<const float*, numChannels> source;
    };

    /** Adds a tap's run to the mix of every channel at once, each sample at the amplitude of
        its power gain; where not every gain is audible, only the audible samples. The first
        tap of a mix starts it from +0, as adding to a silent mix does.
    */
    template <size_t numChannels>
    void addRamped (const TapRun<numChannels>& run, const float* gains, int numSamples, bool isAudibleThroughout, bool startsMix) noexcept
    {
        // The gains ramp in power, so opposite linear ramps keep the summed power constant.
        if (isAudibleThroughout)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto amplitude = std::sqrt (gains[i]);

                for (size_t c = 0; c < numChannels; ++c)
                    run.mix[c][i] = (startsMix ? 0.0f : run.mix[c][i]) + amplitude * run.source[c][i];
            }

            return;
        }

        // Worked out everywhere and then chosen, so that the loop needs no branch.
        for (int i = 0; i < numSamples; ++i)
        {
            const auto amplitude = std::sqrt (gains[i]);
            const auto isAudible = gains[i] > audibleGain;

            for (size_t c = 0; c < numChannels; ++c)
            {
                const auto before = startsMix ? 0.0f : run.mix[c][i];
                const auto withSource = before + amplitude * run.source[c][i];
                run.mix[c][i] = isAudible ? withSource : before;
            }
        }
    }

    /** Adds a tap's run to the mix of every channel at one amplitude. The first tap of a mix
        starts it from +0, as summing tap by tap does, so that a lone tap turns -0 into +0 all
        the same.
    */
    template <size_t numChannels>
    void addSteady (const TapRun<numChannels>& run, float amplitude, int numSamples, bool startsMix) noexcept
    {
        if (startsMix && juce::exactlyEqual (amplitude, 1.0f))
        {
            // A settled tap: a gain of exactly one changes no bit of what it multiplies, under
            // any denormal mode, so the multiply is left out.
            for (int i = 0; i < numSamples; ++i)
                for (size_t c = 0; c < numChannels; ++c)
                    run.mix[c][i] = 0.0f + run.source[c][i];
        }
        else if (startsMix)
        {
            for (int i = 0; i < numSamples; ++i)
                for (size_t c = 0; c < numChannels; ++c)
                    run.mix[c][i] = 0.0f + amplitude * run.source[c][i];
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
                for (size_t c = 0; c < numChannels; ++c)
                    run.mix[c][i] += amplitude * run.source[c][i];
        }
    }

    /** Calls add (run, offset, count) for the contiguous pieces of a tap's run of numSamples
        pairs from a ring index on, mixed into left and right: both channels at once in stereo,
        the one channel in mono (left == right). offset counts from the run's first pair.
    */
    template <typename Add>
    void forEachTapRun (const StereoHistory& history, float* left, float* right, int start, int numSamples, Add&& add)
    {
        const auto isStereo = right != left;

        history.forEachSpanFrom (start, numSamples, [&] (int offset, int index, int count)
        {
            if (isStereo)
                add (TapRun<2> { { left + offset, right + offset }, { history.getLeft() + index, history.getRight() + index } },
                     offset, count);
            else
                add (TapRun<1> { { left + offset }, { history.getLeft() + index } }, offset, count);
        });
    }
}

//==============================================================================
void TapEngine::prepare (float processingRate)
{
    history.growTo (StereoHistory::lengthFor (processingRate));

    // A longer history lets the latency reach further.
    beatSource = {};
    settledMix.isKnown = false;
}

void TapEngine::process (float* left, float* right, int numSamples) noexcept
{
    processRun (left, right, numSamples, Output::tapMix, 0);
}

void TapEngine::processBypassed (float* left, float* right, int numSamples, int delay) noexcept
{
    processRun (left, right, numSamples, Output::input, delay);
}

int TapEngine::followPosition (const MusicalPosition& musical,
                               float processingRate,
                               const Controls& controls) noexcept
{
    lastBeatsPerSecond = musical.beatsPerSecond;

    // The tempo seldom changes, and its divisions are the dearest part of following it.
    const BeatSource source { processingRate, musical.beatsPerSecond, musical.numerator };

    if (! source.isSameAs (beatSource))
    {
        beatSource = source;
        samplesPerBeat = (double) processingRate / musical.beatsPerSecond;
        samplesPerGridStep = samplesPerBeat / musical.numerator;
        beatLatency = juce::jmin (toNonNegativeInt (samplesPerBeat), history.getLongestDelay());
    }

    if (! juce::exactlyEqual (controls.crossfade, crossfadeSecondsSource))
    {
        crossfadeSecondsSource = controls.crossfade;
        crossfadeSeconds = crossfadeSecondsFor (controls.crossfade);
    }

    // The position counts grid steps but the lead counts beats, so a switch comes
    // crossfadeSeconds / numerator ahead of its grid step.
    const auto gridPosition = musical.ppqPosition * musical.numerator + (double) crossfadeSeconds * musical.beatsPerSecond;
    const auto gridSteps = std::floor (gridPosition);
    const auto gridPhase = gridPosition - gridSteps;

    // A grid step is crossed where the position is in another one than at the last position
    // (past several in a block longer than a grid step, or back in a loop) and where it has
    // jumped back within one. Either way the new tap takes over once. No count yet (NaN)
    // moves nowhere.
    const auto hasMovedToAnotherStep = gridSteps < previousGridSteps || gridSteps > previousGridSteps;

    if (gridPhase < previousGridPhase || hasMovedToAnotherStep)
        handover = { true, selectedTap (controls.timeOffset, controls.timeOffsetModeCount), processingRate };

    previousGridPhase = gridPhase;
    previousGridSteps = gridSteps;

    return musical.isRecording ? 0 : beatLatency;
}

int TapEngine::beatLatencyAt (float processingRate) const noexcept
{
    return juce::jmin (toNonNegativeInt ((double) processingRate / lastBeatsPerSecond), history.getLongestDelay());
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

std::array<int32_t, TapEngine::numSelectableTaps> TapEngine::delaysFor (int32_t latency, double beat, double gridStep,
                                                                        int32_t longestDelay) noexcept
{
    const auto onTime = (double) latency;

    std::array<int32_t, numSelectableTaps> delays {};

    for (size_t tap = 0; tap < delays.size(); ++tap)
    {
        // Heard after latency compensation at the mode's distance from on time. A distance of
        // no beats or grid steps adds nothing, even where a beat is too long to be a number.
        const auto distance = EffectControls::TimeOffset::modes[tap].distance;
        auto samples = onTime;

        if (distance.beats != 0)
            samples += distance.beats * beat;

        if (distance.gridSteps != 0)
            samples += distance.gridSteps * gridStep;

        // A delay beyond the history would read audio of the wrong age; it stops at the oldest.
        delays[tap] = juce::jmin (toNonNegativeInt (samples), longestDelay);
    }

    return delays;
}

//==============================================================================
void TapEngine::processRun (float* left, float* right, int numSamples, Output output, int inputDelay) noexcept
{
    // The sample that crossed the grid step still plays the taps as they were. A handover
    // that moves no tap changes nothing that sounds, so it is left out and the run stays whole.
    if (handover.isDue && numSamples > 0)
    {
        handover.isDue = false;
        const auto delays = handoverDelays();

        if (handoverMovesTaps (delays))
        {
            processPieces (left, right, 1, output, inputDelay);
            ++left;
            ++right;
            --numSamples;
            handOver (delays);
        }
    }

    processPieces (left, right, numSamples, output, inputDelay);
}

void TapEngine::processPieces (float* left, float* right, int numSamples, Output output, int inputDelay) noexcept
{
    runOnActiveVectorUnit ([&]
    {
        while (numSamples > 0)
        {
            const auto pieceLength = juce::jmin (numSamples, longestPiece (output, inputDelay));

            if (output == Output::tapMix && playsOneTapAsItIs (pieceLength))
            {
                // The settled tap's add to +0, as its mix does.
                history.recordAndPlayBack (left, right, pieceLength, settledMix.delays[0], [] (float sample) { return 0.0f + sample; });
            }
            else
            {
                history.record (left, right, pieceLength);

                if (output == Output::tapMix)
                {
                    mixTaps (left, right, pieceLength);
                }
                else
                {
                    advanceGains (pieceLength);
                    playBack (left, right, pieceLength, inputDelay);
                }
            }

            left += pieceLength;
            right += pieceLength;
            numSamples -= pieceLength;
        }
    });
}

int TapEngine::longestPiece (Output output, int inputDelay) const noexcept
{
    if (output == Output::input)
        return history.longestRunReadableAt (inputDelay);

    if (settledMix.isKnown)
        return settledMix.longestPiece;

    auto longest = history.getLength();

    for (size_t k = 0; k < taps.size(); ++k)
        if (tapDelays[k] >= 0 && isLive (k))
            longest = juce::jmin (longest, history.longestRunReadableAt (tapDelays[k]));

    return longest;
}

//==============================================================================
void TapEngine::mixTaps (float* left, float* right, int numSamples) noexcept
{
    if (! settledMix.isKnown)
    {
        const auto numRamped = mixWhileRamping (left, right, numSamples);

        if (numRamped == numSamples)
            return;

        settle();
        left += numRamped;
        right += numRamped;
        numSamples -= numRamped;
    }

    mixSettled (left, right, numSamples);
}

int TapEngine::mixWhileRamping (float* left, float* right, int numSamples) noexcept
{
    if (! isRamping())
        return 0;

    // Taps that neither sound nor move leave the mix alone and need no advancing.
    std::array<size_t, numTaps> liveTaps {};
    std::array<int, numTaps> firstReads {};
    size_t numLive = 0;

    for (size_t k = 0; k < taps.size(); ++k)
    {
        if (isLive (k))
        {
            liveTaps[numLive] = k;
            firstReads[numLive] = history.startOfRun (tapDelays[k], numSamples);
            ++numLive;
        }
    }

    // Each stretch mixes the taps one after another, in the order a per-sample mix adds them.
    std::array<float, rampStretch> gains;
    auto done = 0;

    do
    {
        const auto stretch = juce::jmin (rampStretch, numSamples - done);
        auto startsMix = true;

        for (size_t j = 0; j < numLive; ++j)
        {
            const auto k = liveTaps[j];
            taps[k].advance (gains.data(), stretch);

            if (tapDelays[k] < 0)
                continue;

            // A ramp is audible throughout a stretch, or not at all, but where it crosses the
            // threshold; only there does each sample need its own check.
            const auto numAudible = countAudible (gains.data(), stretch);

            if (numAudible == 0)
                continue;

            const auto isAudibleThroughout = numAudible == stretch;

            forEachTapRun (history, left + done, right + done, history.wrap ((uint32_t) firstReads[j] + (uint32_t) done), stretch,
                           [&] (const auto& run, int offset, int count)
            {
                addRamped (run, gains.data() + offset, count, isAudibleThroughout, startsMix);
            });

            startsMix = false;
        }

        if (startsMix)
            silence (left + done, right + done, stretch);

        done += stretch;
    }
    while (done < numSamples && isRamping());

    return done;
}

bool TapEngine::isRamping() const noexcept
{
    return std::any_of (taps.begin(), taps.end(), [] (const SmoothedGain& tap) { return ! tap.hasArrived(); });
}

void TapEngine::settle() noexcept
{
    settledMix.numSounding = 0;
    settledMix.longestPiece = history.getLength();

    for (size_t k = 0; k < taps.size(); ++k)
    {
        if (sounds (k))
        {
            const auto j = (size_t) settledMix.numSounding++;
            settledMix.delays[j] = tapDelays[k];
            settledMix.amplitudes[j] = std::sqrt (taps[k].current);
            settledMix.longestPiece = juce::jmin (settledMix.longestPiece, history.longestRunReadableAt (tapDelays[k]));
        }
    }

    settledMix.isKnown = true;
}

bool TapEngine::playsOneTapAsItIs (int numSamples) const noexcept
{
    return settledMix.isKnown
        && settledMix.numSounding == 1
        && juce::exactlyEqual (settledMix.amplitudes[0], 1.0f)
        && settledMix.delays[0] >= numSamples;
}

void TapEngine::mixSettled (float* left, float* right, int numSamples) const noexcept
{
    if (settledMix.numSounding == 0)
    {
        silence (left, right, numSamples);
        return;
    }

    for (size_t j = 0; j < (size_t) settledMix.numSounding; ++j)
    {
        forEachTapRun (history, left, right, history.startOfRun (settledMix.delays[j], numSamples), numSamples,
                       [&] (const auto& run, int, int count)
        {
            addSteady (run, settledMix.amplitudes[j], count, j == 0);
        });
    }
}

void TapEngine::playBack (float* left, float* right, int numSamples, int delay) const noexcept
{
    const auto isStereo = right != left;

    history.forEachSpan (delay, numSamples, [&] (int offset, int index, int count)
    {
        std::memcpy (left + offset, history.getLeft() + index, sizeof (float) * (size_t) count);

        if (isStereo)
            std::memcpy (right + offset, history.getRight() + index, sizeof (float) * (size_t) count);
    });
}

void TapEngine::advanceGains (int numSamples) noexcept
{
    // A ramp that has landed stays put, so it needs no further steps.
    for (auto& tap : taps)
        for (int i = 0; i < numSamples && ! tap.hasArrived(); ++i)
            tap.advance();
}

//==============================================================================
void TapEngine::handOver (const std::array<int32_t, numSelectableTaps>& delays) noexcept
{
    settledMix.isKnown = false;

    for (size_t k = 0; k < taps.size(); ++k)
    {
        taps[k].target = handoverTargetOf (k);
        taps[k].mode = SmoothedGain::linearRamp;
    }

    // Every tap covers its own distance in the same time, so taps caught mid-fade by a
    // second switch still arrive together.
    if (handover.processingRate > 0.0f && crossfadeSeconds > 0.0f)
    {
        const auto fadeSamples = crossfadeSeconds * handover.processingRate;

        for (auto& tap : taps)
            tap.step = std::abs (tap.target - tap.current) / fadeSamples;
    }
    else
    {
        for (auto& tap : taps)
            tap.step = instantStep;
    }

    // The spare taps keep their delays.
    std::copy (delays.begin(), delays.end(), tapDelays.begin());
}

float TapEngine::handoverTargetOf (size_t tap) const noexcept
{
    return (int) tap == handover.tap ? 1.0f : 0.0f;
}

std::array<int32_t, TapEngine::numSelectableTaps> TapEngine::handoverDelays() const noexcept
{
    return delaysFor (beatLatency, samplesPerBeat, samplesPerGridStep, history.getLongestDelay());
}

bool TapEngine::handoverMovesTaps (const std::array<int32_t, numSelectableTaps>& delays) const noexcept
{
    // Settled taps that keep their targets and delays sound the same after a handover.
    if (isRamping())
        return true;

    for (size_t k = 0; k < taps.size(); ++k)
        if (! juce::exactlyEqual (taps[k].target, handoverTargetOf (k)))
            return true;

    return ! std::equal (delays.begin(), delays.end(), tapDelays.begin());
}

bool TapEngine::sounds (size_t tap) const noexcept
{
    return tapDelays[tap] >= 0 && taps[tap].current > audibleGain;
}

bool TapEngine::isLive (size_t tap) const noexcept
{
    return ! taps[tap].hasArrived() || taps[tap].current > audibleGain;
}
