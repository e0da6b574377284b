#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** What the engine reads from a host position. A field that is absent or unusable takes
    the value of a host that sends none: 120 BPM, a numerator of 4, the song's start.
*/
struct MusicalPosition
{
    static constexpr double defaultBeatsPerSecond = 2.0;

    double numerator;
    double ppqPosition;
    double beatsPerSecond;
    bool isRecording;

    static MusicalPosition from (const juce::AudioPlayHead::PositionInfo& position) noexcept;
};
