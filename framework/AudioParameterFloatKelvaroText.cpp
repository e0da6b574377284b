#include "AudioParameterFloatKelvaro.h"
#include "TypedText.h"
#include "ValueDisplayScales.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace juce
{

namespace
{
    using namespace ValueDisplayScales;

    /** Where a text puts the value, before it is held to 0..1, and the text that the value
        there should show: the one typed, or for a duration the display's own words for it
        (a bare "0.01" shows as "10 ms").
    */
    struct Reading
    {
        double position;
        std::string shows;
    };

    constexpr auto offText = "off";

    // How far from where a text reads the search for a value that shows it goes: far enough
    // for a slow rate's truncated period ("3 sec" shows 0.25 Hz to 0.3 Hz, not 1/3 Hz).
    constexpr float widestSearch = 1.0f / 16.0f;

    double linearPosition (double value, float lo, float hi)
    {
        return (value - lo) / (static_cast<double> (hi) - lo);
    }

    double logPosition (double value, float lo, float hi)
    {
        // Nothing at or below zero lies on a logarithmic scale: it stands for the lower end.
        if (! (value > 0.0))
            return hi > lo ? 0.0 : 1.0;

        return std::log (value / lo) / std::log (static_cast<double> (hi) / lo);
    }

    /** The number of a text that carries the display's unit, or no unit at all. */
    std::optional<double> numberInUnit (const std::string& typed, const std::string& unit)
    {
        const auto number = readTypedNumber (typed);

        if (number.has_value() && (number->unit.empty() || number->unit == unit))
            return number->value;

        return {};
    }

    /** The reading of a number through a rule's scale, showing the text typed. */
    template <typename Scale>
    std::optional<Reading> scaled (std::optional<double> number, const std::string& typed, Scale&& scale)
    {
        if (number.has_value())
            return Reading { scale (*number), typed };

        return {};
    }

    std::string durationShown (double seconds)
    {
        return canonicalTypedText (AudioParameterFloatKelvaro::ShowDuration (seconds, durationParts));
    }

    std::optional<Reading> modeReading (const AudioParameterFloatKelvaro& parameter, const std::string& typed)
    {
        // The display rounds (modeCount - 1) × value, so only that many names can show.
        const auto numShown = std::min (parameter.modes.size(),
                                        static_cast<size_t> (std::max (1, parameter.modeCount)));

        for (size_t index = 0; index < numShown; ++index)
            if (canonicalTypedText (parameter.modes[index]) == typed)
                return Reading { parameter.modeCount >= 2 ? static_cast<double> (index) / (parameter.modeCount - 1) : 0.0,
                                 typed };

        return {};
    }

    std::optional<Reading> frequencyReading (const AudioParameterFloatKelvaro& parameter, const std::string& typed,
                                             const std::string& unit)
    {
        const auto number = readTypedNumber (typed);

        if (! number.has_value())
            return {};

        const auto position = [&] (double frequency) { return logPosition (frequency, parameter.minimum, parameter.maximum); };

        if (number->unit.empty() || number->unit == unit)
            return Reading { position (number->value), typed };

        if (number->unit == "k" || number->unit == "k" + unit)
            return Reading { position (number->value * kilo), typed };

        // Slow rates show the length of one cycle.
        if (const auto period = AudioParameterFloatKelvaro::ReadDuration (typed))
            return Reading { position (1.0 / *period), durationShown (*period) };

        return {};
    }

    std::optional<Reading> durationReading (const AudioParameterFloatKelvaro& parameter, const std::string& typed,
                                            const std::string& unit)
    {
        // A bare number counts in the display's own unit, seconds.
        auto seconds = AudioParameterFloatKelvaro::ReadDuration (typed);

        if (! seconds.has_value())
            seconds = numberInUnit (typed, unit);

        if (! seconds.has_value())
            return {};

        return Reading { logPosition (*seconds, parameter.minimum, parameter.maximum), durationShown (*seconds) };
    }

    std::optional<Reading> cubicGainReading (const std::string& typed, const std::string& unit, double fullScaleFactor)
    {
        if (typed == offText)
            return Reading { 0.0, typed };

        return scaled (numberInUnit (typed, unit), typed, [&] (double decibels)
        {
            return std::cbrt (std::pow (10.0, decibels / 20.0) / fullScaleFactor);
        });
    }

    /** Where the rule shows the typed text, read back through the inverse of its scale. */
    std::optional<Reading> readingOf (const AudioParameterFloatKelvaro& parameter, const std::string& typed)
    {
        const auto unit = canonicalTypedText (parameter.unit.toStdString());
        const auto lo = parameter.minimum;
        const auto hi = parameter.maximum;
        const auto number = numberInUnit (typed, unit);

        const auto linear = [&] (double v) { return linearPosition (v, lo, hi); };

        switch (parameter.translation)
        {
            case ValueTranslation::Percent:
                return scaled (number, typed, [] (double v) { return v / percent; });

            case ValueTranslation::CubicRange:
                if (typed == offText)
                    return Reading { 0.0, typed };

                return scaled (number, typed, [&] (double v) { return std::cbrt (linear (v)); });

            case ValueTranslation::CubicGain10dB:   return cubicGainReading (typed, unit, cubicGain10dBFactor);
            case ValueTranslation::CubicGain18dB:   return cubicGainReading (typed, unit, cubicGain18dBFactor);
            case ValueTranslation::LogFrequency:    return frequencyReading (parameter, typed, unit);
            case ValueTranslation::LogValue:        return scaled (number, typed, [&] (double v) { return logPosition (v, lo, hi); });
            case ValueTranslation::ScaledBy15:      return scaled (number, typed, [] (double v) { return v / scaledBy15; });

            case ValueTranslation::Quadratic:
                return scaled (number, typed, [] (double v)
                {
                    return std::sqrt (std::max (0.0, (v - quadraticFloor) / quadraticSpan));
                });

            case ValueTranslation::Modes:           return modeReading (parameter, typed);
            case ValueTranslation::Bipolar:         return scaled (number, typed, linear);

            case ValueTranslation::ReciprocalSqrt:
                return scaled (number, typed, [&] (double v)
                {
                    const auto a = reciprocalOrZero (lo);
                    const auto b = reciprocalOrZero (hi);
                    const auto root = std::clamp ((reciprocalOrZero (v) - a) / (b - a), 0.0, 1.0);
                    return root * root;
                });

            case ValueTranslation::LogDuration:     return durationReading (parameter, typed, unit);

            case ValueTranslation::Linear:
            case ValueTranslation::LinearWhole:
            default:
                break;
        }

        // A unit range shows the value itself.
        if (exactlyEqual (lo, 0.0f) && exactlyEqual (hi, 1.0f))
            return scaled (number, typed, [] (double v) { return v; });

        return scaled (number, typed, linear);
    }

    /** The value itself where it shows the text it should, else the nearest that does. Read
        back through a scale, a text lands within rounding of the value it names; that can
        miss it where the display truncates (a duration) or changes its format ("3.00" to "3.0").
    */
    float nearestShowing (const AudioParameterFloatKelvaro& parameter, float value, const std::string& text)
    {
        const auto shows = [&] (float candidate)
        {
            return candidate >= 0.0f && candidate <= 1.0f
                && canonicalTypedText (parameter.GetValueAsText (candidate)) == text;
        };

        if (shows (value))
            return value;

        const auto closest = std::max (std::nextafter (value, 2.0f) - value, std::numeric_limits<float>::min());

        for (auto distance = closest; distance <= widestSearch; distance *= 2.0f)
            for (const auto candidate : { value - distance, value + distance })
                if (shows (candidate))
                    return candidate;

        // A value beyond the range ("1 sec" where the display ends at "200 ms") keeps its end.
        return value;
    }
}

std::optional<float> AudioParameterFloatKelvaro::GetTextAsValue (const std::string& text) const
{
    const auto reading = readingOf (*this, canonicalTypedText (text));

    if (! reading.has_value() || std::isnan (reading->position))
        return {};

    return nearestShowing (*this, static_cast<float> (std::clamp (reading->position, 0.0, 1.0)), reading->shows);
}

} // namespace juce
