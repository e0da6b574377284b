#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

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

    /** Prints a line on the stream above the bar, which stays below it. */
    void printAbove (std::ostream& stream, const juce::String& line);

    /** Leaves the bar's line empty for whatever is printed next. */
    void clear();

private:
    void draw (int percent);

    const bool shown;
    int percentShown = -1;

    JUCE_DECLARE_NON_COPYABLE (ProgressBar)
};
