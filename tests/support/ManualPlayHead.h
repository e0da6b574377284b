#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A play head whose position the test sets; it reports no position until one is set. */
class ManualPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    /** A playing transport at the given tempo, time-signature numerator and PPQ position. */
    static PositionInfo makeMusicalPosition (double bpm, int numerator, double ppqPosition)
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { numerator, 4 });
        info.setPpqPosition (ppqPosition);
        info.setIsPlaying (true);
        return info;
    }

    void setMusicalPosition (double bpm, int numerator, double ppqPosition)
    {
        position = makeMusicalPosition (bpm, numerator, ppqPosition);
    }

    /** Moves a set position on by a number of samples at the given sample rate. */
    void advance (int numSamples, double sampleRate)
    {
        if (! position.hasValue())
            return;

        const auto bpm = position->getBpm().orFallback (120.0);
        const auto ppq = position->getPpqPosition().orFallback (0.0);
        position->setPpqPosition (ppq + numSamples * bpm / (60.0 * sampleRate));
        position->setTimeInSamples (position->getTimeInSamples().orFallback (0) + numSamples);
    }

    juce::Optional<PositionInfo> position;
};
