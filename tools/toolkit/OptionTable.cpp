/*
 * Formats one option for --help, with its help text aligned in a fixed column.
 */
#include "OptionTable.h"

namespace
{
    // Where every option's help starts, as GNU tools line theirs up.
    constexpr int helpColumn = 26;
}

juce::String describeOption (const juce::String& name, juce::juce_wchar shortName,
                             const juce::String& placeholder, const juce::String& help)
{
    juce::String written ("  ");

    if (shortName != 0)
        written << "-" << juce::String::charToString (shortName) << ", ";

    written << "--" << name;

    if (placeholder.isNotEmpty())
        written << " " << placeholder;

    const auto indent = juce::String::repeatedString (" ", helpColumn);
    // The strict comparison keeps at least one space before the help: 25 characters are padded to
    // 26, while 26 or more push the help onto its own line.
    const auto start = written.length() < helpColumn ? written.paddedRight (' ', helpColumn) : written + "\n" + indent;

    return start + juce::StringArray::fromLines (help).joinIntoString ("\n" + indent) + "\n";
}
