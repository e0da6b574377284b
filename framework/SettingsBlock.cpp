#include "SettingsBlock.h"

#include "LenientUtf8.h"

namespace juce
{

namespace
{
    constexpr uint32 blockMagicNumber = 0x21324356; // "VC2!" read as a little-endian word
    constexpr int headerSize = 8;

    /** Entities declared in a document type expand recursively in JUCE's parser, without
        limit, so one that names itself overflows the stack. Settings never declare a type.
    */
    bool declaresDocumentType (const String& text)
    {
        return text.contains ("<!DOCTYPE");
    }

    /** Only the root's start tag, which holds every setting, is parsed. JUCE reads element
        content recursively, so content nested deep enough overflows the stack, and it loops
        forever on some unclosed content, such as a processing instruction followed by text.

        JUCE's parser also steps one character past a hexadecimal character reference that
        ends the text ("&#x1F"), out of the string; a trailing space, which changes no parse,
        keeps that step inside it.
    */
    std::unique_ptr<XmlElement> parseRootStartTag (const String& text)
    {
        return XmlDocument (text + " ").getDocumentElement (true);
    }
}

std::unique_ptr<XmlElement> readSettingsBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (ByteOrder::littleEndianInt (bytes) != blockMagicNumber)
        return {};

    const auto declaredTextLength = (int32) ByteOrder::littleEndianInt (bytes + 4);

    if (declaredTextLength < 1)
        return {};

    const auto textLength = jmin (declaredTextLength, sizeInBytes - headerSize);
    const auto text = decodeUtf8Leniently (bytes + headerSize, (size_t) textLength);

    if (declaresDocumentType (text))
        return {};

    auto settings = parseRootStartTag (text);

    if (settings == nullptr || ! settings->getTagName().equalsIgnoreCase (settingsElementName))
        return {};

    return settings;
}

} // namespace juce
