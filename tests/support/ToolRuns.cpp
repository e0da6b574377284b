/*
 * Gives tests the paths of the built programs, which the build passes in as macros, and runs a
 * program through runToEnd(). A run that goes wrong is recorded as a test failure here, so callers
 * need only look at the exit code and output.
 */
#include "ToolRuns.h"

#include "ShellRun.h"

#include <gtest/gtest.h>

namespace Programs
{
    juce::File renderer()            { return juce::File (KELVARO_RENDER_PROGRAM); }
    juce::File plot()                { return juce::File (KELVARO_PLOT_PROGRAM); }
    juce::File clicks()              { return juce::File (KELVARO_CLICKS_PROGRAM); }
    juce::File passThroughBundle()   { return juce::File (KELVARO_PASS_THROUGH_BUNDLE_PATH); }
    juce::File passThroughLv2Bundle() { return juce::File (KELVARO_PASS_THROUGH_LV2_BUNDLE_PATH); }
}

ProgramRun runProgram (const juce::File& program, const juce::StringArray& arguments)
{
    constexpr int longestRunMs = 120000;

    juce::StringArray command { program.getFullPathName() };
    command.addArray (arguments);

    const auto run = runToEnd (command, longestRunMs);

    // ADD_FAILURE does not leave the function, so the caller still gets a ProgramRun. The order
    // matters: only a run that started and finished is judged by its exit status.
    if (! run.started)
        ADD_FAILURE() << "cannot start " << program.getFullPathName();
    else if (! run.finished)
        ADD_FAILURE() << program.getFileName() << " did not finish: " << command.joinIntoString (" ");
    else if (run.exitStatus < 0)
        ADD_FAILURE() << "the shell gave no exit status: " << run.output;

    return { run.exitStatus, run.output };
}
