#pragma once

#include "OptionTable.h"

#include <functional>

/** Exit codes shared by the tools. */
namespace ExitCode
{
    constexpr int success = 0;
    constexpr int failure = 1;
    constexpr int usage = 2;
}

/** Runs a tool: reads its command line with the given options, which include helpOption,
    prints the help if asked for it, and otherwise runs the body. Errors become a message on
    the error stream and an exit code: 2 for a command line the tool cannot run, 1 for any
    other failure.
*/
int runTool (const juce::String& toolName, int argc, const char* const* argv,
             const std::vector<OptionSpec>& options, const juce::String& help,
             const std::function<int (const CommandLine&)>& body);

/** -h/--help, a row of every tool's table, which runTool answers. */
template <typename Settings>
Option<Settings> helpOption()
{
    return { "help", {}, "show this help", nullptr, OptionValues::last, 'h' };
}
