#pragma once

/** What the renderer knows of Kelvaro Zanther's controls: the names under which the
    host sees them, and the span of the crossfade, which its display shows on a
    logarithmic scale.
*/
namespace EffectControls
{
    constexpr const char* timeOffset = "Time offset";
    constexpr const char* crossfade = "Crossfade";

    constexpr double shortestCrossfadeSeconds = 0.0001;
    constexpr double longestCrossfadeSeconds = 0.2;
}
