#pragma once

#include "RenderSettings.h"

/** The renderer's command line. */
namespace RenderCommandLine
{
    enum class Request
    {
        render,
        help,
        version
    };

    struct Parsed
    {
        Request request = Request::render;
        RenderSettings settings;
    };

    /** Reads main's arguments; throws a ToolError for a command line it cannot run. */
    Parsed parse (int argc, const char* const* argv);

    juce::String getHelp();
}
