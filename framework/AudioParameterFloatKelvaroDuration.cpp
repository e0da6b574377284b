/*
 * Converts durations between seconds and words, in both directions through one table of units.
 * ShowDuration walks the table downwards, taking a whole count of each unit from what the larger
 * ones left. ReadDuration looks up one typed unit in the same table, so renaming a unit changes
 * both.
 */
#include "AudioParameterFloatKelvaro.h"
#include "SaturatingInt32.h"
#include "TypedText.h"

#include <array>
#include <cmath>

namespace juce
{

namespace
{
    struct DurationUnit
    {
        double seconds;
        const char* singular;
        const char* plural;
    };

    // Must run from largest to smallest, with the fallback unit for zero last. A year is 365 days
    // and a month 30, so 364 days begins with "12 months".
    constexpr std::array<DurationUnit, 8> durationUnits
    {{
        { 31536000.0, " year",   " years" },
        { 2592000.0,  " month",  " months" },
        { 86400.0,    " day",    " days" },
        { 3600.0,     " hour",   " hours" },
        { 60.0,       " minute", " minutes" },
        { 1.0,        " sec",    " sec" },
        { 0.001,      " ms",     " ms" },
        { 0.000001,   " micros", " micros" }
    }};

    constexpr auto partSeparator = ", ";

    // Decimal durations are rarely exact in binary: 0.043 / 0.001 comes out just below 43.
    // Counts that miss the next whole unit by no more than rounding noise take that unit.
    constexpr double countTolerance = 1.0e-12;

    std::string partText (int32_t count, const DurationUnit& durationUnit)
    {
        return std::to_string (count) + (count == 1 ? durationUnit.singular : durationUnit.plural);
    }
}

std::string AudioParameterFloatKelvaro::ShowDuration (double seconds, unsigned int parts)
{
    const auto partsToShow = jmax (1u, parts);
    auto rest = std::isfinite (seconds) ? jmax (0.0, seconds) : 0.0;

    std::string text;
    unsigned int partsShown = 0;

    for (const auto& durationUnit : durationUnits)
    {
        const auto count = std::floor (rest / durationUnit.seconds * (1.0 + countTolerance));
        // The tolerance can round a count up past the rest, so a tiny negative remainder is held
        // at zero.
        rest = jmax (0.0, std::fma (-count, durationUnit.seconds, rest));

        // Only leading zeros are skipped: 3600 seconds in two parts reads "1 hour, 0 minutes".
        if (partsShown == 0 && count < 1.0)
            continue;

        if (partsShown > 0)
            text += partSeparator;

        text += partText (toSaturatedInt32 (count), durationUnit);

        if (++partsShown == partsToShow)
            break;
    }

    return partsShown > 0 ? text : partText (0, durationUnits.back());
}

std::optional<double> AudioParameterFloatKelvaro::ReadDuration (const std::string& text)
{
    const auto number = readTypedNumber (canonicalTypedText (text));

    if (! number.has_value())
        return {};

    // A bare number matches no unit and yields nothing; durationReading then takes it as seconds.
    for (const auto& durationUnit : durationUnits)
        if (number->unit == canonicalTypedText (durationUnit.singular) || number->unit == canonicalTypedText (durationUnit.plural))
            return number->value * durationUnit.seconds;

    return {};
}

} // namespace juce
