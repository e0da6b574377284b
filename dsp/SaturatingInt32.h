#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace juce
{

/** Converts a whole number to int32, holding it at the type's limits and reading NaN
    as 0, where a plain cast would be undefined.
*/
inline int32_t toSaturatedInt32 (double wholeNumber) noexcept
{
    constexpr auto lowest = std::numeric_limits<int32_t>::lowest();
    constexpr auto highest = std::numeric_limits<int32_t>::max();

    if (std::isnan (wholeNumber))
        return 0;

    if (wholeNumber <= lowest)
        return lowest;

    if (wholeNumber >= highest)
        return highest;

    return static_cast<int32_t> (wholeNumber);
}

} // namespace juce
