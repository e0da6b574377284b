#pragma once

#include <juce_core/juce_core.h>

/** What a finished program left: its exit code and everything it printed. */
struct ProgramRun
{
    int exitCode = -1;  // as a shell gives it: 128 + the signal for a program that a signal ended
    juce::String output;
};

/** The programs under test, as the build made them. */
namespace Programs
{
    juce::File renderer();
    juce::File plot();
    juce::File clicks();

    /** The reference plug-in that copies its input unchanged, and its LV2 build. */
    juce::File passThroughBundle();
    juce::File passThroughLv2Bundle();
}

/** Runs a program with these arguments to its end; it waits until the program closes its
    output, so one that hangs is stopped by ctest's timeout.
*/
ProgramRun runProgram (const juce::File& program, const juce::StringArray& arguments);
