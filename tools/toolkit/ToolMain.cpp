#include "ToolMain.h"

#include "ToolError.h"

#include <iostream>

int runTool (const juce::String& toolName, const std::function<int()>& body)
{
    try
    {
        return body();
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

    return ExitCode::failure;
}
