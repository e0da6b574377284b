#pragma once

#include "CommandLine.h"
#include "ManualPage.h"

#include <functional>
#include <vector>

/** Which of an option's values its setter is given: the last, as an option given again
    replaces its earlier value, or each in command-line order, for a repeatable option.
*/
enum class OptionValues
{
    last,
    each
};

/** One option of a tool, as a row of its table: how it is written, what --help says of it
    and what its value sets in the tool's settings.
*/
template <typename Settings>
struct Option
{
    using Setter = std::function<void (Settings&, const juce::String& value)>;

    juce::String name;         // written "--name"
    juce::String placeholder;  // its value in --help; none for an option that takes no value
    juce::String help;         // the lines after the first continue under it
    Setter set;                // none for an option that the tool reads itself
    OptionValues values = OptionValues::last;
    juce::juce_wchar shortName = 0;  // written "-n"

    OptionSpec getSpec() const   { return { name, placeholder.isNotEmpty(), shortName }; }
};

/** An option's lines in --help: the option as written, and its help from a fixed column on. */
juce::String describeOption (const juce::String& name, juce::juce_wchar shortName,
                             const juce::String& placeholder, const juce::String& help);

//==============================================================================
/** A tool's options under their headings, in the order in which --help lists them and the
    settings take their values. The command line is read from the same table.
*/
template <typename Settings>
class OptionTable
{
public:
    struct Section
    {
        juce::String heading;
        std::vector<Option<Settings>> options;
    };

    OptionTable (std::vector<Section> tableSections)
        : sections (std::move (tableSections))
    {
    }

    /** A table without headings. */
    OptionTable (std::vector<Option<Settings>> options)
        : sections { { {}, std::move (options) } }
    {
    }

    std::vector<OptionSpec> getSpecs() const
    {
        std::vector<OptionSpec> specs;

        for (const auto& section : sections)
            for (const auto& option : section.options)
                specs.push_back (option.getSpec());

        return specs;
    }

    /** The options' part of --help: each section under its heading, a blank line between them. */
    juce::String getHelp() const
    {
        juce::StringArray texts;

        for (const auto& section : sections)
        {
            auto text = section.heading.isEmpty() ? juce::String() : section.heading + ":\n";

            for (const auto& option : section.options)
                text << describeOption (option.name, option.shortName, option.placeholder, option.help);

            texts.add (text);
        }

        return texts.joinIntoString ("\n");
    }

    /** The options' part of a manual page: each section as a subsection under its heading. */
    juce::String getManual() const
    {
        juce::String text;

        for (const auto& section : sections)
        {
            if (section.heading.isNotEmpty())
                text << ".SS " << ManualPage::escape (section.heading) << "\n";

            for (const auto& option : section.options)
                text << ManualPage::describeOption (option.name, option.shortName, option.placeholder, option.help);
        }

        return text;
    }

    /** Sets what the command line gives, option by option in the table's order, so that of
        several wrong values the same one is always named.
    */
    void apply (const CommandLine& commandLine, Settings& settings) const
    {
        for (const auto& section : sections)
        {
            for (const auto& option : section.options)
            {
                if (option.set == nullptr || ! commandLine.has (option.name))
                    continue;

                if (option.values == OptionValues::each)
                {
                    for (const auto& value : commandLine.getValues (option.name))
                        option.set (settings, value);
                }
                else
                {
                    option.set (settings, *commandLine.getValue (option.name));
                }
            }
        }
    }

private:
    std::vector<Section> sections;
};

//==============================================================================
/** Options that several tools share, each setting one part of a tool's settings, followed by
    the tool's own.
*/
template <typename Settings, typename Part>
std::vector<Option<Settings>> withSharedOptions (const std::vector<Option<Part>>& shared, Part Settings::* part,
                                                 std::vector<Option<Settings>> own)
{
    std::vector<Option<Settings>> options;

    for (const auto& option : shared)
        options.push_back ({ option.name, option.placeholder, option.help,
                             [part, set = option.set] (Settings& settings, const juce::String& value) { set (settings.*part, value); },
                             option.values, option.shortName });

    options.insert (options.end(), own.begin(), own.end());
    return options;
}

/** The setter of an option that takes no value: given, it turns the setting on. */
template <typename Settings>
typename Option<Settings>::Setter setsTrue (bool Settings::* setting)
{
    return [setting] (Settings& settings, const juce::String&) { settings.*setting = true; };
}

/** The setter of an option whose value is kept as it is written. */
template <typename Settings, typename Text>
typename Option<Settings>::Setter setsText (Text Settings::* setting)
{
    return [setting] (Settings& settings, const juce::String& text) { settings.*setting = text; };
}

/** The setter of a whole number in [minimum, maximum]; `what` names it in an error. */
template <typename Settings, typename Number>
typename Option<Settings>::Setter setsWholeNumber (Number Settings::* setting, int minimum, int maximum,
                                                   const juce::String& what)
{
    return [=] (Settings& settings, const juce::String& text)
    {
        settings.*setting = (int) requireRange (parseInteger (text, what), minimum, maximum, what);
    };
}
