#pragma once

#include <optional>
#include <string>

namespace juce
{

/** Text as a user types it, reduced to what tells one display text from another: no
    white space anywhere and ASCII letters in lower case, so "+1bar" and "+1 Bar" both
    meet "+1 bar".
*/
std::string canonicalTypedText (const std::string& text);

/** A number at the start of a canonical text, and what follows it (its unit, if any). */
struct TypedNumber
{
    double value;
    std::string unit;
};

/** Reads a decimal number (an optional sign, digits, and a point or comma before any
    decimals) from the start of a canonical text, whatever the locale. A display written
    under a locale with a decimal comma reads back as well.
*/
std::optional<TypedNumber> readTypedNumber (const std::string& canonicalText);

} // namespace juce
