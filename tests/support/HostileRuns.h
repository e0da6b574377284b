#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

/** Runs of blocks that show what a hostile block or transport did, whether the effect is
    driven directly or through a plug-in host. Blocks are 512 samples unless given.
*/
namespace HostileRuns
{
    constexpr int blockSize = 512;

    // At 48 kHz and 120 BPM.
    constexpr int beat = 24000;

    /** A delay that stands for output that stays silent. */
    constexpr int silent = -1;

    /** Processes a block in place; start is the block's first sample in the run. */
    using ProcessBlock = std::function<void (juce::AudioBuffer<float>& block, int64_t start)>;

    //==============================================================================
    struct Heard
    {
        int64_t sample;
        float left;
        float right;

        bool operator== (const Heard& other) const;
    };

    void PrintTo (const Heard& heard, std::ostream* out);

    struct ClickRun
    {
        std::vector<Heard> heard;
        bool isFinite = true;
    };

    constexpr float clickLeft = 1.0f;
    constexpr float clickRight = -0.5f;

    /** Silent stereo blocks up to and including sample lastSample, with one click at
        sample clickAt; lists every output sample that is not silent.
    */
    ClickRun playClick (const ProcessBlock& process, int64_t clickAt, int64_t lastSample);

    /** What playClick hears of a click that comes out delay samples late, or never (`silent`). */
    std::vector<Heard> clickHeard (int64_t clickAt, int delay);

    //==============================================================================
    /** A stereo block full of the value, then silence for a beat and three blocks more.
        Describes the first output sample that is not silence, or the heard values from one
        beat after the block on; empty when everything matches.
    */
    std::string firstWrongSample (const ProcessBlock& process, float input, float heardLeft, float heardRight);

    //==============================================================================
    /** Carries the test signal through blocks of any size, one after another. */
    class SignalStream
    {
    public:
        explicit SignalStream (ProcessBlock processToUse) : process (std::move (processToUse)) {}

        /** Fills the block's first numStreamChannels channels with the signal from where the
            stream stands, processes it, and describes where those channels are not the signal
            delayed by the given samples (or not silent, for `silent`); empty when they are.
            A block without stream channels carries nothing, so the stream stands still.
        */
        std::string play (juce::AudioBuffer<float>& block, int numStreamChannels, int delay);

        int64_t getTime() const noexcept { return time; }

    private:
        ProcessBlock process;
        int64_t time = 0;
    };
}
