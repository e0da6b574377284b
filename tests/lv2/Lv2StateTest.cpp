/*
 * Checks that the plug-in's settings survive saving and restoring, within the LV2 and in both
 * directions between LV2 and VST3. The two hosts wrap the same document differently, so helpers
 * take it out of one wrapping and put it into the other. A test moves both parameters, processes a
 * block, saves, restores into a second instance that still has its defaults, and compares what
 * that one then saves.
 */
#include "EffectControls.h"
#include "support/HostedLv2Plugin.h"

#include <gmock/gmock.h>

namespace
{
const float plusOneBeat = EffectControls::TimeOffset::valueOf ("+1 beat");
constexpr float crossfadeQuarter = 0.25f;

// Takes either plug-in host class, as both offer these calls. A fatal assertion leaves only this
// function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
template <typename Hosted>
void prepare (Hosted& plugin)
{
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare());
}

/** Prepares the instance, moves both parameters as host automation and lets one block
    carry them to the plug-in.
*/
template <typename Hosted>
void prepareWithBothParametersMoved (Hosted& plugin)
{
    ASSERT_NO_FATAL_FAILURE (prepare (plugin));
    parameterNamed (plugin.getInstance(), "Time offset")->setValueNotifyingHost (plusOneBeat);
    parameterNamed (plugin.getInstance(), "Crossfade")->setValueNotifyingHost (crossfadeQuarter);
    plugin.processSilence (1);
}

//==============================================================================
/*  JUCE's LV2 host saves lilv's Turtle of the plug-in's state, in which JUCE's LV2 wrapper
    keeps the plug-in's document as one string, in JUCE's base-64 form, under this key.
*/
const juce::String documentKey = juce::String (KELVARO_LV2_URI) + ":StateString>";

// Gives the characters between the first pair of quotes after the key, without the quotes. JUCE's
// base-64 form contains no quote, so the next one ends the literal. The range is empty if the key
// is absent. It counts characters, not bytes, and fits only the string it was found in.
juce::Range<int> documentLiteralIn (const juce::String& turtle)
{
    const auto key = turtle.indexOf (documentKey);

    if (key < 0)
        return {};

    const auto start = turtle.indexOfChar (key, '"') + 1;
    return { start, turtle.indexOfChar (start, '"') };
}

juce::MemoryBlock documentInLv2State (const juce::MemoryBlock& lv2State)
{
    const auto turtle = lv2State.toString();
    const auto literal = documentLiteralIn (turtle);

    juce::MemoryBlock document;
    // Without the key the text is empty and does not decode; the document stays empty, and
    // valuesIn() then gives two empty strings, which match no expected values.
    document.fromBase64Encoding (turtle.substring (literal.getStart(), literal.getEnd()));
    return document;
}

juce::MemoryBlock lv2StateWithDocument (const juce::MemoryBlock& lv2State, const juce::MemoryBlock& document)
{
    const auto turtle = lv2State.toString();
    const auto literal = documentLiteralIn (turtle);
    // Only the text between the quotes is exchanged, so the surrounding Turtle stays as the host
    // wrote it.
    const auto replaced = turtle.replaceSection (literal.getStart(), literal.getLength(), document.toBase64Encoding());
    return { replaced.toRawUTF8(), replaced.getNumBytesAsUTF8() };
}

/*  A VST3 component keeps the same document, followed by what JUCE's VST3 wrapper adds for
    its bypass; the document is the state block: "VC2!", its text's length, the text, a 0.
*/
juce::MemoryBlock documentInVst3ComponentState (const juce::MemoryBlock& componentState)
{
    constexpr size_t headerSize = 8;

    if (componentState.getSize() <= headerSize)
        return {};

    // The length follows the four marker bytes, in little-endian order. A text of 100 bytes makes
    // a document of 8 + 100 + 1 = 109 bytes; jmin keeps a length that is too large from reading
    // past the block.
    const auto textLength = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (componentState.getData()) + 4);
    return { componentState.getData(), juce::jmin (headerSize + textLength + 1, componentState.getSize()) };
}

