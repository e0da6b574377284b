#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Exit codes shared by the tools. */
namespace ExitCode
{
    constexpr int success = 0;
    constexpr int failure = 1;
    constexpr int usage = 2;
}

/** Runs a tool's body and turns its errors into a message on the error stream and an
    exit code: 2 for a command line it cannot run, 1 for any other failure.
*/
int runTool (const juce::String& toolName, const std::function<int()>& body);
