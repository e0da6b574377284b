// The table that the tools read their command lines from and write their --help from.

#include "ToolMain.h"
#include "TransportOptions.h"

#include <gtest/gtest.h>

namespace
{

// Tests one option table in both its uses: turning arguments into settings and printing help.
// makeTable joins the shared transport options to a group made up here, read parses a list of
// arguments with that table into a fresh Settings, and the tests compare the fields or the whole
// help text.
struct Settings
{
    Transport transport;
    int size = 1;
    juce::StringArray names;
    bool verbose = false;
};

OptionTable<Settings> makeTable()
{
    // Groups and options are printed in the order given here. The option with nullptr in place of
    // a setter takes a value and stores it nowhere.
    return { {
        { "Shared", withSharedOptions (TransportOptions::getOptions(), &Settings::transport, {}) },
        { "Own", {
            { "size", "N", "how big", setsWholeNumber (&Settings::size, 1, 10, "size") },
            { "name", "TEXT", "a name to add, on one line\nand on another (repeatable)",
              [] (Settings& settings, const juce::String& name) { settings.names.add (name); }, OptionValues::each },
            { "verbose", {}, "say more", setsTrue (&Settings::verbose), OptionValues::last, 'v' },
            { "an-option-too-long-to-line-up", "VALUE", "its help", nullptr },
            helpOption<Settings>(),
        } },
    } };
}

Settings read (const juce::StringArray& arguments)
{
    const auto table = makeTable();
    Settings settings;
    table.apply (CommandLine (arguments, table.getSpecs()), settings);
    return settings;
}

TEST (OptionTable, ReadsTheLastValueOfAnOptionAndEveryValueOfARepeatableOne)
{
    // Neither "many" nor "fast" is a number, and both must do no harm, because a later value of
    // the same option replaces them.
    const auto settings = read ({ "--size", "many", "--name", "a", "-v", "--size=3", "--name=b",
                                  "--tempo", "fast", "--tempo", "90", "--tempo-at", "4:100", "--tempo-at", "4:110" });

    EXPECT_EQ (settings.size, 3);
    EXPECT_EQ (settings.names, juce::StringArray ({ "a", "b" }));
    EXPECT_TRUE (settings.verbose);
    EXPECT_EQ (settings.transport.tempo.getBpmAt (3.9), 90.0);
    // Both changes sit at quarter note 4, so the later one, 110, wins over 100, while 3.9 still
    // has the 90 of --tempo.
    EXPECT_EQ (settings.transport.tempo.getBpmAt (4.0), 110.0);
}

TEST (OptionTable, LeavesTheDefaultsOfOptionsNotGiven)
{
    const auto settings = read ({ "--an-option-too-long-to-line-up", "x" });

    EXPECT_EQ (settings.size, 1);
    EXPECT_TRUE (settings.names.isEmpty());
    EXPECT_FALSE (settings.verbose);
    EXPECT_EQ (settings.transport.tempo.getBpmAt (0.0), 120.0);
}

TEST (OptionTable, ListsItsOptionsUnderTheirHeadingsWithTheirHelpInOneColumn)
{
    // Help starts at column 26, counted from 0. An option text that reaches past it, like the long
    // one, pushes its help to the next line.
    EXPECT_EQ (makeTable().getHelp(),
               "Shared:\n"
               "  --tempo BPM             tempo in quarter notes per minute (default 120)\n"
               "  --tempo-at Q:BPM        change to this tempo at Q quarter notes (repeatable)\n"
               "  --time-signature N/D    time signature (default 4/4)\n"
               "  --start Q               song position of the file's first sample, in quarter notes (default 0)\n"
               "\n"
               "Own:\n"
               "  --size N                how big\n"
               "  --name TEXT             a name to add, on one line\n"
               "                          and on another (repeatable)\n"
               "  -v, --verbose           say more\n"
               "  --an-option-too-long-to-line-up VALUE\n"
               "                          its help\n"
               "  -h, --help              show this help\n");
}

} // namespace
