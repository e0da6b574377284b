#pragma once

#include <juce_core/juce_core.h>

namespace juce::ValueDisplayScales
{
    // What the display rules scale and show by, shared by the display and by reading typed
    // values back.
    constexpr double cubicGain10dBFactor = 3.162278;   // +10 dB at full scale
    constexpr double cubicGain18dBFactor = 8.0;        // +18.1 dB at full scale
    constexpr double percent = 100.0;
    constexpr double scaledBy15 = 15.0;
    constexpr double quadraticFloor = 0.1;
    constexpr double quadraticSpan = 4.9;
    constexpr double kilo = 1000.0;

    // Durations show their leading unit only.
    constexpr unsigned int durationParts = 1;

    /** 1 / value, with 0 standing for itself where it has no reciprocal. */
    inline double reciprocalOrZero (double value) noexcept
    {
        return exactlyEqual (value, 0.0) ? 0.0 : 1.0 / value;
    }
}
