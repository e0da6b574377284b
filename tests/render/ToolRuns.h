#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** What a finished program left: its exit code and everything it printed. */
struct ProgramRun
{
    int exitCode = -1;
    juce::String output;
};

/** The programs under test, as the build made them. */
namespace Programs
{
    juce::File renderer();
    juce::File plot();
    juce::File clicks();

    /** The built plug-in, and the reference plug-in that copies its input unchanged. */
    juce::File effectBundle();
    juce::File passThroughBundle();
}

/** The arguments of a table row. */
juce::StringArray argumentsOf (const std::vector<const char*>& arguments);

/** Runs a program with these arguments to its end (a test fails if it hangs). */
ProgramRun runProgram (const juce::File& program, const juce::StringArray& arguments);
