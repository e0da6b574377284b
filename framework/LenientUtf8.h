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

} // namespace juce
