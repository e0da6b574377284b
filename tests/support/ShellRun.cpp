/*
 * Runs a command to its end, collecting its output and exit status. Outside Windows a shell prints
 * the status behind a fixed mark after the program's output, and the mark and status are then cut
 * off again.
 */
#include "ShellRun.h"

namespace
{
   #if ! JUCE_WINDOWS
    const juce::String exitStatusMark = "\nexit status of the program under test: ";

    juce::StringArray throughShell (const juce::StringArray& command)
    {
        // "$@" passes each argument on unchanged, so none needs quoting; the final "sh" only fills
        // $0. A program that prints "hi" and exits with 3 yields "hi", the mark and "3".
        juce::StringArray wrapped { "/bin/sh", "-c", "\"$@\"; printf '" + exitStatusMark.replace ("\n", "\\n") + "%d' $?", "sh" };
        wrapped.addArray (command);
        return wrapped;
    }

    void takeExitStatus (ShellRun& run)
    {
        // The last mark is the shell's own, even if the program printed the same text.
        const auto mark = run.output.lastIndexOf (exitStatusMark);

        if (mark < 0)
            return;

        run.exitStatus = run.output.substring (mark + exitStatusMark.length()).getIntValue();
        run.output = run.output.substring (0, mark);
    }
   #endif
}

ShellRun runToEnd (const juce::StringArray& command, int timeoutMs)
{
    juce::ChildProcess process;
    ShellRun run;

   #if JUCE_WINDOWS
    run.started = process.start (command);
   #else
    run.started = process.start (throughShell (command));
   #endif

    if (! run.started)
        return run;

    run.output = process.readAllProcessOutput();
    run.finished = process.waitForProcessToFinish (timeoutMs);

    if (! run.finished)
    {
        process.kill();
        return run;
    }

   #if JUCE_WINDOWS
    run.exitStatus = (int) process.getExitCode();
   #else
    takeExitStatus (run);
   #endif

    return run;
}
