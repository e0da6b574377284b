#pragma once

namespace juce
{

/** The range the frame holds its input to. The right channel's floor sits above the left's;
    existing sessions are mixed with it. In mono the one channel takes the left's limits.
*/
struct InputRange
{
    static constexpr float leftFloor = -30.0f;
    static constexpr float rightFloor = -20.0f;
    static constexpr float ceiling = 20.0f;

    static constexpr float floorOf (bool isRightOfStereo) noexcept  { return isRightOfStereo ? rightFloor : leftFloor; }

    /** Whether a value is one that clamp changes or sets to a limit. */
    static bool reachesLimit (float value, float floor) noexcept
    {
        return (value <= floor) | (value >= ceiling);
    }

    /** One value held within floor..ceiling; NaN and denormals pass unchanged. A value within
        the limits is handed back as it came: choosing between it and a limit is what compilers
        turn into max and min, which under the frame's denormals-are-zero mode flush a denormal.
    */
    static float clamp (float value, float floor) noexcept
    {
        if (! reachesLimit (value, floor))
            return value;

        return value <= floor ? floor : ceiling;
    }

    /** Holds a run of one channel within floor..ceiling where it lies. */
    static void clampInPlace (float* samples, int numSamples, float floor) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = clamp (samples[i], floor);
    }

    /** Copies a run of pairs, each channel held within its limits. In mono both sources name
        the one channel, and both copies take the left's limits.
    */
    static void copyClamped (float* destinationLeft, float* destinationRight,
                             const float* sourceLeft, const float* sourceRight, int numSamples) noexcept
    {
        const auto floorOfRight = floorOf (sourceRight != sourceLeft);

        // Audio seldom reaches the limits, so the run is copied as it is first, noting whether
        // any of it did; that is half the work of holding every value to them.
        // (An int, not a bool, so that the compiler keeps the loop vectorised.)
        int anyReachesLimit = 0;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto left = sourceLeft[i];
            const auto right = sourceRight[i];
            destinationLeft[i] = left;
            destinationRight[i] = right;
            anyReachesLimit |= reachesLimit (left, leftFloor);
            anyReachesLimit |= reachesLimit (right, floorOfRight);
        }

        if (anyReachesLimit != 0)
        {
            clampInPlace (destinationLeft, numSamples, leftFloor);
            clampInPlace (destinationRight, numSamples, floorOfRight);
        }
    }
};

} // namespace juce
