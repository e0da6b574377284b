#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Standard MIDI Files that carry a song's tempo map, as a DAW exports them, and damaged
    ones, for the renderer's tests and the seeds of its map reader's fuzz target.
*/
namespace TempoMapFiles
{
    using Bytes = std::vector<juce::uint8>;

    struct MapFile
    {
        const char* name;
        Bytes bytes;
        const char* says = "";   // what the renderer says of a damaged file
    };

    /** 120 BPM in 4/4, then 125 BPM (480000 microseconds a quarter note) in 3/4 from quarter
        note 8, in format 0 and in format 1, with notes in running status beside the map.
    */
    const std::vector<MapFile>& changingMaps();

    /** The options that give the same map. */
    juce::StringArray changingMapOptions();

    /** Notes without a tempo or time-signature event. */
    Bytes withoutMap();

    /** Each a damaged form, with what the renderer says of it. */
    const std::vector<MapFile>& damagedMaps();
}
