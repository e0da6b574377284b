// Feeds each input to the effect as a host's saved state, then checks what every later save
// promises whatever was loaded: normalised parameters, the block layout, a document that
// loads back, and a second save of it that equals the first byte for byte.

#include "PluginProcessor.h"
#include "SettingsBlock.h"
#include "support/FixedStateEnvironment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr size_t headerSize = 8;
    constexpr size_t framingSize = headerSize + 1; // the header and the trailing zero byte
    constexpr std::string_view textStart = R"(<?xml version="1.0" encoding="UTF-8"?> <settings )";
    constexpr std::string_view textEnd = "/>";

    /** "%.4f" of a value within 0..1 is at most this far from it. */
    constexpr double writtenValueTolerance = 0.5e-4 + 1.0e-7;

    /** What the fixed environment makes every save write, wherever the name sorts. */
    constexpr std::array<std::pair<const char*, const char*>, 6> informationalAttributes {{
        { "date_modified", "2025-01-15T18:04:09Z" },
        { "daw", "Contents/MacOS/HostApp" },
        { "plugin", "Kelvaro Zanther" },
        { "pluginversion", "293" },
        { "samplerate", "48000" },
        { "username", "Studio User" },
    }};

    void require (bool kept, const char* promise)
    {
        if (! kept)
        {
            std::fprintf (stderr, "Broken promise of the state document: %s\n", promise);
            std::abort();
        }
    }

    int toSizeInBytes (size_t size)
    {
        return (int) std::min (size, (size_t) std::numeric_limits<int>::max());
    }

    /** The effect as a host keeps it, saving with a clock, host and user that never change. */
    struct FixedEffect
    {
        FixedEffect()
        {
            effect.setStateEnvironment (std::make_unique<FixedStateEnvironment>());
            effect.setRateAndBufferSizeDetails (sampleRate, 512);
        }

        void load (const void* data, size_t size)
        {
            effect.setStateInformation (data, toSizeInBytes (size));
        }

        juce::MemoryBlock save()
        {
            juce::MemoryBlock block;
            effect.getStateInformation (block);
            return block;
        }

        KelvaroAudioProcessor effect;
    };

    void requireNormalisedParameters (const juce::AudioProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
        {
            const auto value = parameter->getValue();
            require (value >= 0.0f && value <= 1.0f, "every parameter is a number within 0..1");
        }
    }

    void requireBlockLayout (const juce::MemoryBlock& block)
    {
        const auto* bytes = static_cast<const char*> (block.getData());
        const auto size = block.getSize();

        require (size > framingSize, "a saved block holds text");
        require (std::string_view (bytes, 4) == "VC2!", "a saved block starts with \"VC2!\"");
        require (juce::ByteOrder::littleEndianInt (bytes + 4) == size - framingSize, "L is the block size minus 9");
        require (bytes[size - 1] == 0, "a saved block ends with a zero byte");

        const std::string_view text (bytes + headerSize, size - framingSize);

        require (text.find ('\0') == std::string_view::npos, "the text holds no zero byte");
        require (text.find_first_of ("\r\n") == std::string_view::npos, "the text is a single line");
        require (juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size()), "the text is UTF-8");
        require (text.size() >= textStart.size() + textEnd.size()
                     && text.substr (0, textStart.size()) == textStart
                     && text.substr (text.size() - textEnd.size()) == textEnd,
                 "the text is the declaration and one empty settings element");
    }

    bool isWrittenWithFourDecimals (const juce::String& text)
    {
        return text.length() == 6
            && (text[0] == '0' || text[0] == '1')
            && text[1] == '.'
            && text.substring (2).containsOnly ("0123456789");
    }

    /** Parameters first, in list order and as "%.4f" of their values; then every other
        attribute once, in code-point order, the informational ones among them.
    */
    void requireDocument (const juce::XmlElement& settings, const juce::AudioProcessor& processor)
    {
        juce::StringArray parameterIDs;
        auto index = 0;

        for (auto* parameter : processor.getParameters())
        {
            const auto* withID = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter);

            if (withID == nullptr)
                continue;

            require (index < settings.getNumAttributes() && settings.getAttributeName (index) == withID->getParameterID(),
                     "the parameters are written first, in list order");

            const auto& written = settings.getAttributeValue (index);
            require (isWrittenWithFourDecimals (written)
                         && std::abs (written.getDoubleValue() - (double) parameter->getValue()) <= writtenValueTolerance,
                     "a parameter is written as \"%.4f\" of its value");

            parameterIDs.add (withID->getParameterID());
            ++index;
        }

        for (const auto firstOther = index; index < settings.getNumAttributes(); ++index)
        {
            const auto& name = settings.getAttributeName (index);
            require (! parameterIDs.contains (name), "a parameter is written once");
            require (index == firstOther || settings.getAttributeName (index - 1) < name,
                     "the other attributes follow once each, in code-point order");
        }

        for (const auto& [name, value] : informationalAttributes)
            require (settings.getStringAttribute (name) == value, "every save writes the informational attributes");
    }
}

// libFuzzer's entry point; it declares no header for it.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Kept from input to input, as a host keeps one instance through many restores. A saved
    // block names every parameter and a load replaces every carried attribute, so `reloaded`
    // answers each saved block as a fresh instance would.
    static FixedEffect loaded, reloaded;
    static auto previousSave = loaded.save();

    const auto accepted = juce::readSettingsBlock (data, toSizeInBytes (size)) != nullptr;

    loaded.load (data, size);
    requireNormalisedParameters (loaded.effect);

    const auto saved = loaded.save();
    requireBlockLayout (saved);
    require (accepted || saved == previousSave, "a block that is not accepted changes nothing");

    const auto document = juce::readSettingsBlock (saved.getData(), (int) saved.getSize());
    require (document != nullptr, "a saved block is accepted when loaded");
    requireDocument (*document, loaded.effect);

    reloaded.load (saved.getData(), saved.getSize());
    require (reloaded.save() == saved, "loading a save and saving again gives the same block");

    previousSave = saved;
    return 0;
}
