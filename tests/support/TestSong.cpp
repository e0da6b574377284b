/*
 * Computes the test song's transport state from a fixed table of two tempo and metre sections. An
 * output sample goes through frameAt() to become a timeline frame, and at() turns that frame into
 * a musical position counted from its section's start. changeInside() reads the same table, so the
 * positions and the reported change agree.
 */
#include "TestSong.h"

#include <array>
#include <cmath>

namespace TestSong
{
namespace
{
    struct Section
    {
        int64_t frame;
        double quarters;
        int64_t bar;
        double bpm;
        int numerator;
        int denominator;
    };

    // Two bars of 4/4 at 120 BPM take 8 quarter notes of 24000 samples.
    constexpr std::array<Section, 2> sections { {
        { 0, 0.0, 0, 120.0, 4, 4 },
        { 192000, 8.0, 2, 90.0, 7, 8 },
    } };

    const Section& sectionAt (int64_t frame)
    {
        return frame < sections[1].frame ? sections[0] : sections[1];
    }
}

int64_t frameAt (int64_t sample)
{
    // The locate takes effect at sample 409600 itself: 409599 plays frame 409599, 409600 plays
    // frame 48000.
    return sample < locateAt ? sample : locateTo + sample - locateAt;
}

SongMoment at (int64_t frame)
{
    const auto& section = sectionAt (frame);
    const auto quartersIn = (double) (frame - section.frame) / sampleRate * section.bpm / 60.0;
    const auto metreBeats = quartersIn * section.denominator / 4.0;
    // Frame 320000 lies 4 quarters into the 7/8 section, which is 8 eighths: one whole bar, so bar
    // 3 with barBeat 1.
    const auto bars = std::floor (metreBeats / section.numerator);

    return { frame,
             section.quarters + quartersIn,
             section.bpm,
             section.numerator,
             section.denominator,
             section.bar + (int64_t) bars,
             metreBeats - bars * section.numerator };
}

std::optional<int64_t> changeInside (int64_t firstFrame, int numFrames)
{
    // A change exactly on firstFrame does not count. The block from 191488 to 192511 reports
    // 192000.
    for (const auto& section : sections)
        if (section.frame > firstFrame && section.frame < firstFrame + numFrames)
            return section.frame;

    return {};
}

} // namespace TestSong
