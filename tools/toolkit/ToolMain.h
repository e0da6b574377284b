#pragma once

#include "CommandLine.h"

#include <functional>

/** Exit codes shared by the tools. */
namespace ExitCode
{
    constexpr int success = 0;
    constexpr int failure = 1;
    constexpr int usage = 2;
}

/** Runs a tool: reads its command line with the given options and -h/--help, prints the
    help if asked for it, and otherwise runs the body. Errors become a message on the error
    stream and an exit code: 2 for a command line the tool cannot run, 1 for any other failure.
*/
int runTool (const juce::String& toolName, int argc, const char* const* argv,
             std::vector<OptionSpec> options, const juce::String& help,
             const std::function<int (const CommandLine&)>& body);
