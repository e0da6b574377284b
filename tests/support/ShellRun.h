#pragma once

#include <juce_core/juce_core.h>

/** How a program run to its end ended. */
struct ShellRun
{
    bool started = false;
    bool finished = false;   // false when it ran out of time and was killed
    int exitStatus = -1;     // as a shell gives it: 128 + the signal for a program that a signal ended
    juce::String output;     // everything it printed on both streams
};

/** Runs a command and waits for its end. JUCE reports 0 for a child that a signal ended, so
    the command runs under a shell, which tells how it ended, after all that it printed.
*/
ShellRun runToEnd (const juce::StringArray& command, int timeoutMs);
