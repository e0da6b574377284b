/*
 * Translates between samples of the render, counted from its start, and quarter notes of the song,
 * with seconds in the tempo map as the step between. getPosition() derives tempo, metre, bar and
 * time from the one stored sample position, so they agree with each other; that position must be
 * moved before the plug-in asks.
 */
#include "RenderPlayHead.h"

#include <cmath>

RenderPlayHead::RenderPlayHead (const Transport& transportToPlay, const MetreMap& metreToPlay, double rate, bool isRecording)
    : transport (transportToPlay), metre (metreToPlay), sampleRate (rate), recording (isRecording)
{
}

double RenderPlayHead::getPpqAt (juce::int64 samplesFromStart) const noexcept
{
    // At 120 BPM and 48000 Hz, sample 24000 is half a second in, so a start at quarter note 4
    // gives 5.
    return transport.tempo.getPpqAfter (transport.startPpq, (double) samplesFromStart / sampleRate);
}

juce::int64 RenderPlayHead::getSampleAt (double ppq) const noexcept
{
    // Positions meant to fall on a sample must not slip to the next through rounding.
    constexpr double roundingAllowance = 1.0e-6;
    const auto samples = transport.tempo.getSecondsBetween (transport.startPpq, ppq) * sampleRate;
    // Without the allowance, a computed 24000.0000001 would round up to sample 24001.
    return (juce::int64) std::ceil (samples - roundingAllowance);
}

double RenderPlayHead::getSamplesPerBeatAt (juce::int64 samplesFromStart) const noexcept
{
    constexpr double secondsPerMinute = 60.0;
    return sampleRate * secondsPerMinute / transport.tempo.getBpmAt (getPpqAt (samplesFromStart));
}

int RenderPlayHead::getNumeratorAt (juce::int64 samplesFromStart) const noexcept
{
    return metre.getSignatureAt (getPpqAt (samplesFromStart)).numerator;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> RenderPlayHead::getPosition() const
{
    const auto ppq = getPpqAt (samplePosition);
    const auto signature = metre.getSignatureAt (ppq);
    // Counted from quarter note 0, not from the render's start, so a render that starts later in
    // the song reports the song's time.
    const auto secondsFromSongStart = transport.tempo.getSecondsBetween (0.0, ppq);

    PositionInfo position;
    position.setBpm (transport.tempo.getBpmAt (ppq));
    position.setTimeSignature (TimeSignature { signature.numerator, signature.denominator });
    position.setPpqPosition (ppq);
    position.setPpqPositionOfLastBarStart (metre.getLastBarStartAt (ppq));
    position.setTimeInSeconds (secondsFromSongStart);
    position.setTimeInSamples ((juce::int64) std::llround (secondsFromSongStart * sampleRate));
    position.setIsPlaying (playing);
    position.setIsRecording (recording);
    return position;
}
