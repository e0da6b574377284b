#include "PluginProcessor.h"
#include "support/FixedStateEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int numCycles = 100000;
constexpr juce::int64 seed = 20250115;

const std::array<juce::String, 2> parameterIDs { "offset", "xfade" };
const std::array<juce::String, 6> informationalNames { "date_modified", "daw", "plugin", "pluginversion", "samplerate", "username" };

// Near misses of the names the processor owns, which must pass as strangers.
const std::array<juce::String, 6> nearMisses { "Offset", "XFADE", "offset_", "xfade.1", "Plugin", "date_modified2" };

bool isOwnedName (const juce::String& name)
{
    const auto isIn = [&name] (const auto& names) { return std::find (names.begin(), names.end(), name) != names.end(); };
    return isIn (parameterIDs) || isIn (informationalNames);
}

std::string formatted (const char* format, double value)
{
    char text[64];
    std::snprintf (text, sizeof (text), format, value);
    return text;
}

//==============================================================================
/** Random names, texts and values, the same on every run and platform. */
class RandomSource
{
public:
    explicit RandomSource (juce::int64 seedValue) : random (seedValue) {}

    bool chance (int percent) { return random.nextInt (100) < percent; }

    int upTo (int count) { return random.nextInt (count + 1); }

    /** A valid XML name that no parameter or informational attribute has. Drawn from a
        fixed vocabulary: JUCE pools the attribute names it parses, so endless fresh names
        would mostly measure how that pool grows.
    */
    juce::String strangerName()
    {
        if (chance (5))
            return nearMisses[(size_t) random.nextInt ((int) nearMisses.size())];

        while (vocabulary.size() < vocabularySize)
            if (const auto name = freshName(); ! isOwnedName (name))
                vocabulary.push_back (name);

        return vocabulary[(size_t) random.nextInt ((int) vocabulary.size())];
    }

    /** Empty one time in ten; otherwise any mix of plain text, markup characters,
        control characters and characters beyond ASCII.
    */
    juce::String text()
    {
        static const auto pool = []
        {
            std::vector<juce::juce_wchar> characters;

            for (auto c : std::string ("abcXYZ019 &\"<>';#^`=/\\[]{}~|@!?%$*()+,-.:_"))
                characters.push_back ((juce::juce_wchar) c);

            for (juce::juce_wchar c = 1; c < 0x20; ++c)
                characters.push_back (c);

            for (auto c : { 0x7f, 0xa0, 0xe9, 0x20ac, 0x4e2d, 0x1f600 })
                characters.push_back ((juce::juce_wchar) c);

            return characters;
        }();

        juce::String result;

        if (chance (10))
            return result;

        for (auto length = 1 + random.nextInt (16); --length >= 0;)
            result += juce::String::charToString (pool[(size_t) random.nextInt ((int) pool.size())]);

        return result;
    }

    /** A normalised value, sometimes outside 0..1 so that loading must clamp it. */
    float value()
    {
        if (chance (5))
            return chance (50) ? 0.0f : 1.0f;

        return random.nextFloat() * 1.5f - 0.25f;
    }

    /** The text as an attribute value, each character escaped in one of the ways XML allows. */
    std::string escaped (const juce::String& text)
    {
        std::string result;

        for (const auto c : text)
        {
            const auto form = random.nextInt (3);

            if ((c < 0x80 && juce::CharacterFunctions::isLetterOrDigit (c)) || c == ' ')
                result += (char) c;
            else if (form == 0 && namedEntity (c) != nullptr)
                result += namedEntity (c);
            else if (form == 1 && c >= 0x80)
                result += juce::String::charToString (c).toStdString();
            else if (form == 2)
                result += "&#x" + juce::String::toHexString ((int) c).toUpperCase().toStdString() + ";";
            else
                result += "&#" + std::to_string ((int) c) + ";";
        }

        return result;
    }

private:
    juce::String freshName()
    {
        static const std::string first = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_:";
        static const std::string rest = first + "0123456789-.";

        std::string name (1, pick (first));

        for (auto length = random.nextInt (12); --length >= 0;)
            name += pick (rest);

        return name;
    }

    char pick (const std::string& characters) { return characters[(size_t) random.nextInt ((int) characters.size())]; }

    static const char* namedEntity (juce::juce_wchar c)
    {
        switch (c)
        {
            case '&':  return "&amp;";
            case '"':  return "&quot;";
            case '<':  return "&lt;";
            case '>':  return "&gt;";
            case '\'': return "&apos;";
            default:   return nullptr;
        }
    }

    static constexpr size_t vocabularySize = 2000;

    juce::Random random;
    std::vector<juce::String> vocabulary;
};

