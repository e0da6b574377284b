/*
 * Sorts an argument list into options and operands in a single pass of the constructor; the
 * lookups afterwards only search those two lists. The pass matches options against the specs,
 * files them under their long name whichever way they were written, and throws a usage error at
 * the first that does not fit, so a CommandLine that exists has been parsed in full. Values stay
 * text there. The free functions at the end turn such text into numbers or pairs and report bad
 * input with the same kind of error.
 */
#include "CommandLine.h"

#include "ToolError.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
    juce::StringArray argumentsOf (int argc, const char* const* argv)
    {
        juce::StringArray arguments;

        for (int i = 1; i < argc; ++i)
            arguments.add (juce::String::fromUTF8 (argv[i]));

        return arguments;
    }
}

CommandLine::CommandLine (int argc, const char* const* argv, const std::vector<OptionSpec>& optionSpecs)
    : CommandLine (argumentsOf (argc, argv), optionSpecs)
{
}

CommandLine::CommandLine (const juce::StringArray& arguments, const std::vector<OptionSpec>& optionSpecs)
    : specs (optionSpecs)
{
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        // Seen only where an option could stand: in "--name --", with an option that takes a
        // value, the dashes are that value and options go on after them.
        if (argument == "--")
        {
            for (++i; i < arguments.size(); ++i)
                operands.add (arguments[i]);

            break;
        }

        // Options are named with letters: a lone dash, a negative number or a label such
        // as "-1 beat=late.wav" is an operand.
        if (! argument.startsWith ("-") || argument == "-" || juce::CharacterFunctions::isDigit (argument[1]))
        {
            operands.add (argument);
            continue;
        }

        const auto isLong = argument.startsWith ("--");
        const auto hasInlineValue = isLong && argument.containsChar ('=');
        const auto name = isLong ? argument.substring (2).upToFirstOccurrenceOf ("=", false, false)
                                 : argument.substring (1);
        // An empty long name makes findSpec compare the one-letter alias instead. That needs an
        // argument of exactly two characters, so "-n5" and "-n=5" are unknown options.
        const auto& spec = findSpec (argument, isLong ? name : juce::String());

        if (! spec.takesValue)
        {
            if (hasInlineValue)
                throw usageError ("option --" + spec.name + " takes no value");

            // A flag is kept with an empty value, so getValue() gives an empty string for it and
            // nullopt only where it was not given.
            given.emplace_back (spec.name, juce::String());
            continue;
        }

        if (hasInlineValue)
        {
            // Cut at the first "=": "--label=a=b" gives "a=b", and "--label=" gives an empty value
            // without an error.
            given.emplace_back (spec.name, argument.fromFirstOccurrenceOf ("=", false, false));
            continue;
        }

        // The next argument is the value whatever it starts with, so "--gain -3" works. Advancing
        // i here also keeps the loop from reading it again as an operand or option.
        if (++i >= arguments.size())
            throw usageError ("option --" + spec.name + " needs a value");

        given.emplace_back (spec.name, arguments[i]);
    }
}

const OptionSpec& CommandLine::findSpec (const juce::String& argument, const juce::String& longName) const
{
    for (const auto& spec : specs)
    {
        const auto matches = longName.isNotEmpty() ? spec.name == longName
                                                   : (spec.shortName != 0 && argument.length() == 2 && argument[1] == spec.shortName);
        if (matches)
            return spec;
    }

    throw usageError ("unknown option " + quoted (argument));
}

bool CommandLine::has (const juce::String& name) const
{
    return std::any_of (given.begin(), given.end(), [&] (const auto& option) { return option.first == name; });
}

juce::StringArray CommandLine::getValues (const juce::String& name) const
{
    juce::StringArray values;

    for (const auto& [optionName, value] : given)
        if (optionName == name)
            values.add (value);

    return values;
}

std::optional<juce::String> CommandLine::getValue (const juce::String& name) const
{
    const auto values = getValues (name);

    if (values.isEmpty())
        return std::nullopt;

    return values[values.size() - 1];
}

//==============================================================================
double parseNumber (const juce::String& text, const juce::String& what)
{
    const auto trimmed = text.trim().toStdString();
    char* end = nullptr;
    const auto value = std::strtod (trimmed.c_str(), &end);

    // strtod stops at the first character it cannot use, so "12x" leaves end short of the text's
    // end. The finite check refuses "inf", "nan" and overflows such as "1e999".
    if (trimmed.empty() || end != trimmed.c_str() + trimmed.size() || ! std::isfinite (value))
        throw usageError ("invalid " + what + " " + quoted (text) + ": expected a number");

    return value;
}

int parseInteger (const juce::String& text, const juce::String& what)
{
    const auto value = parseNumber (text, what);

    // Both checks come before the cast, which is undefined for a double outside int's range. "1e3"
    // passes as 1000; "2.5" and "3000000000" do not.
    if (! juce::exactlyEqual (value, std::floor (value)) || std::abs (value) > std::numeric_limits<int>::max())
        throw usageError ("invalid " + what + " " + quoted (text) + ": expected a whole number");

    return (int) value;
}

double requireRange (double value, double minimum, double maximum, const juce::String& what)
{
    if (value < minimum || value > maximum)
        throw usageError (what + " " + juce::String (value) + " is out of range: it must lie between "
                          + juce::String (minimum) + " and " + juce::String (maximum));

    return value;
}

std::pair<juce::String, juce::String> splitPair (const juce::String& text, juce::juce_wchar separator,
                                                 const juce::String& option, const juce::String& form)
{
    const auto at = text.indexOfChar (separator);
    auto key = text.substring (0, at).trim();
    auto value = text.substring (at + 1).trim();

    // "a=b=c" split at "=" gives "a" and "b=c". Both parts are already trimmed here, so one of
    // blanks alone counts as empty.
    if (at < 0 || key.isEmpty() || value.isEmpty())
        throw usageError ("invalid " + option + " " + quoted (text) + ": expected " + form);

    return { key, value };
}
