#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** One option that a tool accepts: "--name", with an optional one-letter alias ("-n"). */
struct OptionSpec
{
    juce::String name;
    bool takesValue = false;
    juce::juce_wchar shortName = 0;
};

/** A tool's command line, read the way GNU tools read theirs: "--name value" or
    "--name=value", options in any order and any number of times, and "--" before
    operands that start with a dash and a letter. An unknown option or a missing value
    is a usage error.
*/
class CommandLine
{
public:
    CommandLine (const juce::StringArray& arguments, const std::vector<OptionSpec>& specs);

    /** Builds it from main's arguments, without the program name. */
    CommandLine (int argc, const char* const* argv, const std::vector<OptionSpec>& specs);

    bool has (const juce::String& name) const;

    /** Every value given to the option, in command-line order. */
    juce::StringArray getValues (const juce::String& name) const;

    /** The option's last value, if it was given. */
    std::optional<juce::String> getValue (const juce::String& name) const;

    const juce::StringArray& getOperands() const noexcept   { return operands; }

private:
    const OptionSpec& findSpec (const juce::String& argument, const juce::String& name) const;

    std::vector<OptionSpec> specs;
    std::vector<std::pair<juce::String, juce::String>> given;
    juce::StringArray operands;
};

//==============================================================================
/** A number written in full ("120", "-1.5", "1e3"); anything else is a usage error
    that names what the number was for.
*/
double parseNumber (const juce::String& text, const juce::String& what);

/** A whole number written in full. */
int parseInteger (const juce::String& text, const juce::String& what);

/** Checks that a number lies in [minimum, maximum]. */
double requireRange (double value, double minimum, double maximum, const juce::String& what);

/** Splits "KEY<separator>VALUE" at the first separator; both parts must be non-empty. */
std::pair<juce::String, juce::String> splitPair (const juce::String& text, juce::juce_wchar separator,
                                                 const juce::String& option, const juce::String& form);
