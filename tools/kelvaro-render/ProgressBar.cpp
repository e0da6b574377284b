/*
 * Draws a one-line bar on stderr and redraws it in place with a carriage return. percentShown is
 * the state the methods share: the percentage on the line, or a negative number when no bar is
 * there, in which case clear does nothing.
 */
#include "ProgressBar.h"

#include <cstdio>
#include <iostream>
#include <string>

#if JUCE_WINDOWS
 #include <io.h>
#else
 #include <unistd.h>
#endif

namespace
{
    constexpr int barWidth = 40;
}

ProgressBar::ProgressBar (bool shouldShow)
    : shown (shouldShow)
{
}

ProgressBar::~ProgressBar()
{
    clear();
}

bool ProgressBar::isTerminal()
{
   #if JUCE_WINDOWS
    return _isatty (_fileno (stderr)) != 0;
   #else
    return isatty (fileno (stderr)) != 0;
   #endif
}

void ProgressBar::show (double fractionDone)
{
    const auto percent = juce::jlimit (0, 100, (int) (fractionDone * 100.0));

    if (shown && percent != percentShown)
        draw (percent);
}

void ProgressBar::printAbove (std::ostream& stream, const juce::String& line)
{
    // Saved first, because clear resets it to -1.
    const auto percent = percentShown;
    clear();
    stream << line << std::endl;

    if (percent >= 0)
        draw (percent);
}

void ProgressBar::clear()
{
    if (percentShown < 0)
        return;

    // The longest line, at 100%, is 47 characters wide, and 48 spaces cover it.
    std::cerr << "\r" << std::string (barWidth + 8, ' ') << "\r" << std::flush;
    percentShown = -1;
}

void ProgressBar::draw (int percent)
{
    percentShown = percent;
    // 45% fills 45 * 40 / 100 = 18 of the 40 places.
    const auto filled = percent * barWidth / 100;
    std::cerr << "\r[" << std::string ((size_t) filled, '#') << std::string ((size_t) (barWidth - filled), '-')
              << "] " << percent << "%" << std::flush;
}
