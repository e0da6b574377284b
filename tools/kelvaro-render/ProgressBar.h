#pragma once

#include <juce_core/juce_core.h>

/** A one-line progress bar on the error stream, drawn only where a person watches it:
    on a terminal, and for work long enough to wait for.
*/
class ProgressBar
{
public:
    explicit ProgressBar (bool shouldShow);
    ~ProgressBar();

    /** Whether the error stream is a terminal. */
    static bool isTerminal();

    /** Shows the fraction done; redraws only when the shown percentage changes. */
    void show (double fractionDone);

private:
    const bool shown;
    int percentShown = -1;

    JUCE_DECLARE_NON_COPYABLE (ProgressBar)
};
