#pragma once

#include <juce_graphics/juce_graphics.h>

/** What the editor promises its users, wherever a host opens it. Tests assert these as they
    stand; where to look for them they learn from the editor's own components.
*/
namespace EditorPromises
{
    constexpr int width = 270;
    constexpr int height = 255;

    /** How often the knobs take up the parameters' values. */
    constexpr int refreshIntervalMs = 100;

    inline const juce::Colour background { 0xff4c4043 };
    inline const juce::Colour titleBar { 0xff000000 };
    inline const juce::Colour valueText { 0xff909090 };
    inline const juce::Colour valueBoxOutline { 0x00000000 };
}
