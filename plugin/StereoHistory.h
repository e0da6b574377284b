#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** The last 2^18 input pairs, in two rings (one per channel) that a run at a time is
    written to and read back from at fixed delays. Allocated once, up front.
*/
class StereoHistory
{
public:
    static constexpr int length = 1 << 18;

    StereoHistory();

    /** Appends a run of pairs. In mono (left == right) both rings keep the one channel. */
    void record (const float* left, const float* right, int numSamples) noexcept;

    /** Ring index of the first of the last numSamples pairs, as heard `delay` samples late;
        the later pairs of the run follow it round the ring.
    */
    int startOfRun (int delay, int numSamples) const noexcept
    {
        return wrap ((uint32_t) writeIndex - (uint32_t) delay - (uint32_t) (numSamples - 1));
    }

    static int wrap (uint32_t index) noexcept    { return (int) (index & mask); }

    /** The longest run that can be recorded in one go and then read back at this delay: a
        longer one would overwrite pairs that its first samples still have to read.
    */
    static int longestRunReadableAt (int delay) noexcept;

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
    static void forEachSpanFrom (int start, int numSamples, Span&& span)
    {
        const auto first = juce::jmin (numSamples, length - start);
        span (0, start, first);

        if (first < numSamples)
            span (first, 0, numSamples - first);
    }

    const float* getLeft() const noexcept   { return left.get(); }
    const float* getRight() const noexcept  { return right.get(); }
    int getWriteIndex() const noexcept      { return writeIndex; }

private:
    static constexpr uint32_t mask = (uint32_t) length - 1;

    juce::HeapBlock<float> left, right;
    int32_t writeIndex = 0;

    JUCE_DECLARE_NON_COPYABLE (StereoHistory)
};
