#pragma once

#include <cstdint>
#include <optional>

/** Where the transport stands at one frame of the song, as a host's tempo map tells it. */
struct SongMoment
{
    int64_t frame;
    double quarters;   // since the song's start
    double bpm;        // quarter notes a minute
    int numerator;
    int denominator;
    int64_t bar;       // from 0, every bar since the song's start
    double barBeat;    // beats of the metre since the bar's start
};

/** The song that the host-style tests play at 48 kHz: two bars of 4/4 at 120 BPM, then 7/8
    at 90 BPM. The transport plays it from the start, locates back to the first bar's third
    beat at the start of a block, and plays on through the change once more.
*/
namespace TestSong
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 1024;          // the Dummy backend's, so the change falls inside a block
    constexpr int64_t locateAt = 400 * blockSize;
    constexpr int64_t locateTo = 48000;      // a half note into the song
    constexpr int64_t length = 640 * blockSize;

    /** The timeline frame that the transport plays at an output sample. */
    int64_t frameAt (int64_t sample);

    SongMoment at (int64_t frame);

    /** The frame of a change of tempo and metre after the first frame of the run of frames
        and inside it, if there is one.
    */
    std::optional<int64_t> changeInside (int64_t firstFrame, int numFrames);
}
