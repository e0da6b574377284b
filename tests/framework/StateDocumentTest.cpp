/*
 * Checks how a processor's settings are saved to and restored from the block a host stores: four
 * magic bytes, a 32-bit little-endian text length, an XML text and a closing zero byte. Tests
 * build blocks with settingsDocument() and blockWithText(), pass them in through load(), and read
 * the result from the parameters, the carried attributes or savedText(). A FixedStateEnvironment
 * supplies the time, host path and user name, so that whole texts can be compared. Attributes that
 * no parameter claims are carried from a load into later saves.
 */
#include "PluginProcessor.h"
#include "support/FixedStateEnvironment.h"
#include "support/SettingsProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <regex>

namespace
{
    using Bytes = std::vector<uint8_t>;

    // The single space at the end is part of the expected text, as nothing else separates the
    // declaration from the root element.
    const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";

    // What a save of SettingsProcessor appends after its parameters, never having been
    // prepared, in the fixed environment.
    const std::string informationalAttributes = R"(date_modified="2025-01-15T18:04:09Z" daw="Contents/MacOS/HostApp" )"
                                                R"(plugin="Settings Test" pluginversion="293" samplerate="0" username="Studio User")";

    std::string settingsDocument (const std::string& attributes, const std::string& rootName = "settings")
    {
        // Inserts the attributes verbatim, without escaping, so tests can also pass in broken
        // markup.
        return declaration + "<" + rootName + " " + attributes + "/>";
    }

    // Takes the length separately from the text so that a test can declare a wrong one. The text
    // is copied by its real size, including zero bytes inside it.
    Bytes blockWithText (const std::string& text, uint32_t declaredLength)
    {
        Bytes block { 'V', 'C', '2', '!' };

        // Writes the lowest byte first: a length of 234 becomes EA 00 00 00.
        for (auto shift = 0; shift < 32; shift += 8)
            block.push_back ((uint8_t) (declaredLength >> shift));

        block.insert (block.end(), text.begin(), text.end());
        // The closing zero follows the text but is not counted in the declared length.
        block.push_back (0);
        return block;
    }

    Bytes blockWithText (const std::string& text)
    {
        return blockWithText (text, (uint32_t) text.size());
    }

    Bytes save (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        const auto* data = static_cast<const uint8_t*> (block.getData());
        return { data, data + block.getSize() };
    }

    std::string savedText (juce::AudioProcessor& processor)
    {
        const auto block = save (processor);
        // Drops the 8 header bytes and the closing zero. The block must hold at least 9 bytes for
        // this range to be valid.
        return { block.begin() + 8, block.end() - 1 };
    }

    void load (juce::AudioProcessor& processor, const Bytes& block)
    {
        processor.setStateInformation (block.data(), (int) block.size());
    }

    void loadDocument (juce::AudioProcessor& processor, const std::string& attributes)
    {
        load (processor, blockWithText (settingsDocument (attributes)));
    }

    std::string utf8 (const juce::String& text)
    {
        return text.toStdString();
    }

    juce::String fromUtf8 (const char* text)
    {
        return juce::String::fromUTF8 (text);
    }

    // Gives each test a fresh processor whose environment can still be changed after the processor
    // has taken ownership of it.
    class StateDocumentTest : public testing::Test
    {
    protected:
        StateDocumentTest()
        {
            auto fixed = std::make_unique<FixedStateEnvironment>();
            // The pointer has to be taken before the move below, which leaves fixed empty.
            environment = fixed.get();
            processor.setStateEnvironment (std::move (fixed));
        }

        SettingsProcessor processor;
        // Not owned. It points at the object handed to the processor, so it is valid only while
        // the processor keeps that environment.
        FixedStateEnvironment* environment = nullptr;
    };
}

