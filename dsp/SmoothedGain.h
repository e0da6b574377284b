#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

/** The gain ramp of one tap: a power gain that moves towards its target, either
    linearly by a fixed step per sample or as a damped second-order glide.

    The block form of advance() gives exactly the gains that advancing sample by sample
    would, bit for bit: the tests hold the effect to a reference that steps one sample at a
    time, so the block form may only skip work where float rounding provably agrees.
*/
struct SmoothedGain
{
    // Any mode other than glide ramps linearly; a new record starts at 0.
    static constexpr int32_t linearRamp = 1;  // what every switch of the effect sets

    // The record type's second-order alternative, which the effect itself never selects.
    static constexpr int32_t glide = 3;

    // A linear ramp's step until a switch works one out from the crossfade.
    static constexpr float initialStep = 0.00003f;

    /** Moves the gain one sample towards its target. */
    void advance() noexcept
    {
        if (mode == glide)
        {
            const auto velocity = step + glideStiffness * (target - (current + glideDamping * step));
            current += velocity;
            step = velocity;
            return;
        }

        // Landing exactly on the target keeps a fade from over- or undershooting.
        if (current < target)
        {
            current += step;

            if (current > target)
                current = target;
        }
        else if (current > target)
        {
            current -= step;

            if (current < target)
                current = target;
        }
    }

    /** Whether the gain stands on its target; a linear ramp moves no more once it does. */
    bool hasArrived() const noexcept    { return ! (current < target) && ! (current > target); }

    /** Moves the gain numSamples samples on, noting the gain of each sample; every value
        is the one that numSamples calls of advance() would give. Inline, so that the engine's
        widest loops take it in.
    */
    void advance (float* gainOfEachSample, int numSamples) noexcept;

    int32_t mode = 0;
    float target = 0.0f;
    float current = 0.0f;
    float step = initialStep;  // linear: change per sample; glide: the velocity
    float glideStiffness = 0.0f;  // how hard the distance to the target pulls
    float glideDamping = 0.0f;    // how far ahead the velocity is projected before that distance is taken

private:
    /** Writes up to maxSamples further gains of a linear ramp that went from previous to
        current, for as long as they can be worked out without stepping; returns how many.
    */
    int continueLinearRamp (float previous, float* gainOfEachSample, int maxSamples) noexcept;

    /** The power of two at or below a positive normal float: its exponent bits alone. */
    static float powerOfTwoAtOrBelow (float value) noexcept
    {
        uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        bits &= 0x7f800000u;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }
};

//==============================================================================
inline void SmoothedGain::advance (float* gainOfEachSample, int numSamples) noexcept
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

inline int SmoothedGain::continueLinearRamp (float previous, float* gainOfEachSample, int maxSamples) noexcept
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
