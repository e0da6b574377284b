// Writes the seed corpus of the state reader's fuzz target into the folder given: saves of
// the effect, hand-written documents, and each way in which a host's block can go wrong.

#include "PluginProcessor.h"
#include "support/SeedCorpus.h"
#include "support/FixedStateEnvironment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    // The trailing space belongs to the text: the state fuzzer requires a save to open with this
    // declaration, one space and the settings element.
    const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";

    // Laid out as the effect itself saves: offset and xfade first with four decimals, then the
    // other attributes in code-point order. Several damaged seeds below wrap or cut this text, so
    // that the framing alone is at fault in them.
    const std::string workedExample = declaration
                                    + R"(<settings offset="0.5000" xfade="0.2500" date_modified="2025-01-15T18:04:09Z" )"
                                      R"(daw="Contents/MacOS/HostApp" plugin="Kelvaro Zanther" pluginversion="293" )"
                                      R"(samplerate="48000" username="Studio User"/>)";

    // The attributes go in unescaped, so a caller writes its own entities and can also pass
    // malformed ones. The element is closed at once; seeds with content are put together from the
    // declaration instead.
    std::string settingsDocument (const std::string& attributes, const std::string& rootName = "settings")
    {
        return declaration + "<" + rootName + " " + attributes + "/>";
    }

    // A count of zero or less gives an empty string.
    std::string repeated (const std::string& text, int count)
    {
        std::string result;

        while (--count >= 0)
            result += text;

        return result;
    }

    // Frames the text as "VC2!", four length bytes, the text and a zero byte. The declared length
    // is written as given, even where it disagrees with the text, which is how the wrong-length
    // seeds are made.
    std::string stateBlock (const std::string& text, uint32_t declaredLength)
    {
        std::string block = "VC2!";

        // Lowest byte first, whatever the machine's own order: 100000, or 0x000186A0, becomes A0
        // 86 01 00.
        for (auto shift = 0; shift < 32; shift += 8)
            block += (char) (uint8_t) (declaredLength >> shift);

        // The zero is appended as a character; as a string literal it would add nothing. The
        // length does not count it.
        return block + text + '\0';
    }

    // The size counts zero bytes within the text too, so a text with a zero inside still gets a
    // matching length.
    std::string stateBlock (const std::string& text)
    {
        return stateBlock (text, (uint32_t) text.size());
    }

    // Both values are normalised, 0 to 1, and the user name is UTF-8.
    std::string effectSave (float offset, float crossfade, const char* userName)
    {
        auto environment = std::make_unique<FixedStateEnvironment>();
        // Set before the environment is moved into the effect, since this pointer is null
        // afterwards.
        environment->userName = juce::String::fromUTF8 (userName);

        KelvaroAudioProcessor effect;
        effect.setStateEnvironment (std::move (environment));
        effect.setRateAndBufferSizeDetails (48000.0, 512);
        // JUCE's own parameter classes make setValue private, so it is called through the base
        // class, where it is public.
        static_cast<juce::AudioProcessorParameter*> (effect.timeOffsetParameter)->setValue (offset);
        static_cast<juce::AudioProcessorParameter*> (effect.crossfadeParameter)->setValue (crossfade);

        juce::MemoryBlock block;
        effect.getStateInformation (block);
        // The size is passed because the block holds zero bytes, at which a plain C string would
        // end.
        return { static_cast<const char*> (block.getData()), block.getSize() };
    }

    struct StateSeed
    {
        const char* name;
        std::string bytes;
    };

    // Texts with a zero byte are built with std::string (1, '\0'), as a literal would stop there.
    // The malformed UTF-8 literal is split after \xff because the b that follows would be read as
    // another hexadecimal digit.
    std::vector<StateSeed> stateSeeds()
    {
        const auto valid = stateBlock (workedExample);

        return {
            { "worked-example", valid },
            { "effect-now-shortest", effectSave (0.5f, 0.0f, "Studio User") },
            { "effect-earliest-longest", effectSave (0.0f, 1.0f, "") },
            { "effect-latest-user-with-accent-ampersand-quotes", effectSave (1.0f, 0.31f, "Jos\xc3\xa9 & \"Q\"") },
            { "unknown-attributes", stateBlock (settingsDocument (R"(offset="0.1" xfade="0.9" foo="bar" Offset="0.1" _u="2" Zed="1" empty="")")) },
            { "escaped-values", stateBlock (settingsDocument (R"(username="Jos&#233;" note="caf&#233; &amp; &quot;q&quot; &lt;&#9;&gt; &#x1F600;")")) },
            { "values-out-of-range", stateBlock (settingsDocument (R"(offset="1.7" xfade="-2")")) },
            { "values-not-numbers", stateBlock (settingsDocument (R"(offset="abc" xfade="")")) },
            { "xfade-missing", stateBlock (settingsDocument (R"(offset="0.75")")) },
            { "root-Settings", stateBlock (settingsDocument (R"(offset="0.25")", "Settings")) },
            { "root-state", stateBlock (settingsDocument (R"(offset="0.25")", "state")) },
            { "no-declaration", stateBlock (R"(<settings offset="0.3" xfade="0.6"/>)") },
            { "child-elements", stateBlock (declaration + R"(<settings offset="0.2"><!-- c --><child a="1"/>text<![CDATA[x]]></settings>)") },
            { "doctype-entity", stateBlock (declaration + R"(<!DOCTYPE settings [<!ENTITY who "Studio User">]><settings offset="0.2" username="&who;"/>)") },
            { "doctype-entity-naming-itself", stateBlock (declaration + R"(<!DOCTYPE settings [<!ENTITY a "&xa;">]><settings offset="0.9" v="&a;"/>)") },
            { "content-nested-deep", stateBlock (declaration + R"(<settings offset="0.75">)" + repeated ("<a>", 1000)) },
            { "instruction-in-unclosed-content", stateBlock (declaration + R"(<settings offset="0.75"><?x?>a)") },
            { "hexadecimal-reference-cut-off", stateBlock (declaration + R"(<settings offset="0.9" note="&#x1F)") },
            { "exponents-beyond-int", stateBlock (settingsDocument (R"(offset="1e2147483648" xfade="0.5e-99999999999")")) },
            { "references-beyond-unicode", stateBlock (settingsDocument (R"(offset="1e99999999999&#x9000000;&#x9000000;" note="&#4294967295;&#x90000000;")")) },
            { "eight-bytes", valid.substr (0, 8) },
            { "wrong-magic", "WC2!" + valid.substr (4) },
            { "length-zero", stateBlock (workedExample, 0) },
            { "length-negative", stateBlock (workedExample, 0x80000000u) },
            { "length-beyond-block", stateBlock (workedExample, 100000) },
            { "text-cut-short", valid.substr (0, valid.size() / 2) },
            { "text-starting-with-zero", stateBlock (std::string (1, '\0') + workedExample) },
            { "text-with-zero-inside", stateBlock (workedExample + std::string (1, '\0') + "junk") },
            { "text-not-xml", stateBlock ("settings offset=0.9") },
            { "malformed-utf8", stateBlock (settingsDocument ("offset=\"0.25\" note=\"a\xff" "b\xe2\x82 \xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80\"")) },
        };
    }
}

int main (int argc, char** argv)
{
    std::vector<Seed> seeds;

    // MemoryBlock copies the bytes, so the seeds stay valid once the list returned here is gone.
    for (const auto& seed : stateSeeds())
        seeds.push_back ({ seed.name, juce::MemoryBlock (seed.bytes.data(), seed.bytes.size()) });

    return writeSeedCorpus (argc, argv, "state reader's", seeds);
}
