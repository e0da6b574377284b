/*
 * Saves the settings as one XML element whose attributes hold parameter values and document text,
 * and restores them from such an element. Loading sets the parameters, then refills
 * documentAttributes from the same attributes; saving renews the entries about the save itself and
 * writes the others back beside the current parameter values. Loading ends by requesting
 * PreCalculate, so the effect recalculates before its next sample.
 */
#include "AudioProcessorKelvaro.h"

#include "DawName.h"
#include "LenientUtf8.h"
#include "SaturatingInt32.h"
#include "SettingsBlock.h"

namespace juce
{

namespace
{
    constexpr int valueDecimalPlaces = 4;

    /** Visits, in list order, every parameter that a document can name. */
    template <typename Visitor>
    void forEachParameterWithID (const AudioProcessor& processor, Visitor&& visit)
    {
        // Parameters without an ID have no attribute name to go by, so neither saving nor loading
        // touches them.
        for (auto* parameter : processor.getParameters())
            if (auto* withID = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
                visit (*withID);
    }

    /** Like "%.4f", but always with a '.' whatever the host's C locale says. */
    String formatNormalisedValue (float value)
    {
        // Four places round 0.123456 to "0.1235", so a reloaded value can differ from the saved
        // one by up to 0.00005.
        return String ((double) value, valueDecimalPlaces);
    }

    /** readDoubleValue adds up an exponent's digits in an int without a limit, which
        overflows past nine significant digits. An exponent that long reads as 0 or infinity
        either way, so nine nines stand in for it; what follows the number is never read.
    */
    String withExponentItCanRead (const String& text)
    {
        constexpr size_t longestExponent = 9;
        auto position = text.getCharPointer().findEndOfWhitespace();

        const auto skipSign = [&position]
        {
            if (*position == '-' || *position == '+')
                ++position;
        };

        skipSign();

        for (auto pointFound = false; position.isDigit() || (*position == '.' && ! pointFound); ++position)
            pointFound = pointFound || *position == '.';

        if (*position != 'e' && *position != 'E')
            return text;

        ++position;
        skipSign();

        // Leading zeros do not count towards the nine digits: "1e0000000002" has one significant
        // digit and is returned unchanged.
        while (*position == '0')
            ++position;

        const auto exponentDigits = position;

        while (position.isDigit())
            ++position;

        if (exponentDigits.lengthUpTo (position) <= longestExponent)
            return text;

        // The sign stays in the kept part: "0.5e-12345678901" has eleven exponent digits and
        // becomes "0.5e-999999999", which reads as 0.
        return String (text.getCharPointer(), exponentDigits)
             + String::repeatedString ("9", (int) longestExponent);
    }

    float parseNormalisedValue (const String& text)
    {
        const auto readable = withExponentItCanRead (text);
        auto characters = readable.getCharPointer();
        const auto value = CharacterFunctions::readDoubleValue (characters);
        // NaN compares false with both limits and would pass through jlimit, so it is caught
        // first; 1.7 becomes 1 and -0.2 becomes 0.
        return std::isnan (value) ? 0.0f : (float) jlimit (0.0, 1.0, value);
    }
}

void AudioProcessorKelvaro::getStateInformation (MemoryBlock& destData)
{
    documentAttributes["date_modified"] = stateEnvironment->utcTimestamp();
    documentAttributes["daw"] = dawNameFromExecutablePath (stateEnvironment->hostExecutablePath());
    documentAttributes["plugin"] = getName();
    documentAttributes["pluginversion"] = String (buildNumber);
    documentAttributes["samplerate"] = String (toSaturatedInt32 (getSampleRate()));
    documentAttributes["username"] = stateEnvironment->userFullName();

    XmlElement settings (settingsElementName);

    forEachParameterWithID (*this, [&] (AudioProcessorParameterWithID& parameter)
    {
        const auto& parameterID = parameter.getParameterID();

        // An ID that cannot be an XML name would make the whole document unreadable.
        if (! XmlElement::isValidXmlName (parameterID))
            return;

        settings.setAttribute (parameterID, formatNormalisedValue (parameter.getValue()));
        // After a load the map also holds that document's parameter values; left in, the old value
        // would overwrite the current one in the loop below.
        documentAttributes.erase (parameterID);
    });

    for (const auto& [name, value] : documentAttributes)
        settings.setAttribute (name, value);

    copyXmlToBinary (settings, destData);
}

void AudioProcessorKelvaro::setStateInformation (const void* data, int sizeInBytes)
{
    if (const auto settings = readSettingsBlock (data, sizeInBytes))
    {
        forEachParameterWithID (*this, [&] (AudioProcessorParameterWithID& parameter)
        {
            const auto& parameterID = parameter.getParameterID();

            parameter.setValue (settings->hasAttribute (parameterID)
                                    ? parseNormalisedValue (withWellFormedUtf8 (settings->getStringAttribute (parameterID)))
                                    : parameter.getValue());
        });

        // Cleared only once a block has been read, so a rejected one leaves the earlier document's
        // attributes in place for the next save.
        documentAttributes.clear();

        for (int i = 0; i < settings->getNumAttributes(); ++i)
        {
            const auto& name = settings->getAttributeName (i);
            const auto value = withWellFormedUtf8 (settings->getAttributeValue (i));

            if (name.isNotEmpty() && value.isNotEmpty())
                documentAttributes[name] = value;
        }
    }

    // A rejected block gets here too. Until the audio thread takes up the request,
    // setCurrentProgram records an index without applying its preset.
    RequestPreCalculate();
}

void AudioProcessorKelvaro::setStateEnvironment (std::unique_ptr<StateEnvironment> environment)
{
    // Never left null, because getStateInformation uses the pointer unchecked.
    stateEnvironment = environment != nullptr ? std::move (environment)
                                              : std::make_unique<StateEnvironment>();
}

} // namespace juce
