#pragma once

#include <cstdint>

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
        is the one that numSamples calls of advance() would give.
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
};
