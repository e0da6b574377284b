#pragma once

#include <juce_core/juce_core.h>

/** Text for a manual page, in the roff that man reads. */
namespace ManualPage
{
    /** Text that roff prints as it is written: its backslashes and hyphens escaped, and a
        line that would start with a control character kept as text.
    */
    juce::String escape (const juce::String& text);

    /** An option as a tagged paragraph: the option as written in bold, its placeholder in
        italics, and its help beneath.
    */
    juce::String describeOption (const juce::String& name, juce::juce_wchar shortName,
                                 const juce::String& placeholder, const juce::String& help);
}