//==============================================================================
TEST (StateDocumentWorkedExample, EffectSavesTheDocumentByteForByte)
{
    KelvaroAudioProcessor effect;
    effect.setStateEnvironment (std::make_unique<FixedStateEnvironment>());
    // Announces the rate without preparing the effect, which is enough for it to appear as
    // samplerate="48000".
    effect.setRateAndBufferSizeDetails (48000.0, 512);
    // Set through the base class, the interface a host uses.
    static_cast<juce::AudioProcessorParameter*> (effect.timeOffsetParameter)->setValue (0.5f);
    static_cast<juce::AudioProcessorParameter*> (effect.crossfadeParameter)->setValue (0.25f);

    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?> <settings offset="0.5000" xfade="0.2500" )"
                             R"(date_modified="2025-01-15T18:04:09Z" daw="Contents/MacOS/HostApp" plugin="Kelvaro Zanther" )"
                             R"(pluginversion="293" samplerate="48000" username="Studio User"/>)";
    // 234 is 0xEA, the first length byte below. If the sample text is edited, this fails before
    // the header comparison can confuse.
    ASSERT_EQ (text.size(), 234u);

    // Written out by hand and not with blockWithText(), so that a mistake in the helper cannot
    // hide the same mistake in the effect.
    Bytes expected { 0x56, 0x43, 0x32, 0x21, 0xea, 0x00, 0x00, 0x00 };
    expected.insert (expected.end(), text.begin(), text.end());
    expected.push_back (0x00);

    // The block's previous contents must not leak into the result.
    juce::MemoryBlock block (1000, true);
    effect.getStateInformation (block);
    const auto* data = static_cast<const uint8_t*> (block.getData());

    EXPECT_EQ (Bytes (data, data + block.getSize()), expected);
    // 8 header bytes, 234 of text and the closing zero.
    EXPECT_EQ (block.getSize(), 243u);
}

TEST_F (StateDocumentTest, FreshProcessorWritesItsParametersThenTheSixInformationalAttributes)
{
    EXPECT_EQ (savedText (processor), settingsDocument (R"(offset="0.5000" xfade="0.3100" )" + informationalAttributes));
}

TEST_F (StateDocumentTest, SaveLoadSaveGivesTheSameBlock)
{
    // Both values fit the four decimals of the format, so they survive the text unchanged; a value
    // with more digits would come back rounded.
    processor.offset->setValue (0.125f);
    processor.crossfade->setValue (0.75f);
    const auto first = save (processor);

    SettingsProcessor restored;
    // Needed because whole blocks are compared below, including the time and the user name.
    restored.setStateEnvironment (std::make_unique<FixedStateEnvironment>());
    load (restored, first);

    EXPECT_FLOAT_EQ (restored.offset->getValue(), 0.125f);
    EXPECT_FLOAT_EQ (restored.crossfade->getValue(), 0.75f);
    EXPECT_EQ (save (restored), first);
}

TEST_F (StateDocumentTest, LaterSavesRefreshTheInformationalAttributes)
{
    // Loading first gives the processor informational attributes from an earlier save. The later
    // save must replace them with current values, not repeat them.
    load (processor, save (processor));
    environment->timestamp = "2026-03-01T00:00:00Z";
    environment->userName = "Other User";
    processor.setRateAndBufferSizeDetails (44100.0, 256);

    EXPECT_EQ (savedText (processor),
               settingsDocument (R"(offset="0.5000" xfade="0.3100" date_modified="2026-03-01T00:00:00Z" )"
                                 R"(daw="Contents/MacOS/HostApp" plugin="Settings Test" pluginversion="293" )"
                                 R"(samplerate="44100" username="Other User")"));
}

TEST_F (StateDocumentTest, UnclaimedAttributesAreCarriedInCodePointOrderUntilTheNextLoad)
{
    // "Offset" differs from the parameter's "offset" only in case and is therefore carried as a
    // foreign attribute. The one with an empty value is dropped.
    loadDocument (processor, R"(foo="bar" Offset="0.1" _u="2" Zed="1" empty="")");

    EXPECT_FLOAT_EQ (processor.offset->getValue(), SettingsProcessor::defaultOffset) << "names match case-sensitively";

    // Capitals come before the underscore and the underscore before small letters. Carried and
    // informational attributes are sorted together, which puts foo between daw and plugin, while
    // the parameters stay in front.
    const auto carried = settingsDocument (R"(offset="0.5000" xfade="0.3100" Offset="0.1" Zed="1" _u="2" )"
                                           R"(date_modified="2025-01-15T18:04:09Z" daw="Contents/MacOS/HostApp" foo="bar" )"
                                           R"(plugin="Settings Test" pluginversion="293" samplerate="0" username="Studio User")");
    EXPECT_EQ (savedText (processor), carried);
    // Saved twice on purpose: saving must not use up the carried attributes.
    EXPECT_EQ (savedText (processor), carried);

    // A load replaces the whole carried set, so nothing from the first document is left.
    loadDocument (processor, R"(offset="0.5")");
    EXPECT_EQ (savedText (processor), settingsDocument (R"(offset="0.5000" xfade="0.3100" )" + informationalAttributes));
}

