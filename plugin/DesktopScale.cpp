// JUCE's X11 layer, which its own modules reach this way, holds the desktop's XSETTINGS.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "DesktopScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

#if JUCE_LINUX || JUCE_BSD
namespace
{
    // JUCE reports a display's density in dots per inch, and 96 counts as unscaled.
    constexpr double unscaledDpi = 96.0;

    float getDisplayDensityScale()
    {
        // Whole steps only, and never below 1: 144 dpi gives 1.5 and rounds to 2, while 120 dpi
        // gives 1.25 and stays at 1.
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return (float) juce::jmax (1.0, std::round (display->dpi / unscaledDpi));

        return 1.0f;
    }
}

float getDesktopScale()
{
    if (const auto* settings = juce::XWindowSystem::getInstance()->getXSettings())
    {
        const auto windowScale = settings->getSetting (juce::XWindowSystem::getWindowScalingFactorSettingName());

        // A missing, zero or negative entry falls through to the density.
        if (windowScale.isValid() && windowScale.integerValue > 0)
            return (float) windowScale.integerValue;
    }

    return getDisplayDensityScale();
}
#else
float getDesktopScale()
{
    return 1.0f;
}
#endif
