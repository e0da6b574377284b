#pragma once

#include "MusicalTime.h"
#include "OptionTable.h"

/** The command-line options that set a song's tempo, time signature and start, shared by
    the tools that place audio in musical time.
*/
namespace TransportOptions
{
    // What the tools take.
    constexpr double lowestBpm = 1.0;
    constexpr double highestBpm = 999.0;
    constexpr int largestNumerator = 64;
    constexpr int largestDenominator = 64;

    /** Their rows, which a tool's table includes with withSharedOptions; a transport that
        none of them sets plays at 120 BPM in 4/4 from quarter note 0.
    */
    std::vector<Option<Transport>> getOptions();

    /** A time signature as the options write it, "N/D"; throws a usage error that names it. */
    TimeSignature parseTimeSignature (const juce::String& text);
}
