/*
 * Feeds consecutive blocks to a callback and reports what comes out. The callback overwrites its
 * input with its output, so a block is filled, processed and then read back from the same buffer.
 * The click functions give lists of samples to compare with each other, while the other checks
 * give a text that is empty on success. Only the stream keeps state between calls: its time.
 */
#include "HostileRuns.h"

#include "TestSignal.h"

#include <sstream>

namespace HostileRuns
{

bool Heard::operator== (const Heard& other) const
{
    return sample == other.sample && TestSignal::same (left, other.left) && TestSignal::same (right, other.right);
}

void PrintTo (const Heard& heard, std::ostream* out)
{
    *out << "(" << heard.sample << ": " << heard.left << ", " << heard.right << ")";
}

ClickRun playClick (const ProcessBlock& process, int64_t clickAt, int64_t lastSample)
{
    juce::AudioBuffer<float> block (2, blockSize);
    ClickRun run;

    // Whole blocks are played, so the run goes on to the end of the block that holds lastSample:
    // for 512, blocks start at 0 and 512, and samples up to 1023 can be listed.
    for (int64_t start = 0; start <= lastSample; start += blockSize)
    {
        // The block still holds the previous output, which would otherwise go back in as input.
        block.clear();

        if (clickAt >= start && clickAt < start + blockSize)
        {
            block.setSample (0, (int) (clickAt - start), clickLeft);
            block.setSample (1, (int) (clickAt - start), clickRight);
        }

        process (block, start);
        run.isFinite = run.isFinite && TestSignal::isFinite (block);

        for (auto i = 0; i < blockSize; ++i)
        {
            const auto left = block.getSample (0, i);
            const auto right = block.getSample (1, i);

            if (! TestSignal::same (left, 0.0f) || ! TestSignal::same (right, 0.0f))
                run.heard.push_back ({ start + i, left, right });
        }
    }

    return run;
}

std::vector<Heard> clickHeard (int64_t clickAt, int delay)
{
    if (delay == silent)
        return {};

    return { { clickAt + delay, clickLeft, clickRight } };
}

std::string firstWrongSample (const ProcessBlock& process, float input, float heardLeft, float heardRight)
{
    juce::AudioBuffer<float> block (2, blockSize);

    // The bound is 25536, so a run without a mismatch takes 50 blocks, the last starting at 25088.
    for (int64_t start = 0; start < beat + 3 * blockSize; start += blockSize)
    {
        for (auto channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), start == 0 ? input : 0.0f, blockSize);

        process (block, start);

        for (auto i = 0; i < blockSize; ++i)
        {
            // The window of samples 24000 to 24511 straddles two blocks, from index 448 of the one
            // at 23552 to index 447 of the one at 24064.
            const auto isHeard = start + i >= beat && start + i < beat + blockSize;
            const Heard expected { start + i, isHeard ? heardLeft : 0.0f, isHeard ? heardRight : 0.0f };
            const Heard actual { start + i, block.getSample (0, i), block.getSample (1, i) };

            if (! (actual == expected))
            {
                std::ostringstream description;
                PrintTo (actual, &description);
                description << " instead of ";
                PrintTo (expected, &description);
                return description.str();
            }
        }
    }

    return {};
}

std::string SignalStream::play (juce::AudioBuffer<float>& block, int numStreamChannels, int delay)
{
    const auto streamChannels = juce::jmin (numStreamChannels, block.getNumChannels());
    TestSignal::fill (block, streamChannels, time);
    process (block, time);

    std::string mismatch;

    if (delay != silent)
        mismatch = TestSignal::firstMismatch (block, streamChannels, time, delay);
    else if (! TestSignal::isSilent (block, streamChannels))
        mismatch = "not silent from stream time " + std::to_string (time);

    // The time moves on only after the checks, which need that of the block's first sample.
    if (streamChannels > 0)
        time += block.getNumSamples();

    return mismatch;
}

} // namespace HostileRuns
