#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <string_view>

/** Kelvaro Zanther's controls, each defined once: the ID that hosts and saved states know it
    by, the name a host shows, its range and its default, and for "Time offset" the modes with
    the distance at which each is heard. The plug-in builds its parameters from these, the
    engine places its taps by the distances, and the renderer and the tests name modes through
    them. Values are normalised, from 0 to 1, as the parameters hold them.
*/
namespace EffectControls
{
    /** Where a tap is heard after the host's latency compensation, from on time: whole beats
        and grid steps, a grid step being a beat over the time-signature numerator.
    */
    struct Distance
    {
        int beats;
        int gridSteps;
    };

    struct TimeOffsetMode
    {
        const char* name;
        Distance distance;
    };

    namespace TimeOffset
    {
        constexpr const char* id = "offset";
        constexpr const char* name = "Time offset";

        // From the earliest tap to the latest, evenly over the value's range. The names count
        // in the units of a bar of one beat: "+1 beat" is one grid step, "+1 bar" a whole beat.
        constexpr std::array<TimeOffsetMode, 7> modes { {
            { "-1 bar", { -1, 0 } },
            { "-2 beats", { 0, -2 } },
            { "-1 beat", { 0, -1 } },
            { "now", { 0, 0 } },
            { "+1 beat", { 0, 1 } },
            { "+2 beats", { 0, 2 } },
            { "+1 bar", { 1, 0 } },
        } };

        constexpr std::size_t defaultMode = 3;

        /** The value that selects a mode. */
        constexpr float valueOf (std::size_t mode)
        {
            return (float) mode / (float) (modes.size() - 1);
        }

        /** The value that selects the mode of this name; NaN for a name no mode has. */
        constexpr float valueOf (std::string_view modeName)
        {
            for (std::size_t mode = 0; mode < modes.size(); ++mode)
                if (modeName == modes[mode].name)
                    return valueOf (mode);

            return std::numeric_limits<float>::quiet_NaN();
        }
    }

    namespace Crossfade
    {
        constexpr const char* id = "xfade";
        constexpr const char* name = "Crossfade";
        constexpr const char* unit = "s";

        // A hair above the round times, so that the display, which truncates, shows them at the
        // ends; between them the time runs on a logarithmic scale.
        constexpr float shortestSeconds = 0.00010001f;
        constexpr float longestSeconds = 0.20001f;

        // About 1 ms.
        constexpr float defaultValue = 0.31f;
    }
}
