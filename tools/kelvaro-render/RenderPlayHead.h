#pragma once

#include "MetreMap.h"
#include "MusicalTime.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** The render's transport as the plug-in sees it: a song that plays from its start
    position through the tempo map. Like a DAW's, it reports one position per block,
    the position of the block's first sample.
*/
class RenderPlayHead final : public juce::AudioPlayHead
{
public:
    RenderPlayHead (const Transport& transport, const MetreMap& metre, double sampleRate, bool isRecording);

    juce::Optional<PositionInfo> getPosition() const override;

    /** Moves the transport to a sample of the render, counted from its start. */
    void setSamplePosition (juce::int64 samplesFromStart) noexcept  { samplePosition = samplesFromStart; }

    void setPlaying (bool shouldPlay) noexcept                       { playing = shouldPlay; }

    /** The first sample of the render at or after a song position. */
    juce::int64 getSampleAt (double ppq) const noexcept;

    /** One beat of the tempo at a sample of the render, in samples. */
    double getSamplesPerBeatAt (juce::int64 samplesFromStart) const noexcept;

    /** The time-signature numerator at a sample of the render. */
    int getNumeratorAt (juce::int64 samplesFromStart) const noexcept;

    /** The song position of a sample of the render, in quarter notes. */
    double getPpqAt (juce::int64 samplesFromStart) const noexcept;

private:
    const Transport transport;
    const MetreMap metre;
    const double sampleRate;
    const bool recording;

    juce::int64 samplePosition = 0;
    bool playing = false;
};
