/*
 * Takes the plug-in's state block out of what a host stores for a project, and builds host states
 * around a given block. The VST3 side cuts the block from a component's raw bytes by its stated
 * length, while the LV2 side finds it as quoted text. Reading and replacing there share one
 * search, so they agree on its place.
 */
#include "DocumentInHostState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    constexpr size_t headerSize = 8;

    size_t textLengthOf (const juce::MemoryBlock& stateBlock)
    {
        return (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (stateBlock.getData()) + 4);
    }

    // The span excludes both quotes, so replacing it leaves the Turtle's quoting intact. Without
    // the key it is empty.
    juce::Range<int> documentLiteralIn (const juce::String& turtle)
    {
        const auto key = turtle.indexOf (juce::String (KELVARO_LV2_URI) + ":StateString>");

        if (key < 0)
            return {};

        const auto start = turtle.indexOfChar (key, '"') + 1;
        return { start, turtle.indexOfChar (start, '"') };
    }
}

std::string settingsTextOf (const juce::MemoryBlock& stateBlock)
{
    // This also keeps the unsigned subtraction below from wrapping round.
    if (stateBlock.getSize() <= headerSize)
        return {};

    // A length claimed beyond the block is cut to what is there: 108 bytes that claim 5000 give
    // 100.
    const auto textLength = juce::jmin (textLengthOf (stateBlock), stateBlock.getSize() - headerSize);
    return std::string (static_cast<const char*> (stateBlock.getData()) + headerSize, textLength);
}

juce::MemoryBlock documentInVst3ComponentState (const juce::MemoryBlock& componentState)
{
    if (componentState.getSize() <= headerSize)
        return {};

    // The extra byte is the closing 0: a text of 100 bytes makes a document of 109.
    return { componentState.getData(), juce::jmin (headerSize + textLengthOf (componentState) + 1, componentState.getSize()) };
}

juce::MemoryBlock vst3StateWithDocument (const juce::MemoryBlock& document)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (document.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    return hostState;
}

juce::MemoryBlock documentInLv2State (const juce::MemoryBlock& lv2State)
{
    const auto turtle = lv2State.toString();
    const auto literal = documentLiteralIn (turtle);

    juce::MemoryBlock document;
    document.fromBase64Encoding (turtle.substring (literal.getStart(), literal.getEnd()));
    return document;
}

juce::MemoryBlock lv2StateWithDocument (const juce::MemoryBlock& lv2State, const juce::MemoryBlock& document)
{
    const auto turtle = lv2State.toString();
    const auto literal = documentLiteralIn (turtle);
    const auto replaced = turtle.replaceSection (literal.getStart(), literal.getLength(), document.toBase64Encoding());
    return { replaced.toRawUTF8(), replaced.getNumBytesAsUTF8() };
}
