/*
 * Turns the text of the tempo, time signature and start options into the fields of a Transport.
 * Each row of the table pairs an option with a function that parses its text and writes the result
 * into the transport passed to it.
 */
#include "TransportOptions.h"

#include "ToolError.h"

namespace
{
    using namespace TransportOptions;

    // Both tempo options parse through here, so the initial tempo and later changes keep to one
    // range.
    double parseBpm (const juce::String& text)
    {
        return requireRange (parseNumber (text, "tempo"), lowestBpm, highestBpm, "tempo");
    }

    void addTempoChange (Transport& transport, const juce::String& text)
    {
        // With 16:90, position is 16 and bpm is 90: a change to 90 BPM at quarter note 16.
        const auto [position, bpm] = splitPair (text, ':', "--tempo-at", "Q:BPM such as 16:90");
        transport.tempo.addChange ({ parseNumber (position, "--tempo-at position"), parseBpm (bpm) });
    }
}

namespace TransportOptions
{

TimeSignature parseTimeSignature (const juce::String& text)
{
    const auto [numeratorText, denominatorText] = splitPair (text, '/', "time signature", "N/D such as 3/4");
    const auto numerator = parseInteger (numeratorText, "time-signature numerator");
    const auto denominator = parseInteger (denominatorText, "time-signature denominator");

    // Called for its check alone, so the value it returns is dropped.
    requireRange (numerator, 1, largestNumerator, "time-signature numerator");

    if (! juce::isPowerOfTwo (denominator) || denominator > largestDenominator)
        throw usageError ("invalid time signature " + quoted (text) + ": the denominator must be 1, 2, 4, 8, 16, 32 or 64");

    return { numerator, denominator };
}

std::vector<Option<Transport>> getOptions()
{
    // Only tempo-at takes OptionValues::each, since every use adds another change; the other rows
    // set a single value.
    return {
        { "tempo", "BPM", "tempo in quarter notes per minute (default 120)",
          [] (Transport& transport, const juce::String& text) { transport.tempo.setInitialBpm (parseBpm (text)); } },
        { "tempo-at", "Q:BPM", "change to this tempo at Q quarter notes (repeatable)", addTempoChange, OptionValues::each },
        { "time-signature", "N/D", "time signature (default 4/4)",
          [] (Transport& transport, const juce::String& text) { transport.timeSignature = parseTimeSignature (text); } },
        { "start", "Q", "song position of the file's first sample, in quarter notes (default 0)",
          [] (Transport& transport, const juce::String& text) { transport.startPpq = parseNumber (text, "start position"); } },
    };
}

}
