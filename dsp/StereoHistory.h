#pragma once

#include "InputRange.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>

/** The last input pairs, in two rings (one per channel) that a run at a time is written to
    and read back from at fixed delays. The rings hold as many seconds at every processing
    rate: 2^18 pairs up to 48 kHz, twice as many up to 96 kHz and so on. They are allocated
    up front and grow only when prepared for a higher rate, never while processing.
*/
class StereoHistory
{
public:
    static constexpr int shortestLength = 1 << 18;

    // Rates beyond 768 kHz get no longer history: the delays stop at the oldest pair instead.
    static constexpr int longestLength = 1 << 22;

    StereoHistory();

    /** The ring length for a processing rate: a power of two, shortestLength up to 48 kHz. */
    static int lengthFor (double processingRate) noexcept;

    /** Lengthens the rings to at least newLength pairs, keeping every pair recorded so far at
        its age; older ones read as silence. Allocates, so never on the audio thread.
    */
    void growTo (int newLength);

    /** Appends a run of pairs as the host sent them, held to the frame's InputRange. In mono
        (left == right) both rings keep the one channel. Inline, so that the engine's widest
        loops take it in.
    */
    void record (const float* inputLeft, const float* inputRight, int numSamples) noexcept
    {
        // The newest pair sits at the write index, so a delay of 0 reads it.
        writeIndex = wrap ((uint32_t) writeIndex + (uint32_t) numSamples);

        forEachSpan (0, numSamples, [this, inputLeft, inputRight] (int offset, int index, int count)
        {
            juce::InputRange::copyClamped (left + index, right + index, inputLeft + offset, inputRight + offset, count);
        });
    }

    /** Records a run of pairs as record() does and, in the same pass, replaces each with
        played (the pair as heard `delay` samples late), which saves reading the run in again
        while it is still in the cache. The delay must be at least numSamples, so that nothing
        the run records is played back in it. In mono (left == right) the one channel plays
        the left ring.
    */
    template <typename Played>
    void recordAndPlayBack (float* inputLeft, float* inputRight, int numSamples, int delay, Played&& played) noexcept
    {
        jassert (delay >= numSamples);

        const auto isStereo = inputRight != inputLeft;
        const auto firstWritten = wrap ((uint32_t) writeIndex + 1u);
        const auto firstRead = wrap ((uint32_t) firstWritten - (uint32_t) delay);
        writeIndex = wrap ((uint32_t) writeIndex + (uint32_t) numSamples);

        for (int done = 0; done < numSamples;)
        {
            const auto write = wrap ((uint32_t) (firstWritten + done));
            const auto read = wrap ((uint32_t) (firstRead + done));
            const auto count = juce::jmin (numSamples - done, length - write, length - read);

            recordAndPlayBack (inputLeft + done, left + write, left + read, count, juce::InputRange::leftFloor, played);

            // In mono the right ring keeps the one channel, held to the left's limits.
            if (isStereo)
                recordAndPlayBack (inputRight + done, right + write, right + read, count, juce::InputRange::rightFloor, played);
            else
                std::copy (left + write, left + write + count, right + write);

            done += count;
        }
    }

    /** The longest delay that reads a pair recorded within the history: its oldest one. */
    int getLongestDelay() const noexcept    { return length - 1; }

    /** Ring index of the first of the last numSamples pairs, as heard `delay` samples late;
        the later pairs of the run follow it round the ring.
    */
    int startOfRun (int delay, int numSamples) const noexcept
    {
        return wrap ((uint32_t) writeIndex - (uint32_t) delay - (uint32_t) (numSamples - 1));
    }

    int wrap (uint32_t index) const noexcept    { return (int) (index & mask); }

    /** The longest run that can be recorded in one go and then read back at this delay: a
        longer one would overwrite pairs that its first samples still have to read.
    */
    int longestRunReadableAt (int delay) const noexcept
    {
        const auto delayInRing = wrap ((uint32_t) delay);
        return delayInRing == 0 ? length : length - delayInRing;
    }

    /** Calls span (offset, ringIndex, count) for the contiguous pieces of the ring that hold
        the last numSamples pairs as heard `delay` samples late; offset counts from the run's
        first pair.
    */
    template <typename Span>
    void forEachSpan (int delay, int numSamples, Span&& span) const
    {
        forEachSpanFrom (startOfRun (delay, numSamples), numSamples, span);
    }

    /** Calls span (offset, ringIndex, count) for the contiguous pieces of numSamples pairs
        from the given ring index on.
    */
    template <typename Span>
    void forEachSpanFrom (int start, int numSamples, Span&& span) const
    {
        const auto first = juce::jmin (numSamples, length - start);
        span (0, start, first);

        if (first < numSamples)
            span (first, 0, numSamples - first);
    }

    const float* getLeft() const noexcept   { return left.get(); }
    const float* getRight() const noexcept  { return right.get(); }
    int getWriteIndex() const noexcept      { return writeIndex; }
    int getLength() const noexcept          { return length; }

private:
    /** One channel of recordAndPlayBack, on a run that is contiguous in the ring. */
    template <typename Played>
    static void recordAndPlayBack (float* __restrict block, float* __restrict recorded, const float* __restrict heard,
                                   int numSamples, float floor, Played&& played) noexcept
    {
        // As InputRange::copyClamped does, the run goes in as it is, and is held to the limits
        // afterwards only where some of it reached them.
        int anyReachesLimit = 0;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto sample = block[i];
            block[i] = played (heard[i]);
            recorded[i] = sample;
            anyReachesLimit |= juce::InputRange::reachesLimit (sample, floor);
        }

        if (anyReachesLimit != 0)
            juce::InputRange::clampInPlace (recorded, numSamples, floor);
    }

    juce::HeapBlock<float> left, right;
    int32_t length = shortestLength;
    uint32_t mask = (uint32_t) shortestLength - 1;
    int32_t writeIndex = 0;

    JUCE_DECLARE_NON_COPYABLE (StereoHistory)
};
