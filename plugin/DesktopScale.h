#pragma once

/** How many device pixels the desktop gives a unit of a window's layout, as JUCE reads it
    for the windows of its own programs: on Linux the XSETTINGS manager's window scale
    (GNOME's "Gdk/WindowScalingFactor"), else the main display's density in 96ths of an
    inch, rounded.

    JUCE leaves this at 1 inside a plug-in and takes its scale from the host alone, but not
    every host says one. Elsewhere the system or the host scales a plug-in's window, and this
    is 1.
*/
float getDesktopScale();