//==============================================================================
juce::MemoryBlock save (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void load (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

juce::MemoryBlock stateBlockOf (const std::string& xmlText)
{
    juce::MemoryOutputStream block;
    block.writeInt (0x21324356);
    block.writeInt ((int) xmlText.size());
    block.write (xmlText.data(), xmlText.size());
    block.writeByte (0);
    return block.getMemoryBlock();
}

/** A value as the settings document writes it: markup characters as named entities,
    plain ASCII as it is, and everything else as a decimal character reference.
*/
std::string writtenValue (const juce::String& value)
{
    static const std::string unchanged = " !#$%'()*+,-./:;=?[\\]_{}~@|";
    std::string written;

    for (const auto c : value)
    {
        switch (c)
        {
            case '&':  written += "&amp;";  break;
            case '"':  written += "&quot;"; break;
            case '<':  written += "&lt;";   break;
            case '>':  written += "&gt;";   break;

            default:
                if (c < 0x80 && (juce::CharacterFunctions::isLetterOrDigit (c) || unchanged.find ((char) c) != std::string::npos))
                    written += (char) c;
                else
                    written += "&#" + std::to_string ((int) c) + ";";
        }
    }

    return written;
}

/** The document a save must write: the live parameter values as "%.4f", then the carried
    and the fresh informational attributes in code-point order of their names.
*/
std::string expectedDocument (const std::array<float, 2>& values,
                              const std::map<juce::String, juce::String>& carried,
                              const FixedStateEnvironment& environment)
{
    auto sorted = carried;
    sorted["date_modified"] = environment.timestamp;
    sorted["daw"] = "Contents/MacOS/HostApp";
    sorted["plugin"] = "Kelvaro Zanther";
    sorted["pluginversion"] = "293";
    sorted["samplerate"] = "48000";
    sorted["username"] = environment.userName;

    std::string document = R"(<?xml version="1.0" encoding="UTF-8"?> <settings)";

    for (size_t i = 0; i < parameterIDs.size(); ++i)
        document += " " + parameterIDs[i].toStdString() + "=\"" + formatted ("%.4f", (double) values[i]) + "\"";

    for (const auto& [name, value] : sorted)
        document += " " + name.toStdString() + "=\"" + writtenValue (value) + "\"";

    return document + "/>";
}

//==============================================================================
// Each cycle loads a document from elsewhere (random values, strangers' attributes, stale
// informational ones), lets the host move the parameters now and then and saves: the save
// must be the expected document byte for byte. Loading and saving that again must give
// the same bytes once more.
TEST (StateStress, RandomSaveLoadCyclesLoseNothingTheFormatKeeps)
{
    KelvaroAudioProcessor processor;
    auto environmentOwner = std::make_unique<FixedStateEnvironment>();
    auto& environment = *environmentOwner;
    processor.setStateEnvironment (std::move (environmentOwner));
    processor.setRateAndBufferSizeDetails (48000.0, 512);

    const auto& parameters = processor.getParameters();
    std::array<float, 2> values { parameters[0]->getValue(), parameters[1]->getValue() };
    RandomSource random (seed);

    for (auto cycle = 0; cycle < numCycles; ++cycle)
    {
        std::string document = R"(<?xml version="1.0" encoding="UTF-8"?> <settings)";
        std::map<juce::String, juce::String> carried;

        const auto addAttribute = [&] (const juce::String& name, const std::string& escapedValue)
        {
            document += " " + name.toStdString() + "=\"" + escapedValue + "\"";
        };

        for (auto i = random.upTo (5); --i >= 0;)
        {
            const auto name = random.strangerName();
            const auto text = random.text();

            if (carried.count (name) > 0 || document.find (" " + name.toStdString() + "=") != std::string::npos)
                continue;

            addAttribute (name, random.escaped (text));

            if (text.isNotEmpty())
                carried[name] = text;
        }

        for (const auto& name : informationalNames)
            if (random.chance (30))
                addAttribute (name, random.escaped (random.text()));

        for (size_t i = 0; i < parameterIDs.size(); ++i)
        {
            // A parameter left out of the document keeps its value.
            if (random.chance (10))
                continue;

            const auto value = random.value();
            addAttribute (parameterIDs[i], formatted ("%.9g", (double) value));
            values[i] = juce::jlimit (0.0f, 1.0f, value);
        }

        document += "/>";
        load (processor, stateBlockOf (document));

        if (random.chance (50))
        {
            for (size_t i = 0; i < values.size(); ++i)
            {
                values[i] = juce::jlimit (0.0f, 1.0f, random.value());
                parameters[(int) i]->setValue (values[i]);
            }
        }

        environment.timestamp = "2025-01-" + juce::String (10 + cycle % 20) + "T18:04:09Z";
        environment.userName = random.text();

        const auto saved = save (processor);
        const auto expected = stateBlockOf (expectedDocument (values, carried, environment));

        ASSERT_TRUE (saved == expected) << "cycle " << cycle << "\n  loaded:   " << document
                                        << "\n  saved:    " << saved.toString()
                                        << "\n  expected: " << expected.toString();

        load (processor, saved);
        ASSERT_TRUE (save (processor) == saved) << "cycle " << cycle << ": a second save differs";

        for (size_t i = 0; i < values.size(); ++i)
            values[i] = parameters[(int) i]->getValue();
    }
}

} // namespace