/** What JUCE's VST3 host restores a project from, holding only the component's state. */
juce::MemoryBlock vst3StateWithDocument (const juce::MemoryBlock& document)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (document.toBase64Encoding());

    juce::MemoryBlock hostState;
    // Puts the XML into the same kind of binary block as the document, which thus lies base-64
    // encoded inside a second one.
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    return hostState;
}

/** The parameter values that a document holds, as its settings attributes. */
std::pair<juce::String, juce::String> valuesIn (const juce::MemoryBlock& document)
{
    if (const auto settings = juce::AudioProcessor::getXmlFromBinary (document.getData(), (int) document.getSize()))
        return { settings->getStringAttribute ("offset"), settings->getStringAttribute ("xfade") };

    return {};
}

const std::pair<juce::String, juce::String> movedValues { "0.6667", "0.2500" };

void restore (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    instance.setStateInformation (state.getData(), (int) state.getSize());
}

juce::MemoryBlock savedLv2Document (const HostedLv2Plugin& plugin)
{
    juce::MemoryBlock lv2State;
    plugin.getInstance().getStateInformation (lv2State);
    return documentInLv2State (lv2State);
}

//==============================================================================
TEST (Lv2State, TheSavedStateHoldsTheDocumentUnderThePluginsKey)
{
    HostedLv2Plugin plugin;
    ASSERT_NO_FATAL_FAILURE (prepareWithBothParametersMoved (plugin));

    const auto document = savedLv2Document (plugin);
    // Nine bytes are the header and the final 0 alone, so a larger document has some text.
    ASSERT_GT (document.getSize(), 9u);
    EXPECT_EQ (juce::String (static_cast<const char*> (document.getData()), 4), "VC2!");
    EXPECT_EQ (valuesIn (document), movedValues);
}

TEST (Lv2State, ASavedStateRestoresBothParametersInAnotherInstance)
{
    HostedLv2Plugin saved, restored;
    ASSERT_NO_FATAL_FAILURE (prepareWithBothParametersMoved (saved));
    ASSERT_NO_FATAL_FAILURE (prepare (restored));

    juce::MemoryBlock project;
    saved.getInstance().getStateInformation (project);
    restore (restored.getInstance(), project);

    EXPECT_EQ (valuesIn (savedLv2Document (restored)), movedValues);
}

TEST (Lv2State, ADocumentSavedByTheVst3LoadsInTheLv2)
{
    PluginUnderTest vst3;
    HostedLv2Plugin lv2;
    ASSERT_NO_FATAL_FAILURE (prepareWithBothParametersMoved (vst3));
    ASSERT_NO_FATAL_FAILURE (prepare (lv2));

    const auto document = documentInVst3ComponentState (vst3.getComponentState());
    ASSERT_EQ (valuesIn (document), movedValues);

    juce::MemoryBlock lv2State;
    // The LV2's own state serves as the envelope: it holds the default values until the VST3's
    // document replaces them.
    lv2.getInstance().getStateInformation (lv2State);
    restore (lv2.getInstance(), lv2StateWithDocument (lv2State, document));

    EXPECT_EQ (valuesIn (savedLv2Document (lv2)), movedValues);
}

TEST (Lv2State, ADocumentSavedByTheLv2LoadsInTheVst3)
{
    HostedLv2Plugin lv2;
    PluginUnderTest vst3;
    ASSERT_NO_FATAL_FAILURE (prepareWithBothParametersMoved (lv2));
    ASSERT_NO_FATAL_FAILURE (prepare (vst3));

    restore (vst3.getInstance(), vst3StateWithDocument (savedLv2Document (lv2)));

    // The document's four decimals round two thirds to 0.6667, about 0.00003 off, hence the
    // tolerance.
    EXPECT_NEAR (parameterNamed (vst3.getInstance(), "Time offset")->getValue(), plusOneBeat, 1.0e-4);
    EXPECT_NEAR (parameterNamed (vst3.getInstance(), "Crossfade")->getValue(), crossfadeQuarter, 1.0e-4);
    EXPECT_EQ (valuesIn (documentInVst3ComponentState (vst3.getComponentState())), movedValues);
}

} // namespace
