/*
 * Repairs UTF-8 by walking the bytes once, copying each well-formed character whole and putting
 * U+FFFD in place of any other byte. The String is built only from that repaired copy.
 */
#include "LenientUtf8.h"

namespace juce
{

namespace
{
    constexpr const char* replacementCharacterUtf8 = "\xef\xbf\xbd";

    /** The length of the well-formed character at the start of bytes, or 0 if there is none:
        overlong forms, surrogates and values beyond U+10FFFF are not well-formed.
    */
    size_t wellFormedSequenceLength (const uint8* bytes, size_t available) noexcept
    {
        const auto lead = bytes[0];

        if (lead < 0x80)
            return 1;

        // 0x80 to 0xbf only continue a character, and 0xc0 and 0xc1 could only start overlong
        // forms.
        const size_t length = lead < 0xc2 ? 0
                            : lead < 0xe0 ? 2
                            : lead < 0xf0 ? 3
                            : lead < 0xf5 ? 4
                                          : 0;

        if (length == 0 || length > available)
            return 0;

        // The mask keeps the lead byte's payload bits: for E2 82 AC it is 0x0f, leaving 2, and the
        // loop then builds 0x20AC.
        auto codePoint = (uint32) (lead & (0x7f >> length));

        for (size_t i = 1; i < length; ++i)
        {
            if ((bytes[i] & 0xc0) != 0x80)
                return 0;

            codePoint = (codePoint << 6) | (uint32) (bytes[i] & 0x3f);
        }

        // Indexed by length: E0 80 80 decodes to 0, below 0x800, and is therefore overlong.
        constexpr uint32 smallestForLength[] = { 0, 0, 0x80, 0x800, 0x10000 };

        const auto isOverlong = codePoint < smallestForLength[length];
        const auto isSurrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;

        return isOverlong || isSurrogate || codePoint > 0x10ffff ? 0 : length;
    }
}

String decodeUtf8Leniently (const char* text, size_t maxBytes)
{
    if (text == nullptr)
        return {};

    const auto* bytes = reinterpret_cast<const uint8*> (text);
    std::string wellFormed;

    for (size_t i = 0; i < maxBytes && bytes[i] != 0;)
    {
        if (const auto length = wellFormedSequenceLength (bytes + i, maxBytes - i))
        {
            wellFormed.append (text + i, length);
            i += length;
        }
        else
        {
            wellFormed.append (replacementCharacterUtf8);
            // Advancing a single byte lets a valid character right after a bad byte survive; a
            // trailing E2 82 becomes two U+FFFD.
            ++i;
        }
    }

    return String::fromUTF8 (wellFormed.data(), (int) wellFormed.size());
}

String withWellFormedUtf8 (const String& text)
{
    return decodeUtf8Leniently (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

} // namespace juce
