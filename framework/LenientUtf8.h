#pragma once

#include <juce_core/juce_core.h>

namespace juce
{

/** Decodes at most maxBytes of UTF-8, stopping early at a zero byte.

    Text from outside (a host's saved state, the password database) may be truncated or
    not UTF-8 at all; each byte that does not start a well-formed character becomes
    U+FFFD, so the result is always valid and nothing past maxBytes is ever read.
*/
String decodeUtf8Leniently (const char* text, size_t maxBytes);

/** The same repair for a String that already holds malformed bytes.

    JUCE's XML parser keeps a character reference beyond Unicode ("&#x7FFFFFFF;") as bytes
    that read back as some other, shorter character, so copies of the String miscount its
    bytes and run past them; repaired, each of those bytes is a U+FFFD.
*/
String withWellFormedUtf8 (const String& text);

} // namespace juce
