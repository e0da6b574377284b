#include "SettingsBlock.h"

#include "LenientUtf8.h"

namespace juce
{

namespace
{
    constexpr uint32 blockMagicNumber = 0x21324356; // "VC2!" read as a little-endian word
    constexpr int headerSize = 8;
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
    auto settings = parseXML (decodeUtf8Leniently (bytes + headerSize, (size_t) textLength));

    if (settings == nullptr || ! settings->getTagName().equalsIgnoreCase (settingsElementName))
        return {};

    return settings;
}

} // namespace juce
