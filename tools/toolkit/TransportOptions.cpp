/*
 * Turns the text of the song options into a Transport. A tool gives getSpecs() to its command line
 * first, and read() then looks up the same names in the parsed result. Options that are absent
 * take their defaults, and the pieces of those given are parsed and checked one by one.
 */
#include "TransportOptions.h"

#include "ToolError.h"

namespace
{
    constexpr double defaultBpm = 120.0;
    constexpr double lowestBpm = 1.0;
    constexpr double highestBpm = 999.0;
    constexpr int largestNumerator = 64;
    constexpr int largestDenominator = 64;

    double parseBpm (const juce::String& text)
    {
        // Both --tempo and --tempo-at come through here, so they share one range.
        return requireRange (parseNumber (text, "tempo"), lowestBpm, highestBpm, "tempo");
    }

    // For example, "6/8" becomes { 6, 8 }, which makes a bar of 6 * 4.0 / 8 = 3 quarter notes.
    TimeSignature parseTimeSignature (const juce::String& text)
    {
        const auto [numeratorText, denominatorText] = splitPair (text, '/', "time signature", "N/D such as 3/4");
        const auto numerator = parseInteger (numeratorText, "time-signature numerator");
        const auto denominator = parseInteger (denominatorText, "time-signature denominator");

        requireRange (numerator, 1, largestNumerator, "time-signature numerator");

        if (! juce::isPowerOfTwo (denominator) || denominator > largestDenominator)
            throw usageError ("invalid time signature " + quoted (text) + ": the denominator must be 1, 2, 4, 8, 16, 32 or 64");

        return { numerator, denominator };
    }
}

namespace TransportOptions
{

std::vector<OptionSpec> getSpecs()
{
    return { { "tempo", true }, { "tempo-at", true }, { "time-signature", true }, { "start", true } };
}

juce::String getHelp()
{
    // The defaults are spelled out in this text, so a change to defaultBpm or to TimeSignature's
    // initial values must be repeated here.
    return "  --tempo BPM             tempo in quarter notes per minute (default 120)\n"
           "  --tempo-at Q:BPM        change to this tempo at Q quarter notes (repeatable)\n"
           "  --time-signature N/D    time signature (default 4/4)\n"
           "  --start Q               song position of the file's first sample, in quarter notes (default 0)\n";
}

Transport read (const CommandLine& commandLine)
{
    std::vector<TempoChange> changes;

    for (const auto& change : commandLine.getValues ("tempo-at"))
    {
        const auto [position, bpm] = splitPair (change, ':', "--tempo-at", "Q:BPM such as 16:90");
        // "16:90" becomes { 16.0, 90.0 }. Entries stay in the order given, and positions are
        // neither sorted nor compared here.
        changes.push_back ({ parseNumber (position, "--tempo-at position"), parseBpm (bpm) });
    }

    const auto bpm = commandLine.getValue ("tempo");
    const auto signature = commandLine.getValue ("time-signature");
    const auto start = commandLine.getValue ("start");

    // Braces evaluate from left to right, so tempo is parsed before signature and start.
    return { TempoMap (bpm ? parseBpm (*bpm) : defaultBpm, std::move (changes)),
             signature ? parseTimeSignature (*signature) : TimeSignature(),
             start ? parseNumber (*start, "start position") : 0.0 };
}

}
