/*
 * Takes latency off a stream of blocks with two counters: samples still to be dropped, and samples
 * still to be written twice. setLatency() adjusts the counters and write() works them off block by
 * block, dropping first, then repeating, then passing the rest through.
 */
#include "CompensatedOutput.h"

#include "AudioFiles.h"

#include <algorithm>

CompensatedOutput::CompensatedOutput (WavFileOutput& outputToWrite, int numChannels, int initialLatency)
    : output (outputToWrite), latency (initialLatency), samplesToLeaveOut (initialLatency), toPlayAgain (numChannels, 0)
{
}

void CompensatedOutput::setLatency (int newLatency)
{
    const auto longer = (juce::int64) newLatency - latency;
    latency = newLatency;

    if (longer > 0)
    {
        // A longer latency first plays again less of what is still to be played twice.
        const auto fromRepeat = std::min (longer, (juce::int64) (toPlayAgainLength - toPlayAgainHeld));
        // Only the part not yet held can be cancelled, because held samples have already been
        // written once.
        toPlayAgainLength -= (int) fromRepeat;
        samplesToLeaveOut += longer - fromRepeat;
        return;
    }

    // A shorter one first leaves out less of what is still to be left out.
    const auto fromLeftOut = std::min (-longer, samplesToLeaveOut);
    // Going from 100 to 60 before any output lowers the samples to drop from 100 to 60 and repeats
    // nothing.
    samplesToLeaveOut -= fromLeftOut;
    toPlayAgainLength += (int) (-longer - fromLeftOut);
    // Keeps the samples already held, which a change in the middle of a repeat still needs.
    toPlayAgain.setSize (toPlayAgain.getNumChannels(), toPlayAgainLength, true);
}

juce::int64 CompensatedOutput::getSamplesToComeFor (juce::int64 outputLength) const noexcept
{
    return outputLength - written + samplesToLeaveOut;
}

void CompensatedOutput::writeUpTo (const juce::AudioBuffer<float>& audio, int start, int numSamples, juce::int64 outputLength)
{
    const auto toWrite = (int) juce::jlimit ((juce::int64) 0, (juce::int64) numSamples, outputLength - written);
    output.write (audio, start, toWrite);
    written += toWrite;
}

void CompensatedOutput::write (const juce::AudioBuffer<float>& block, juce::int64 outputLength)
{
    const auto numSamples = block.getNumSamples();
    auto next = (int) std::min ((juce::int64) numSamples, samplesToLeaveOut);
    samplesToLeaveOut -= next;

    if (toPlayAgainLength > 0)
    {
        // With 50 samples to repeat and blocks of 30, the first block is written and held whole.
        // The second gives 20 more, then all 50 play again, then its last 10 follow.
        const auto held = std::min (numSamples - next, toPlayAgainLength - toPlayAgainHeld);

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            toPlayAgain.copyFrom (channel, toPlayAgainHeld, block, channel, next, held);

        writeUpTo (block, next, held, outputLength);
        next += held;
        toPlayAgainHeld += held;

        if (toPlayAgainHeld < toPlayAgainLength)
            return;

        writeUpTo (toPlayAgain, 0, toPlayAgainLength, outputLength);
        toPlayAgainLength = toPlayAgainHeld = 0;
    }

    writeUpTo (block, next, numSamples - next, outputLength);
}
