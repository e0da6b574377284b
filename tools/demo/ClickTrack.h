#pragma once

#include "MusicalTime.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** A click track to hear and see musical time by: a short tone burst on every beat
    (quarter note) of the given bars, higher and louder on the first beat of each bar.
    It runs from the transport's start to one beat past the last bar, so that audio
    moved a beat late still fits.
*/
juce::AudioBuffer<float> makeClickTrack (const Transport& transport, int numBars, double sampleRate);
