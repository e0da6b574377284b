/*
 * Turns a parameter's normalised 0..1 value into the text a user reads, through one of several
 * curves or a list of mode names. GetValueAsText wraps the unit in a DisplayText, picks the curve
 * from the parameter's translation and leaves sign, decimals and wording to small helpers.
 * DisplayText formats into fixed buffers, and the UTF-8 functions above it keep a text that had to
 * be cut valid. Two of the constructors delegate to the first, which gives the JUCE base a 0..1
 * range and installs the text conversions; minimum and maximum shape the text here, while the
 * stored value stays normalised.
 */
#include "AudioParameterFloatKelvaro.h"
#include "SaturatingInt32.h"
#include "ValueDisplayScales.h"

#include <cmath>
#include <cstdio>

namespace juce
{

namespace
{
    // With the terminator counted, a text holds at most 49 bytes and a unit 19.
    constexpr size_t textCapacity = 50;   // bytes, terminator included
    constexpr size_t unitCapacity = 20;

    constexpr auto offText = "OFF";
    constexpr auto modesMissingText = "Modes not set!";

    using namespace ValueDisplayScales;

    //==============================================================================
    bool isUtf8Continuation (char c)
    {
        return (static_cast<unsigned char> (c) & 0xc0) == 0x80;
    }

    size_t utf8SequenceLength (char lead)
    {
        const auto byte = static_cast<unsigned char> (lead);

        if ((byte & 0xe0) == 0xc0)  return 2;
        if ((byte & 0xf0) == 0xe0)  return 3;
        if ((byte & 0xf8) == 0xf0)  return 4;

        // Plain ASCII lands here, and so does a byte that cannot lead a sequence; counting it as
        // one byte keeps it in the text.
        return 1;
    }

    /** The length of a cut text without the multi-byte character that the cut left
        incomplete at its end, so that the text stays valid UTF-8.
    */
    size_t lengthOfWholeCharacters (const char* text, size_t length)
    {
        auto start = length;

        // Steps back over the trailing continuation bytes to find their lead. The bound of four
        // stops the walk on malformed text, since a valid character has at most three of them.
        while (start > 0 && length - start < 4 && isUtf8Continuation (text[start - 1]))
            --start;

        // With no byte before start there is no lead to look at, and start - 1 would wrap round.
        if (start == 0)
            return length;

        const auto lead = start - 1;
        // Drops the last character if its lead promises more bytes than are left. If a three-byte
        // character is cut after its second byte, lead is length - 2, and lead + 3 exceeds length,
        // so the text ends before it.
        return lead + utf8SequenceLength (text[lead]) > length ? lead : length;
    }

    /** The length of what snprintf left in a buffer of the given capacity, cut back to
        whole characters when the text did not fit.
    */
    size_t composedLength (const char* buffer, int written, size_t capacity)
    {
        if (written < 0)
            return 0;

        // snprintf returns the length the whole text would have had, without the terminator. For a
        // capacity of 50, 49 still fits, while 50 means that 49 bytes were kept and may end inside
        // a character.
        const auto wanted = static_cast<size_t> (written);
        return wanted < capacity ? wanted : lengthOfWholeCharacters (buffer, capacity - 1);
    }

    //==============================================================================
    /** Composes display texts in fixed buffers; a text or unit too long for its buffer
        is cut short on a whole character.
    */
    class DisplayText
    {
    public:
        explicit DisplayText (const String& unit)
        {
            const auto written = std::snprintf (unitText, sizeof (unitText), "%s", unit.toRawUTF8());
            // Ends the unit at its whole characters. The index is at most the capacity less one,
            // and a failed snprintf gives 0, so unitText is a terminated string either way.
            unitText[composedLength (unitText, written, sizeof (unitText))] = '\0';
        }

        // The format must take a double and then the unit as a string, in that order; wholeNumber
        // expects an int in place of the double.
        std::string number (const char* format, double value) const
        {
            char text[textCapacity];
            return composed (text, std::snprintf (text, sizeof (text), format, value, unitText));
        }

