#pragma once

#include "MusicalTime.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Audio files drawn one above the other on a musical time axis: bar, beat and grid
    lines across all of them, the beats labelled bar.beat along the top. A beat is a
    quarter note, as hosts count tempo; a grid step is a beat divided by the
    time-signature numerator, the grid on which the effect switches.
*/
class TimelinePlot
{
public:
    TimelinePlot (const Transport& transport, const juce::String& title);

    /** Reads the whole file as one more row, below the others. */
    void addTrack (const juce::String& label, juce::AudioFormatReader& reader);

    juce::Image draw (int width, int height) const;

private:
    struct Track
    {
        juce::String label;
        juce::AudioBuffer<float> audio;
        double sampleRate;
    };

    struct Area
    {
        juce::Rectangle<float> tracks;
        double seconds;
    };

    float xOf (const Area& area, double seconds) const;
    void drawMusicalLines (juce::Graphics& g, const Area& area) const;
    void drawTrack (juce::Graphics& g, const Area& area, const Track& track, juce::Rectangle<float> row, bool isFirst) const;
    void drawLegend (juce::Graphics& g, juce::Rectangle<float> bounds) const;

    Transport transport;
    juce::String title;
    std::vector<Track> tracks;
};
