#pragma once

#include "MetreMap.h"
#include "MusicalTime.h"

#include <juce_core/juce_core.h>

/** A song's tempo and metre as a DAW exports them: the tempo and time-signature events of a
    Standard MIDI File of format 0 or 1, from every track, placed by the ticks per quarter
    note of its header. Every other event is passed over.
*/
namespace TempoMapFile
{
    struct Map
    {
        TempoMap tempo { 120.0 };            // the MIDI standard's tempo before the first event
        std::vector<MetreChange> metreChanges; // over 4/4 before the first
        bool hasTempo = false;
    };

    /** Reads a file; throws a ToolError that names it and what is wrong with it. */
    Map read (const juce::File& file);

    /** Reads a file's bytes; a ToolError names the file as `name`. */
    Map parse (const void* data, size_t size, const juce::String& name);
}