        std::string wholeNumber (const char* format, int value) const
        {
            char text[textCapacity];
            return composed (text, std::snprintf (text, sizeof (text), format, value, unitText));
        }

        std::string unitOnly (const char* format) const
        {
            char text[textCapacity];
            return composed (text, std::snprintf (text, sizeof (text), format, unitText));
        }

        static std::string plain (const std::string& words)
        {
            char text[textCapacity];
            return composed (text, std::snprintf (text, sizeof (text), "%s", words.c_str()));
        }

    private:
        static std::string composed (const char* text, int written)
        {
            // Relies on the caller's buffer being textCapacity bytes long, as the size is not
            // passed in.
            return { text, composedLength (text, written, textCapacity) };
        }

        char unitText[unitCapacity];
    };

    //==============================================================================
    float logInterpolated (float x, float lo, float hi)
    {
        // Interpolates between the logarithms, so equal knob steps multiply the value by equal
        // factors. Both ends must be above zero. From 20 to 20000, x = 0.5 gives about 632, the
        // geometric mean.
        const auto logLo = std::log (lo);
        return std::exp (std::fma (x, std::log (hi) - logLo, logLo));
    }

    double cubed (float x)
    {
        const auto value = static_cast<double> (x);
        return value * value * value;
    }

    std::string linearText (const DisplayText& text, float x, float lo, float hi, bool wholeNumbers)
    {
        static constexpr const char* unsignedFormats[] { "%.0f %s", "%.01f %s", "%.02f %s" };
        static constexpr const char* signedFormats[]   { "%+.0f %s", "%+.01f %s", "%+.02f %s" };

        // The upper end alone sets the decimals, so they stay the same over the knob's whole
        // travel. For -12 to 12, x = 0.75 gives 6, shown as "+6.0" before the unit: one decimal as
        // 12 is above 2.9, and a sign as the lower end is negative.
        const auto decimals = (wholeNumbers || hi > 29.0f) ? 0 : (hi > 2.9f ? 1 : 2);
        const auto* formats = lo < 0.0f ? signedFormats : unsignedFormats;

        return text.number (formats[decimals], std::fma (x, hi - lo, lo));
    }

    std::string cubicGainText (const DisplayText& text, float x, double fullScaleFactor)
    {
        // Must come before the logarithm, which has no finite value at zero.
        if (x <= 0.0f)
            return DisplayText::plain (offText);

        // Cubing before the logarithm makes each halving of x lower the level by about 18 dB.
        return text.number ("%+.1f %s", 20.0 * std::log10 (cubed (x) * fullScaleFactor));
    }

    std::string magnitudeText (const DisplayText& text, float value)
    {
        // Keeps about three significant digits: 2.5 reads "2.50", 25 reads "25.0" and 250 reads
        // "250". The limits apply before rounding, so 2.999 reads "3.00".
        if (value < 3.0f)   return text.number ("%.2f %s", value);
        if (value < 30.0f)  return text.number ("%.1f %s", value);

        return text.number ("%.0f %s", value);
    }

    std::string frequencyText (const DisplayText& text, float frequency)
    {
        // Zero is caught first because the branch for slow rates divides by the frequency. There,
        // 0.25 becomes a duration of 4 seconds.
        if (exactlyEqual (frequency, 0.0f))
            return text.unitOnly ("0 %s");

        // Rates this slow read better as the length of one cycle.
        if (static_cast<double> (frequency) < 0.3)
            return DisplayText::plain (AudioParameterFloatKelvaro::ShowDuration (1.0 / frequency, durationParts));

        if (frequency <= static_cast<float> (kilo))
            return magnitudeText (text, frequency);

        const auto kilos = static_cast<double> (frequency) / kilo;
        // The format supplies the "k", so the unit must come without a prefix. The decimal is
        // dropped above 19000.
        return text.number (frequency <= 19000.0f ? "%.1f k%s" : "%.0f k%s", kilos);
    }

