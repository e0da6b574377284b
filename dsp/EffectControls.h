#pragma once

#include <array>

/** Kelvaro Zanther's controls as a host sees them: their names, the time-offset modes from
    the earliest tap to the latest, and the span of the crossfade, which its display shows
    on a logarithmic scale. The plug-in builds its parameters from these and the renderer
    reads them, so the two always agree.
*/
namespace EffectControls
{
    constexpr const char* timeOffset = "Time offset";
    constexpr const char* crossfade = "Crossfade";

    constexpr std::array<const char*, 7> timeOffsetModes { "-1 bar", "-2 beats", "-1 beat", "now",
                                                            "+1 beat", "+2 beats", "+1 bar" };

    // A hair above the round times, so that the display, which truncates, shows them at the ends.
    constexpr float shortestCrossfadeSeconds = 0.00010001f;
    constexpr float longestCrossfadeSeconds = 0.20001f;
}
