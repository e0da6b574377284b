#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

/** A host transport that a test steers field by field, down to leaving fields out;
    each processed block moves it on while it plays.
*/
class SteeredPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo position;
        position.setIsPlaying (isPlaying);
        position.setIsRecording (isRecording);
        position.setTimeInSamples (timeInSamples);

        if (hasTempo)
            position.setBpm (bpm);

        if (hasTimeSignature)
            position.setTimeSignature (TimeSignature { numerator, denominator });

        if (hasPpq)
        {
            const auto quarterNotesPerBar = numerator * 4.0 / denominator;
            position.setPpqPosition (ppqPosition);
            position.setPpqPositionOfLastBarStart (std::floor (ppqPosition / quarterNotesPerBar) * quarterNotesPerBar);
        }

        return position;
    }

    /** Moves the position on by one block, if the transport is playing. */
    void advance (int numSamples, double sampleRate)
    {
        if (! isPlaying)
            return;

        timeInSamples += numSamples;
        ppqPosition += numSamples / sampleRate * bpm / 60.0;
    }

    double bpm = 120.0;
    int numerator = 4;
    int denominator = 4;
    double ppqPosition = 0.0;
    bool isPlaying = true;
    bool isRecording = false;

    bool hasPosition = true;
    bool hasTempo = true;
    bool hasTimeSignature = true;
    bool hasPpq = true;

private:
    juce::int64 timeInSamples = 0;
};
