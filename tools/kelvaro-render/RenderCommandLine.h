#pragma once

#include "CommandLine.h"
#include "RenderSettings.h"

/** The renderer's command line. */
namespace RenderCommandLine
{
    /** Every option that it takes. */
    std::vector<OptionSpec> getOptions();

    /** The render that the command line asks for; throws a ToolError if it cannot run. */
    RenderSettings read (const CommandLine& commandLine);

    juce::String getHelp();

    /** The help as a manual page, telling what it says of this machine of any. */
    juce::String getManualPage();
}
