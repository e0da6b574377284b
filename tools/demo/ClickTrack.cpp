/*
 * Adds a decaying sine burst for each beat to a mono buffer whose first sample stands at the
 * transport's start position. Beats are quarter notes counted from 0; the transport's tempo turns
 * each into seconds, and the sample rate turns those into an index. addClick mixes into the track,
 * so overlapping bursts would sum.
 */
#include "ClickTrack.h"

#include <cmath>

namespace
{
    struct Click
    {
        double frequency;
        float level;
    };

    constexpr Click accentedClick { 2000.0, 0.9f };
    constexpr Click plainClick { 1000.0, 0.5f };
    constexpr double clickSeconds = 0.008;
    constexpr double decaySeconds = 0.0015;

    void addClick (juce::AudioBuffer<float>& track, juce::int64 startSample, const Click& click, double sampleRate)
    {
        const auto length = (int) (clickSeconds * sampleRate);

        for (int i = 0; i < length; ++i)
        {
            const auto sample = startSample + i;

            // A start after quarter note 0 gives the beats before it negative indices. The test is
            // per sample, so a burst that straddles the start keeps its tail.
            if (sample < 0 || sample >= track.getNumSamples())
                continue;

            const auto seconds = i / sampleRate;
            const auto envelope = std::exp (-seconds / decaySeconds);
            const auto value = click.level * envelope * std::sin (juce::MathConstants<double>::twoPi * click.frequency * seconds);
            track.addSample (0, (int) sample, (float) value);
        }
    }
}

juce::AudioBuffer<float> makeClickTrack (const Transport& transport, int numBars, double sampleRate)
{
    const auto quarterNotesPerBar = transport.timeSignature.getQuarterNotesPerBar();
    const auto lastBeat = (int) std::ceil (numBars * quarterNotesPerBar);
    const auto sampleAt = [&] (double ppq)
    {
        return (juce::int64) std::llround (transport.tempo.getSecondsBetween (transport.startPpq, ppq) * sampleRate);
    };

    // The floor of 0 gives an empty track when the transport starts beyond the end.
    juce::AudioBuffer<float> track (1, (int) juce::jmax ((juce::int64) 0, sampleAt (lastBeat + 1.0)));
    track.clear();

    for (int beat = 0; beat < lastBeat; ++beat)
    {
        const auto startsBar = juce::exactlyEqual (std::fmod ((double) beat, quarterNotesPerBar), 0.0);
        addClick (track, sampleAt (beat), startsBar ? accentedClick : plainClick, sampleRate);
    }

    return track;
}
