/*
 * Reduces typed text to a canonical form and splits such text into a leading number and the unit
 * after it. The number reader skips no white space, so text must pass through canonicalTypedText
 * first: " 5 db" as typed yields no number.
 */
#include "TypedText.h"

#include <juce_core/juce_core.h>

namespace juce
{

std::string canonicalTypedText (const std::string& text)
{
    std::string canonical;
    canonical.reserve (text.size());

    // Bytes of multi-byte characters are neither space nor ASCII letters, so they stay.
    for (const auto c : text)
        if (! CharacterFunctions::isWhitespace (c))
            canonical += (c >= 'A' && c <= 'Z') ? static_cast<char> (c - 'A' + 'a') : c;

    return canonical;
}

std::optional<TypedNumber> readTypedNumber (const std::string& canonicalText)
{
    std::string number;
    size_t position = 0;
    auto numDigits = 0;

    const auto isAt = [&] (auto predicate) { return position < canonicalText.size() && predicate (canonicalText[position]); };
    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };

    const auto takeDigits = [&]
    {
        for (; isAt (isDigit); ++position, ++numDigits)
            number += canonicalText[position];
    };

    if (isAt ([] (char c) { return c == '+' || c == '-'; }))
        number += canonicalText[position++];

    takeDigits();

    if (isAt ([] (char c) { return c == '.' || c == ','; }))
    {
        // A comma is stored as a point, so "-3,5db" gives -3.5 with the unit "db".
        number += '.';
        ++position;
        takeDigits();
    }

    // Digits on both sides of the separator count, so "5." and ".5" are numbers while "+" and "-,"
    // are not.
    if (numDigits == 0)
        return {};

    auto digits = CharPointer_ASCII (number.c_str());
    return TypedNumber { CharacterFunctions::readDoubleValue (digits), canonicalText.substr (position) };
}

} // namespace juce
