/*
 * Runs a tool's body on its parsed command line and turns the standard exceptions that come out
 * into a message on standard error and an exit code.
 */
#include "ToolMain.h"

#include "ToolError.h"

#include <iostream>

int runTool (const juce::String& toolName, int argc, const char* const* argv,
             const std::vector<OptionSpec>& options, const juce::String& help,
             const std::function<int (const CommandLine&)>& body)
{
    try
    {
        // Built inside the try, so that an exception thrown while parsing is reported like one
        // from the body.
        const CommandLine commandLine (argc, argv, options);

        if (commandLine.has ("help"))
        {
            std::cout << help;
            return ExitCode::success;
        }

        return body (commandLine);
    }
    catch (const ToolError& error)
    {
        std::cerr << toolName << ": " << error.what() << "\n";

        if (error.kind == ToolError::Kind::usage)
        {
            std::cerr << "Try '" << toolName << " --help'.\n";
            return ExitCode::usage;
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << toolName << ": " << error.what() << "\n";
    }

    // Both handlers fall through to here, the first only when its error is not a usage error.
    return ExitCode::failure;
}
