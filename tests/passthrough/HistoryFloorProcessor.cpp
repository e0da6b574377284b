#include "YardstickProcessor.h"

#include "InputRange.h"
#include "VectorUnit.h"

#include <cstring>

/** The least an effect that plays a long history back a beat late must do: it holds each
    block to the frame's input range as it writes it into a history of 2^18 pairs, and copies
    the block out again as it was one beat of the host's tempo earlier, in at most two runs
    each way. The block's own work is that of every such effect: denormals off, the host's
    position read once. No taps, gains or crossfades. Its loops run on the vector unit that
    the product's do.
*/
class HistoryFloorProcessor final : public YardstickProcessor
{
public:
    HistoryFloorProcessor()
        : YardstickProcessor ("Kelvaro History Floor"),
          left ((size_t) historyLength, true),
          right ((size_t) historyLength, true)
    {
    }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        const juce::ScopedNoDenormals noDenormals;

        if (buffer.getNumChannels() == 0)
            return;

        const auto delay = beatInSamples();
        auto* inLeft = buffer.getWritePointer (0);
        auto* inRight = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : inLeft;

        // A block longer than the history less a beat would overwrite what it still has to read.
        for (int done = 0, numSamples = buffer.getNumSamples(); done < numSamples;)
        {
            const auto pieceLength = juce::jmin (numSamples - done, historyLength - delay);
            processPiece (inLeft + done, inRight + done, pieceLength, delay);
            done += pieceLength;
        }
    }

    using AudioProcessor::processBlock;

private:
    static constexpr int historyLength = 1 << 18;
    static constexpr uint32_t historyMask = (uint32_t) historyLength - 1;
    static constexpr double defaultBeatsPerMinute = 120.0;

    int beatInSamples() const
    {
        auto beatsPerMinute = defaultBeatsPerMinute;

        if (auto* host = getPlayHead())
            if (const auto position = host->getPosition())
                if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 0.0)
                    beatsPerMinute = *bpm;

        const auto samples = getSampleRate() * 60.0 / beatsPerMinute;
        return samples < (double) historyLength ? juce::jmax (0, (int) samples) : historyLength - 1;
    }

    /** Calls copy (offset, historyIndex, count) for the one or two runs of the history that
        numSamples pairs from an index on take up.
    */
    template <typename Copy>
    static void forEachRun (uint32_t start, int numSamples, Copy&& copy)
    {
        const auto index = (int) (start & historyMask);
        const auto first = juce::jmin (numSamples, historyLength - index);
        copy (0, index, first);

        if (first < numSamples)
            copy (first, 0, numSamples - first);
    }

    void processPiece (float* inLeft, float* inRight, int numSamples, int delay) noexcept
    {
        const auto isStereo = inRight != inLeft;

        runOnActiveVectorUnit ([&]
        {
            forEachRun (writeIndex, numSamples, [&] (int offset, int index, int count)
            {
                juce::InputRange::copyClamped (left + index, (isStereo ? right : left) + index,
                                               inLeft + offset, inRight + offset, count);
            });

            forEachRun (writeIndex - (uint32_t) delay, numSamples, [&] (int offset, int index, int count)
            {
                std::memcpy (inLeft + offset, left + index, sizeof (float) * (size_t) count);

                if (isStereo)
                    std::memcpy (inRight + offset, right + index, sizeof (float) * (size_t) count);
            });
        });

        writeIndex += (uint32_t) numSamples;
    }

    juce::HeapBlock<float> left, right;
    uint32_t writeIndex = 0;
};

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HistoryFloorProcessor();
}
