/*
 * Turns plain text and option descriptions into roff source for a manual page.
 */
#include "ManualPage.h"

namespace ManualPage
{

juce::String escape (const juce::String& text)
{
    juce::StringArray lines;

    // Backslashes go first, or those added for the hyphens would be escaped again: "-n" must
    // become "\-n", not "\e-n".
    for (auto line : juce::StringArray::fromLines (text.replace ("\\", "\\e").replace ("-", "\\-")))
        lines.add (line.startsWithChar ('.') || line.startsWithChar ('\'') ? "\\&" + line : line);

    return lines.joinIntoString ("\n");
}

juce::String describeOption (const juce::String& name, juce::juce_wchar shortName,
                             const juce::String& placeholder, const juce::String& help)
{
    juce::String written (".TP\n");

    if (shortName != 0)
        written << "\\fB" << escape ("-" + juce::String::charToString (shortName)) << "\\fR, ";

    written << "\\fB" << escape ("--" + name) << "\\fR";

    if (placeholder.isNotEmpty())
        written << " \\fI" << escape (placeholder) << "\\fR";

    // .TP takes the next line as its tag, so the help must start on a new one.
    return written + "\n" + escape (help) + "\n";
}

}
