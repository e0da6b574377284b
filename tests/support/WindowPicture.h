#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

#if JUCE_LINUX

/** What the X server shows of a window now, the windows embedded in it included, in pixels;
    an empty image if the window is not there. Windows are X window IDs.
*/
juce::Image captureWindow (unsigned long window);

/** The top-level window of that name, or 0. */
unsigned long findTopLevelWindow (const juce::String& name);

/** The window, its largest child, that one's largest child and so on down to a window with none. */
std::vector<unsigned long> findLargestDescendants (unsigned long window);

/** A window's size in pixels; empty if the window is not there. */
juce::Rectangle<int> getWindowSize (unsigned long window);

#endif