    std::string logValueText (const DisplayText& text, float value)
    {
        // An exact zero loses its decimals; a tiny value such as 0.001 still reads "0.00".
        if (exactlyEqual (value, 0.0f))
            return text.unitOnly ("0 %s");

        return magnitudeText (text, value);
    }

    std::string bipolarText (const DisplayText& text, float x, float lo, float hi)
    {
        const auto width = hi - lo;
        const auto value = std::fma (x, width, lo);

        // Zero carries no sign, so it is padded to line up with the signed values.
        if (width < 11.0f)
            return std::abs (value) < 0.1f ? text.unitOnly ("  0.0 %s")
                                           : text.number ("%+.1f %s", value);

        // Rounding comes before the test for zero, so -0.4 takes the unsigned form instead of
        // printing as "+0".
        const auto whole = toSaturatedInt32 (std::round (value));
        return whole == 0 ? text.unitOnly ("  0 %s") : text.wholeNumber ("%+d %s", whole);
    }

    std::string reciprocalSqrtText (const DisplayText& text, float x, float lo, float hi)
    {
        const auto a = reciprocalOrZero (lo);
        const auto b = reciprocalOrZero (hi);
        // Interpolates between the reciprocals of the ends, along the square root of x, and
        // inverts the result. From 1 to 4, x = 0.25 gives 1 + 0.5 * (0.25 - 1) = 0.625, shown as
        // "1.6".
        const auto value = reciprocalOrZero (a + static_cast<double> (std::sqrt (x)) * (b - a));

        // These formats put no space between number and unit, unlike the other number formats
        // here.
        return text.number (value >= 10.0 ? "%.0f%s" : "%.1f%s", value);
    }