TEST_F (StateDocumentTest, ParameterValuesAreReadAsNumbersAndClamped)
{
    struct Case
    {
        const char* written;
        float value;
    };

    // The long exponents lie beyond 32 bits and must not wrap around: "0.5e-99999999999" is 0, not
    // something huge. "0.05e+0000000000001" is 0.05 * 10 = 0.5 despite its many digits. Text
    // without a number reads as 0 and does not keep the old value, unlike an attribute that is
    // absent.
    constexpr std::array cases {
        Case { "0.25", 0.25f },
        Case { " \t0.75", 0.75f },
        Case { "1.7", 1.0f },
        Case { "-2", 0.0f },
        Case { "1e999", 1.0f },
        Case { "1e2147483648", 1.0f },
        Case { "0.5e-99999999999", 0.0f },
        Case { "0.05e+0000000000001", 0.5f },
        Case { "1e99999999999&#x9000000;&#x9000000;&#x9000000;&#x9000000;", 1.0f },
        Case { "abc", 0.0f },
        Case { "nan", 0.0f },
        Case { "", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.written);
        // Reset for every row, so a value left by the previous row cannot pass for this one's
        // result.
        processor.offset->setValue (0.5f);
        processor.crossfade->setValue (0.8f);

        loadDocument (processor, std::string ("offset=\"") + c.written + "\"");

        EXPECT_FLOAT_EQ (processor.offset->getValue(), c.value);
        EXPECT_FLOAT_EQ (processor.crossfade->getValue(), 0.8f) << "a missing attribute keeps the value";
    }
}

