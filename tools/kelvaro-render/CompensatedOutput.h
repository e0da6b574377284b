#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class WavFileOutput;

/** Writes what an effect puts out with its latency taken off, as a DAW's delay compensation
    does, so that the output lines up with the input. When the latency changes, the output
    runs on without a gap: for a longer latency it leaves out the difference of what the
    effect puts out next, for a shorter one it plays that much of it twice, first where the
    old latency puts it and then where the new one does.
*/
class CompensatedOutput
{
public:
    CompensatedOutput (WavFileOutput& output, int numChannels, int latency);

    /** Compensates another latency from the next block written on. */
    void setLatency (int newLatency);

    int getLatency() const noexcept                 { return latency; }

    /** How many more samples the effect must put out until the output holds this many. */
    juce::int64 getSamplesToComeFor (juce::int64 outputLength) const noexcept;

    /** Writes a block of the effect's output, no further than the output's length. */
    void write (const juce::AudioBuffer<float>& block, juce::int64 outputLength);

    juce::int64 getNumWritten() const noexcept      { return written; }

private:
    void writeUpTo (const juce::AudioBuffer<float>& audio, int start, int numSamples, juce::int64 outputLength);

    WavFileOutput& output;
    int latency;
    juce::int64 samplesToLeaveOut;
    juce::AudioBuffer<float> toPlayAgain;   // of what the effect puts out next
    int toPlayAgainLength = 0;
    int toPlayAgainHeld = 0;
    juce::int64 written = 0;
};
