#include "SmoothedGain.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
    /** The power of two at or below a positive normal float: its exponent bits alone. */
    float powerOfTwoAtOrBelow (float value) noexcept
    {
        uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        bits &= 0x7f800000u;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }
}

void SmoothedGain::advance (float* gainOfEachSample, int numSamples) noexcept
{
    auto gain = *this;

    for (int i = 0; i < numSamples;)
    {
        if (gain.mode != glide && gain.hasArrived())
        {
            std::fill (gainOfEachSample + i, gainOfEachSample + numSamples, gain.current);
            break;
        }

        const auto previous = gain.current;
        gain.advance();
        gainOfEachSample[i++] = gain.current;

        if (gain.mode != glide && i < numSamples)
            i += gain.continueLinearRamp (previous, gainOfEachSample + i, numSamples - i);
    }

    *this = gain;
}

int SmoothedGain::continueLinearRamp (float previous, float* gainOfEachSample, int maxSamples) noexcept
{
    const auto rising = current < target;

    if (! rising && ! (current > target))
        return 0;

    // A step too small to move the gain leaves it where it is for good.
    const auto next = rising ? current + step : current - step;

    if (! (next < current) && ! (next > current))
    {
        std::fill (gainOfEachSample, gainOfEachSample + maxSamples, current);
        return maxSamples;
    }

    // Between two powers of two floats are evenly spaced, so once a step has been rounded
    // to that spacing every later step inside it is rounded alike (a tie leaves an even
    // gain, and even gains tie alike), and the k-th gain on is current ± k × increment,
    // exactly. Gains near zero or near a power of two go on step by step.
    if (! (current >= std::numeric_limits<float>::min()))
        return 0;

    const auto bottom = powerOfTwoAtOrBelow (current);
    const auto spacing = bottom * std::numeric_limits<float>::epsilon();

    // The step that led here must have been rounded to this spacing too.
    if (! (previous >= bottom))
        return 0;

    // Rounding up onto the next power of two agrees with rounding to this spacing, but
    // below this one steps round finer, so a falling gain stops a float short of it.
    const auto increment = rising ? next - current : current - next;
    const auto room = rising ? std::min (target, 2.0f * bottom) - current
                             : current - std::max (target, bottom + spacing);

    if (! (increment > 0.0f && increment <= room))
        return 0;

    // Both are whole numbers of spacings below 2^24.
    const auto stepsWithinRoom = (int) (room / spacing) / (int) (increment / spacing);
    const auto numSteps = std::min (maxSamples, stepsWithinRoom);
    const auto signedIncrement = rising ? increment : -increment;
    const auto start = current;

    for (int k = 0; k < numSteps; ++k)
        gainOfEachSample[k] = start + (float) (k + 1) * signedIncrement;

    current = start + (float) numSteps * signedIncrement;
    return numSteps;
}
