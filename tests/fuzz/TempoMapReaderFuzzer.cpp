// Feeds each input to the renderer's tempo map reader as a Standard MIDI File and checks
// what the render relies on: a file is refused with a message, or gives a map of tempos and
// metres that the renderer takes from its options, at positions from quarter note 0 on.

#include "TempoMapFile.h"
#include "ToolError.h"
#include "TransportOptions.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
    void require (bool kept, const char* promise)
    {
        if (! kept)
        {
            std::fprintf (stderr, "Broken promise of the tempo map reader: %s\n", promise);
            std::abort();
        }
    }

    void checkMap (const TempoMapFile::Map& map)
    {
        for (const auto& change : map.tempo.getChanges())
        {
            require (std::isfinite (change.ppq) && change.ppq >= 0.0, "tempo changes lie from quarter note 0 on");
            require (change.bpm >= TransportOptions::lowestBpm && change.bpm <= TransportOptions::highestBpm,
                     "every tempo is one that the options take");
        }

        for (const auto& change : map.metreChanges)
        {
            const auto& signature = change.signature;
            require (std::isfinite (change.ppq) && change.ppq >= 0.0, "metre changes lie from quarter note 0 on");
            require (signature.numerator >= 1 && signature.numerator <= TransportOptions::largestNumerator,
                     "every numerator is one that the options take");
            require (juce::isPowerOfTwo (signature.denominator) && signature.denominator <= TransportOptions::largestDenominator,
                     "every denominator is one that the options take");
        }

        require (map.hasTempo == ! map.tempo.getChanges().empty(), "a map says whether it holds a tempo");

        // The render places its samples by these.
        const MetreMap metre ({}, map.metreChanges);
        const auto end = map.tempo.getChanges().empty() ? 1.0 : map.tempo.getChanges().back().ppq + 1.0;
        require (std::isfinite (map.tempo.getSecondsBetween (0.0, end)), "the map's length is a number of seconds");
        require (std::isfinite (metre.getLastBarStartAt (end)), "every position lies in a bar");
    }
}

// libFuzzer's entry point; it declares no header for it.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    try
    {
        checkMap (TempoMapFile::parse (data, size, "input"));
    }
    catch (const ToolError&)
    {
        // Refused with a message, as the renderer would refuse it.
    }

    return 0;
}
