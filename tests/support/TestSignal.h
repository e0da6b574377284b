#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <string>

/** A continuous signal that a stream of blocks carries through the effect, so that
    whatever a block does to the stream shows in the blocks that follow it.
*/
namespace TestSignal
{
    /** The signal at stream time t: a sine, silent before time 0. */
    float at (int64_t t);

    /** Fills the first numChannels channels with the signal from stream time start. */
    void fill (juce::AudioBuffer<float>& block, int numChannels, int64_t start);

    /** Describes the first sample of the first numChannels channels that is not the
        signal from stream time start delayed by delay samples; empty when all match.
    */
    std::string firstMismatch (const juce::AudioBuffer<float>& block, int numChannels, int64_t start, int delay);

    /** Whether two samples are the same value, NaN matching NaN. */
    bool same (float a, float b);

    /** Whether every sample of the block is a finite number. */
    bool isFinite (const juce::AudioBuffer<float>& block);

    /** Whether every sample of the first numChannels channels is exactly 0. */
    bool isSilent (const juce::AudioBuffer<float>& block, int numChannels);
}
