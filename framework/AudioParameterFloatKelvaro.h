#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <string>
#include <vector>

namespace juce
{

/** The display rule that turns a normalised parameter value into text. */
enum class ValueTranslation : int32_t
{
    Linear = 0,
    LinearWhole,
    Percent,
    CubicRange,
    CubicGain10dB,
    CubicGain18dB,
    LogFrequency,
    LogValue,
    ScaledBy15,
    Quadratic,
    Modes,
    Bipolar,
    ReciprocalSqrt,
    LogDuration
};

/** A float parameter whose value is always normalised to 0..1; the real-world range
    lives only in its display rule.

    Hosts see the same text as the editor: the base's getText shows GetValueAsText, and a
    text that a host's user types reaches the value through GetTextAsValue.
*/
class AudioParameterFloatKelvaro : public AudioParameterFloat
{
public:
    /** A parameter shown over [minimum, maximum] by the given rule.
        The default is normalised and also becomes the initial value.
    */
    AudioParameterFloatKelvaro (const String& parameterID, const String& name,
                                float minimum, float maximum, float defaultValue,
                                ValueTranslation translation, std::string unit);

    /** A parameter that selects one of the named modes; modeCount is the number of names
        and defaultMode the index of the initial one.
    */
    AudioParameterFloatKelvaro (const String& parameterID, const String& name,
                                float minimum, float maximum, int modeCount,
                                std::vector<std::string> modes, int defaultMode);

    ~AudioParameterFloatKelvaro() override;

    /** The display text of a normalised value, at most 49 bytes long. Any thread. */
    std::string GetValueAsText (float x) const;

    /** The normalised value that a text typed for this parameter stands for: any text its
        display shows reads back to a value that shows that same text. Letter case and
        spaces do not matter; a number may also come bare, in the display's unit, and one
        beyond the range takes its nearer end. Nothing for a text that means nothing here.
        Any thread.
    */
    std::optional<float> GetTextAsValue (const std::string& text) const;

    /** A duration in words: the count of its largest non-zero unit, followed by as many
        of the next smaller units as parts asks for, joined by ", " (0 counts as 1).
        Anything below one microsecond, and a duration that is not a positive number,
        reads "0 micros".
    */
    static std::string ShowDuration (double seconds, unsigned int parts);

    /** The seconds of a count in one of the units that ShowDuration writes, such as
        "200 ms" or "1.5 minutes", in any letter case and spacing; nothing for other text.
    */
    static std::optional<double> ReadDuration (const std::string& text);

    const ValueTranslation translation;
    const float defaultValue;
    const int32_t modeCount;
    const float minimum;
    const float maximum;
    const std::vector<std::string> modes;
    const String unit;

private:
    AudioParameterFloatKelvaro (const String& parameterID, const String& name,
                                ValueTranslation translation, float defaultValue, int modeCount,
                                float minimum, float maximum,
                                std::vector<std::string> modes, const String& unit);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioParameterFloatKelvaro)
};

} // namespace juce
