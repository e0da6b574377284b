#pragma once

#include <juce_core/juce_core.h>

namespace juce
{

/** The root element of every saved settings document. */
constexpr const char* settingsElementName = "settings";

/** Reads the block that AudioProcessor::copyXmlToBinary writes: "VC2!", the text length
    as a little-endian 32-bit value, the UTF-8 text and a zero byte.

    Returns the root element, parsed without its content, when it is named "settings" in
    any case; otherwise, and for a text that declares a document type, nullptr. Only the
    given sizeInBytes are read, whatever length the header claims.
*/
std::unique_ptr<XmlElement> readSettingsBlock (const void* data, int sizeInBytes);

} // namespace juce
