/*
 * Records stereo runs in two rings that share one write index, and tells how long a run may be at
 * a given delay.
 */
#include "StereoHistory.h"

#include <cstring>

StereoHistory::StereoHistory()
    : left ((size_t) length, true),
      right ((size_t) length, true)
{
}

void StereoHistory::record (const float* inputLeft, const float* inputRight, int numSamples) noexcept
{
    // The newest pair sits at the write index, so a delay of 0 reads it.
    writeIndex = wrap ((uint32_t) writeIndex + (uint32_t) numSamples);

    forEachSpan (0, numSamples, [this, inputLeft, inputRight] (int offset, int index, int count)
    {
        std::memcpy (left + index, inputLeft + offset, sizeof (float) * (size_t) count);
        std::memcpy (right + index, inputRight + offset, sizeof (float) * (size_t) count);
    });
}

int StereoHistory::longestRunReadableAt (int delay) noexcept
{
    // With 262144 pairs in the ring, a delay of 24000 allows 238144; a delay of 262144 wraps to 0.
    const auto delayInRing = wrap ((uint32_t) delay);
    return delayInRing == 0 ? length : length - delayInRing;
}