TEST_F (StateDocumentTest, RejectedBlocksChangeNothingButStillRequestARecalculation)
{
    struct Case
    {
        const char* name;
        Bytes block;
        // The size claimed to the processor where it differs from the block's real size; when
        // empty, the real size is used.
        std::optional<int> sizeInBytes = {};
    };

    // Holds values that differ from the ones loaded before each case, so a block applied even in
    // part would show.
    const auto valid = blockWithText (settingsDocument (R"(offset="0.9" xfade="0.9" foo="changed")"));

    auto wrongMagic = valid;
    wrongMagic[0] = 'W';

    auto truncatedText = valid;
    // The header still declares the full length, but half of the block is gone, so the XML ends in
    // the middle.
    truncatedText.resize (valid.size() / 2);

    // A block needs more than its 8 header bytes. The length is signed, so 0x80000000 counts as
    // negative, and a zero byte at the start leaves an empty text.
    const std::array cases {
        Case { "eight bytes", Bytes (valid.begin(), valid.begin() + 8) },
        Case { "wrong magic number", wrongMagic },
        Case { "zero length", blockWithText (settingsDocument (R"(offset="0.9")"), 0) },
        Case { "negative length", blockWithText (settingsDocument (R"(offset="0.9")"), 0x80000000u) },
        Case { "text starting with a zero byte", blockWithText (std::string (1, '\0') + settingsDocument (R"(offset="0.9")")) },
        Case { "text that is not XML", blockWithText ("settings offset=0.9") },
        Case { "attribute without '='", blockWithText (settingsDocument (R"(offset "0.9")")) },
        Case { "unmatched quote", blockWithText (settingsDocument (R"(offset="0.9)")) },
        Case { "text cut off by the block size", truncatedText },
        Case { "root element named state", blockWithText (settingsDocument (R"(offset="0.9")", "state")) },
        Case { "negative size", valid, -1 },
        Case { "size of the header alone", valid, 8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        loadDocument (processor, R"(offset="0.25" foo="bar")");
        const auto attributesBefore = processor.carriedAttributes();
        // The accepted load above requests a recalculation too. Taking it here makes sure that the
        // last check sees the request of the rejected block.
        processor.takeRecalculationRequest();

        processor.setStateInformation (c.block.data(), c.sizeInBytes.value_or ((int) c.block.size()));

        EXPECT_FLOAT_EQ (processor.offset->getValue(), 0.25f);
        EXPECT_FLOAT_EQ (processor.crossfade->getValue(), SettingsProcessor::defaultCrossfade);
        // The carried foo="bar" must survive; "changed" would mean that the refused document
        // replaced it.
        EXPECT_EQ (processor.carriedAttributes(), attributesBefore);
        EXPECT_TRUE (processor.takeRecalculationRequest());
    }
}

TEST_F (StateDocumentTest, NullDataIsRejectedWhateverItsClaimedSize)
{
    processor.takeRecalculationRequest();

    // The claimed size is plausible, so the size alone is no reason to refuse: the null pointer
    // has to be noticed before the header is read.
    processor.setStateInformation (nullptr, 1000);

    EXPECT_FLOAT_EQ (processor.offset->getValue(), SettingsProcessor::defaultOffset);
    EXPECT_TRUE (processor.carriedAttributes().empty());
    EXPECT_TRUE (processor.takeRecalculationRequest());
}

TEST_F (StateDocumentTest, AcceptedBlocksApplyAndRequestARecalculation)
{
    struct Case
    {
        const char* name;
        Bytes block;
    };

    const auto text = settingsDocument (R"(offset="0.25")");
    // With the largest 32-bit length, adding the 8 header bytes would overflow an int. The length
    // has to be limited to what the block holds, and the text must be accepted without its closing
    // zero.
    auto withoutTrailingZero = blockWithText (text, std::numeric_limits<int32_t>::max());
    withoutTrailingZero.pop_back();

    // The root's name matches in any of these cases, unlike attribute names. A declared length
    // beyond the block is cut to it, and a zero byte ends the text even when the length covers
    // what follows.
    const std::array cases {
        Case { "root element named Settings", blockWithText (settingsDocument (R"(offset="0.25")", "Settings")) },
        Case { "root element named SETTINGS", blockWithText (settingsDocument (R"(offset="0.25")", "SETTINGS")) },
        Case { "length beyond the block", blockWithText (text, 100000) },
        Case { "largest length, no trailing zero", withoutTrailingZero },
        Case { "zero byte ending the text early", blockWithText (text + std::string (1, '\0') + "junk") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Differs from the 0.25 in the blocks, so the value checked below must come from this
        // row's load.
        processor.offset->setValue (0.5f);
        processor.takeRecalculationRequest();

        // An exactly sized heap copy, so that reading past the end would be reading past the block.
        const auto exact = std::make_unique<uint8_t[]> (c.block.size());
        std::copy (c.block.begin(), c.block.end(), exact.get());
        processor.setStateInformation (exact.get(), (int) c.block.size());

        EXPECT_FLOAT_EQ (processor.offset->getValue(), 0.25f);
        EXPECT_TRUE (processor.takeRecalculationRequest());
    }
}

TEST_F (StateDocumentTest, MalformedUtf8StillLoadsWithReplacementCharacters)
{
    // The literal is split after \xff because a hexadecimal escape takes all hex digits that
    // follow, and the b would become part of it.
    loadDocument (processor, "offset=\"0.25\" note=\"a\xff" "b\xe2\x82\"");

    EXPECT_FLOAT_EQ (processor.offset->getValue(), 0.25f);
    // Each undecodable byte becomes one U+FFFD: one for the lone 0xFF and two for the cut-off
    // sequence E2 82.
    EXPECT_EQ (processor.carriedAttributes().at ("note"), fromUtf8 ("a\xef\xbf\xbd" "b\xef\xbf\xbd\xef\xbf\xbd"));
}

TEST_F (StateDocumentTest, HostileTextsAreReadWithoutHarm)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::optional<float> offset = {}; // none when the block is refused
    };

    std::string deeplyNested;

    // Makes three million characters of elements that are never closed. A reader that recursed
    // into the content would run out of stack.
    for (auto depth = 0; depth < 1000000; ++depth)
        deeplyNested += "<a>";

    // The settings are attributes of the root element, so unclosed or very deep content after its
    // tag does not matter and 0.75 is read. A document type is refused with or without entities,
    // and so is a text that ends inside the root tag.
    const std::array cases {
        Case { "document type with an entity that names itself",
               declaration + R"(<!DOCTYPE settings [<!ENTITY a "&xa;">]><settings offset="0.9" v="&a;"/>)" },
        Case { "document type without entities", declaration + R"(<!DOCTYPE settings><settings offset="0.9"/>)" },
        Case { "content nested a million deep", declaration + R"(<settings offset="0.75">)" + deeplyNested, 0.75f },
        Case { "processing instruction in unclosed content", declaration + R"(<settings offset="0.75"><?x?>a)", 0.75f },
        Case { "hexadecimal reference cut off by the end", declaration + R"(<settings offset="0.9" note="&#x1F)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        loadDocument (processor, R"(offset="0.25" foo="bar")");
        const auto attributesBefore = processor.carriedAttributes();

        load (processor, blockWithText (c.text));

        EXPECT_FLOAT_EQ (processor.offset->getValue(), c.offset.value_or (0.25f));

        // An accepted text replaces the carried attributes, foo included, so they are compared
        // only for the refused ones.
        if (! c.offset.has_value())
        {
            EXPECT_EQ (processor.carriedAttributes(), attributesBefore);
        }
    }
}

TEST_F (StateDocumentTest, ValuesAreEscapedAsTheFormatPrescribes)
{
    struct Case
    {
        const char* value;
        const char* written;
    };

    // References are decimal code points: U+00E9 is 233 and U+20AC is 8364. U+1F600 is written as
    // one reference, 128512, not as two surrogates. ^ and ` are escaped although they are plain
    // ASCII; the last row lists punctuation that stays as it is.
    constexpr std::array cases {
        Case { "&", "&amp;" },
        Case { "\"", "&quot;" },
        Case { "<", "&lt;" },
        Case { ">", "&gt;" },
        Case { "\t", "&#9;" },
        Case { "\n", "&#10;" },
        Case { "\r", "&#13;" },
        Case { "\x01", "&#1;" },
        Case { "^", "&#94;" },
        Case { "`", "&#96;" },
        Case { "\x7f", "&#127;" },
        Case { "Jos\xc3\xa9", "Jos&#233;" },
        Case { "\xe2\x82\xac", "&#8364;" },
        Case { "\xf0\x9f\x98\x80", "&#128512;" },
        Case { "Az09 !#$%'()*+,-./:;=?[\\]_{}~@|", "Az09 !#$%'()*+,-./:;=?[\\]_{}~@|" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.written);
        environment->userName = fromUtf8 (c.value);

        const auto text = savedText (processor);

        EXPECT_EQ (text.substr (text.size() - 2), "/>");
        // username is the last attribute, so the search can include the quotes and the end of the
        // element. That compares the complete value and not just a part of it.
        EXPECT_NE (text.find (std::string (" username=\"") + c.written + "\"/>"), std::string::npos) << text;
    }
}

TEST_F (StateDocumentTest, EscapedValuesComeBackUnchanged)
{
    const std::string escaped = "caf&#233; &amp; &quot;q&quot; &lt;&#9;&gt;";
    loadDocument (processor, "username=\"Jos&#233;\" note=\"" + escaped + "\"");

    // username is kept as loaded until the next save writes the current user's name.
    EXPECT_EQ (processor.carriedAttributes().at ("username"), fromUtf8 ("Jos\xc3\xa9"));
    EXPECT_EQ (processor.carriedAttributes().at ("note"), fromUtf8 ("caf\xc3\xa9 & \"q\" <\t>"));

    SettingsProcessor reloaded;
    // No fixed environment is set on this processor, so the checks below look at note alone and
    // not at the whole text.
    load (reloaded, save (processor));

    EXPECT_EQ (reloaded.carriedAttributes().at ("note"), fromUtf8 ("caf\xc3\xa9 & \"q\" <\t>"));
    EXPECT_NE (savedText (reloaded).find ("note=\"" + escaped + "\""), std::string::npos);
}

TEST_F (StateDocumentTest, ReferencesBeyondUnicodeAreCarriedAsReplacementCharacters)
{
    // 0x110000 is the first number past Unicode's end and 4294967295 the largest that fits 32
    // bits. 0x10FFFF is the last valid code point and must come through intact.
    loadDocument (processor, R"(offset="0.25" note="a&#x110000;b&#x7FFFFFFF;c&#4294967295;d&#x10FFFF;")");

    // JUCE keeps each as four bytes that are not UTF-8; each byte becomes a U+FFFD.
    const auto replaced = juce::String::repeatedString (fromUtf8 ("\xef\xbf\xbd"), 4);
    const auto expected = "a" + replaced + "b" + replaced + "c" + replaced + fromUtf8 ("d\xf4\x8f\xbf\xbf");
    EXPECT_FLOAT_EQ (processor.offset->getValue(), 0.25f);
    EXPECT_EQ (processor.carriedAttributes().at ("note"), expected);

    SettingsProcessor reloaded;
    reloaded.setStateEnvironment (std::make_unique<FixedStateEnvironment>());
    load (reloaded, save (processor));

    EXPECT_EQ (reloaded.carriedAttributes().at ("note"), expected);
    // Once replaced, the characters are ordinary ones, so another save and load changes nothing
    // more.
    EXPECT_EQ (save (reloaded), save (processor));
}

TEST_F (StateDocumentTest, DawIsTheTrailingHalfOfTheHostPath)
{
    struct Case
    {
        const char* hostPath;
        const char* daw;
    };

    // Counting the empty piece before the first slash, the first path has six pieces, of which the
    // last three are kept. Backslashes separate as well and are written as slashes, leading and
    // trailing separators disappear, and a name without a separator gives an empty value.
    constexpr std::array cases {
        Case { "/Applications/HostApp.app/Contents/MacOS/HostApp", "Contents/MacOS/HostApp" },
        Case { "C:\\Program Files\\HostApp\\HostApp.exe", "HostApp/HostApp.exe" },
        Case { "/a", "a" },
        Case { "/opt/host/", "opt/host" },
        Case { "//server/share/host.exe", "server/share/host.exe" },
        Case { "HostApp", "" },
        Case { "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostPath);
        environment->hostPath = c.hostPath;

        const auto block = save (processor);

        EXPECT_NE (savedText (processor).find (std::string (" daw=\"") + c.daw + "\" "), std::string::npos);

        SettingsProcessor reloaded;
        load (reloaded, block);
        // An empty daw is still written to the text, as checked above, but is not kept when that
        // text is loaded.
        EXPECT_EQ (reloaded.carriedAttributes().count ("daw"), std::string (c.daw).empty() ? 0u : 1u)
            << "empty values are not carried";
    }
}

TEST_F (StateDocumentTest, SampleRateIsTruncatedToAnInteger)
{
    struct Case
    {
        double rate;
        const char* written;
    };

    // Fractions are cut, not rounded: 44100.9 gives 44100. Converting 1.0e12 or NaN straight to an
    // int is undefined in C++, so these rows require the largest int and 0 instead.
    constexpr std::array cases {
        Case { 48000.0, "48000" },
        Case { 44100.9, "44100" },
        Case { 0.0, "0" },
        Case { 1.0e12, "2147483647" },
        Case { std::numeric_limits<double>::quiet_NaN(), "0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.written);
        processor.setRateAndBufferSizeDetails (c.rate, 512);

        EXPECT_NE (savedText (processor).find (std::string (" samplerate=\"") + c.written + "\" "), std::string::npos);
    }
}

TEST_F (StateDocumentTest, ParameterWhoseIdCannotBeAnXmlNameIsLeftOutSoTheRestStaysReadable)
{
    // The processor takes ownership of the parameter. Written out, an id with a space would give
    // bad id="...", which is not well-formed XML and would make the entire document unreadable.
    processor.addParameter (new juce::AudioParameterFloat (juce::ParameterID { "bad id", 1 }, "Bad", 0.0f, 1.0f, 0.5f));
    processor.offset->setValue (0.25f);

    const auto block = save (processor);
    EXPECT_EQ (std::string (block.begin() + 8, block.end() - 1),
               settingsDocument (R"(offset="0.2500" xfade="0.3100" )" + informationalAttributes));

    SettingsProcessor reloaded;
    load (reloaded, block);
    EXPECT_FLOAT_EQ (reloaded.offset->getValue(), 0.25f);
}

TEST (StateEnvironment, DefaultReadsTheRealClockAndExecutable)
{
    const juce::StateEnvironment environment;

    // Read before and after the call, so the timestamp can be checked without knowing the exact
    // moment.
    const auto before = juce::Time::getCurrentTime();
    const auto timestamp = utf8 (environment.utcTimestamp());
    const auto after = juce::Time::getCurrentTime();

    // An ASSERT, because the parsed time below means something only if the text has this shape.
    ASSERT_TRUE (std::regex_match (timestamp, std::regex (R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)"))) << timestamp;
    const auto stamped = juce::Time::fromISO8601 (timestamp);
    // The timestamp has whole seconds, so the earlier reading is rounded down to its second: 12345
    // ms becomes 12000 ms. Without this the check would fail whenever the call is made partway
    // through a second.
    EXPECT_GE (stamped.toMilliseconds(), before.toMilliseconds() / 1000 * 1000);
    EXPECT_LE (stamped.toMilliseconds(), after.toMilliseconds());

    EXPECT_EQ (environment.hostExecutablePath(),
               juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
    // On Unix systems the account's full-name field can hold further details after commas, and
    // those must not end up in the saved name.
    EXPECT_FALSE (environment.userFullName().containsChar (','));
}
