/*
 * Runs the programs under test as child processes and returns what they printed with their exit
 * code. Except on Windows, the command goes through a shell that appends the exit status to the
 * output, and takeExitStatus cuts it off again. A run that fails to start, to finish or to give a
 * status adds a test failure and keeps the exit code at -1.
 */
#include "ToolRuns.h"

#include <gtest/gtest.h>

namespace Programs
{
    juce::File renderer()            { return juce::File (KELVARO_RENDER_PROGRAM); }
    juce::File plot()                { return juce::File (KELVARO_PLOT_PROGRAM); }
    juce::File clicks()              { return juce::File (KELVARO_CLICKS_PROGRAM); }
    juce::File passThroughBundle()   { return juce::File (KELVARO_PASS_THROUGH_BUNDLE_PATH); }
    juce::File passThroughLv2Bundle() { return juce::File (KELVARO_PASS_THROUGH_LV2_BUNDLE_PATH); }
}

namespace
{
   #if ! JUCE_WINDOWS
    // JUCE reports 0 for a child that a signal ended; a shell tells how it ended (128 + the
    // signal), after everything the program printed.
    const juce::String exitStatusMark = "\nexit status of the program under test: ";

    juce::StringArray throughShell (const juce::StringArray& command)
    {
        // The last word becomes the shell's $0, so "$@" is just the program and its arguments,
        // each whole even with spaces inside.
        juce::StringArray wrapped { "/bin/sh", "-c", "\"$@\"; printf '" + exitStatusMark.replace ("\n", "\\n") + "%d' $?", "sh" };
        wrapped.addArray (command);
        return wrapped;
    }

    void takeExitStatus (ProgramRun& run)
    {
        const auto mark = run.output.lastIndexOf (exitStatusMark);

        if (mark < 0)
        {
            ADD_FAILURE() << "the shell gave no exit status: " << run.output;
            return;
        }

        // Output "done", the mark and "134" give the exit code 134 and the output "done".
        run.exitCode = run.output.substring (mark + exitStatusMark.length()).getIntValue();
        run.output = run.output.substring (0, mark);
    }
   #endif
}

ProgramRun runProgram (const juce::File& program, const juce::StringArray& arguments)
{
    constexpr int longestRunMs = 120000;

    juce::StringArray command { program.getFullPathName() };
    command.addArray (arguments);

    juce::ChildProcess process;
    ProgramRun run;

   #if JUCE_WINDOWS
    const auto started = process.start (command);
   #else
    const auto started = process.start (throughShell (command));
   #endif

    if (! started)
    {
        ADD_FAILURE() << "cannot start " << program.getFullPathName();
        return run;
    }

    // Drained before the wait, since a child that fills the pipe blocks until someone reads it.
    run.output = process.readAllProcessOutput();

    if (! process.waitForProcessToFinish (longestRunMs))
    {
        process.kill();
        ADD_FAILURE() << program.getFileName() << " did not finish: " << command.joinIntoString (" ");
        return run;
    }

   #if JUCE_WINDOWS
    run.exitCode = (int) process.getExitCode();
   #else
    takeExitStatus (run);
   #endif

    return run;
}
