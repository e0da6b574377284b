#include "StereoHistory.h"

#include <cstring>

namespace
{
    // The highest rate that the shortest history serves; each doubling of it doubles the length.
    constexpr double highestRateForShortestLength = 48000.0;

    /** A ring's pairs in a longer ring, each as far behind the write index as before. The
        newest, up to the write index, keep their places; the older ones after it move to
        the end, where reading back round the ring still finds them. The rest is silence.
    */
    juce::HeapBlock<float> lengthened (const float* ring, int length, int writeIndex, int newLength)
    {
        juce::HeapBlock<float> longer ((size_t) newLength, true);
        const auto numNewest = writeIndex + 1;
        const auto numOlder = length - numNewest;

        std::memcpy (longer.get(), ring, sizeof (float) * (size_t) numNewest);
        std::memcpy (longer + (newLength - numOlder), ring + numNewest, sizeof (float) * (size_t) numOlder);
        return longer;
    }
}

StereoHistory::StereoHistory()
    : left ((size_t) shortestLength, true),
      right ((size_t) shortestLength, true)
{
}

int StereoHistory::lengthFor (double processingRate) noexcept
{
    auto newLength = shortestLength;

    for (auto rate = highestRateForShortestLength; rate < processingRate && newLength < longestLength; rate *= 2.0)
        newLength *= 2;

    return newLength;
}

void StereoHistory::growTo (int newLength)
{
    if (newLength <= length)
        return;

    left = lengthened (left, length, writeIndex, newLength);
    right = lengthened (right, length, writeIndex, newLength);
    length = newLength;
    mask = (uint32_t) newLength - 1;
}