    std::string durationText (const DisplayText& text, float seconds)
    {
        if (seconds <= 0.0f)
            return text.unitOnly ("0 %s");

        return DisplayText::plain (AudioParameterFloatKelvaro::ShowDuration (seconds, durationParts));
    }
}

//==============================================================================
AudioParameterFloatKelvaro::AudioParameterFloatKelvaro (const String& parameterID, const String& nameIn,
                                                        ValueTranslation translationIn, float defaultValueIn,
                                                        int modeCountIn, float minimumIn, float maximumIn,
                                                        std::vector<std::string> modesIn, const String& unitIn)
    : AudioParameterFloat (ParameterID { parameterID, 0 },
                           nameIn,
                           NormalisableRange<float> (0.0f, 1.0f),
                           defaultValueIn,
                           AudioParameterFloatAttributes()
                               .withStringFromValueFunction ([this] (float normalised, int)
                               {
                                   // Reads members that are initialised after the base, so it must
                                   // not be called before construction has finished. The length
                                   // limit that JUCE passes is ignored.
                                   return String (GetValueAsText (normalised));
                               })
                               .withValueFromStringFunction ([this] (const String& text)
                               {
                                   // A text that means nothing leaves the value as it is.
                                   return GetTextAsValue (text.toStdString()).value_or (get());
                               })),
      translation (translationIn),
      defaultValue (defaultValueIn),
      modeCount (modeCountIn),
      minimum (minimumIn),
      maximum (maximumIn),
      modes (std::move (modesIn)),
      unit (unitIn)
{
    // The default is already normalised and the base's range is 0..1, so it needs no conversion.
    setValueNotifyingHost (defaultValue);
}

// Both constructors hold the default to 0..1: a default outside it would be one that
// neither the knob nor the host could ever return to.
AudioParameterFloatKelvaro::AudioParameterFloatKelvaro (const String& parameterID, const String& nameIn,
                                                        float minimumIn, float maximumIn, float defaultValueIn,
                                                        ValueTranslation translationIn, std::string unitIn)
    : AudioParameterFloatKelvaro (parameterID, nameIn, translationIn, jlimit (0.0f, 1.0f, defaultValueIn),
                                  0, minimumIn, maximumIn, {}, String (unitIn))
{
}

// Turns the default mode's index into the value that GetValueAsText rounds back to it: index 2 of
// 5 modes gives 2 / 4 = 0.5. Fewer than two modes give 0, which avoids dividing by zero.
// modeCountIn should match the number of names, as an index past the list shows an empty text.
AudioParameterFloatKelvaro::AudioParameterFloatKelvaro (const String& parameterID, const String& nameIn,
                                                        float minimumIn, float maximumIn, int modeCountIn,
                                                        std::vector<std::string> modesIn, int defaultMode)
    : AudioParameterFloatKelvaro (parameterID, nameIn, ValueTranslation::Modes,
                                  modeCountIn >= 2 ? jlimit (0.0f, 1.0f, static_cast<float> (defaultMode)
                                                                           / static_cast<float> (modeCountIn - 1))
                                                   : 0.0f,
                                  modeCountIn, minimumIn, maximumIn, std::move (modesIn), {})
{
}

AudioParameterFloatKelvaro::~AudioParameterFloatKelvaro() = default;

//==============================================================================
std::string AudioParameterFloatKelvaro::GetValueAsText (float x) const
{
    const DisplayText text (unit);

    switch (translation)
    {
        case ValueTranslation::Percent:
            return text.wholeNumber ("%d %s", toSaturatedInt32 (std::round (static_cast<double> (x) * percent)));

        case ValueTranslation::CubicRange:
            if (x <= 0.0f)
                return DisplayText::plain (offText);

            // The cube gives fine steps near the minimum: from 0 to 24, x = 0.5 shows "+3.0". At x
            // = 0 the text is OFF, not the minimum.
            return text.number ("%+.1f %s", minimum + cubed (x) * static_cast<double> (maximum - minimum));

        case ValueTranslation::CubicGain10dB:   return cubicGainText (text, x, cubicGain10dBFactor);
        case ValueTranslation::CubicGain18dB:   return cubicGainText (text, x, cubicGain18dBFactor);
        case ValueTranslation::LogFrequency:    return frequencyText (text, logInterpolated (x, minimum, maximum));
        case ValueTranslation::LogValue:        return logValueText (text, logInterpolated (x, minimum, maximum));
        case ValueTranslation::ScaledBy15:      return text.number ("%+.01f %s", static_cast<double> (x) * scaledBy15);

        case ValueTranslation::Quadratic:
            return text.number ("%.01f %s", std::fma (quadraticSpan, static_cast<double> (x * x), quadraticFloor));

        case ValueTranslation::Modes:
        {
            if (modes.empty())
                return DisplayText::plain (modesMissingText);

            // Rounds to the nearest mode: with 5 modes, x = 0.6 gives 2.4 and so index 2.
            const auto index = modeCount >= 2 ? std::round (static_cast<float> (modeCount - 1) * x) : 0.0f;

            // Written as a negated range test so that NaN fails it too. It must precede the cast
            // to size_t, which is undefined for a negative or NaN value.
            if (! (index >= 0.0f && index < static_cast<float> (modes.size())))
                return {};

            return DisplayText::plain (modes[static_cast<size_t> (index)]);
        }

        case ValueTranslation::Bipolar:         return bipolarText (text, x, minimum, maximum);
        case ValueTranslation::ReciprocalSqrt:  return reciprocalSqrtText (text, x, minimum, maximum);
        case ValueTranslation::LogDuration:     return durationText (text, logInterpolated (x, minimum, maximum));

        // Both linear translations go on to the code after the switch, where a range of exactly 0
        // to 1 shows one decimal, even for LinearWhole.
        case ValueTranslation::Linear:
        case ValueTranslation::LinearWhole:
        default:
            break;
    }

    // A unit range shows the value itself, held to 0..1 by the base's range.
    if (exactlyEqual (minimum, 0.0f) && exactlyEqual (maximum, 1.0f))
        return text.number ("%.01f %s", convertFrom0to1 (x));

    return linearText (text, x, minimum, maximum, translation == ValueTranslation::LinearWhole);
}

} // namespace juce
