/*
 * Builds Standard MIDI Files in memory from small byte-string pieces: a header, track chunks and
 * single events, joined with +. Each event piece starts with its own delta time, so pieces can be
 * strung together in any order inside a track. The intact files all describe the same tempo map in
 * different layouts, while the damaged ones reuse the same pieces with a wrong value, length or
 * order.
 */
#include "TempoMapFiles.h"

namespace TempoMapFiles
{

namespace
{
    constexpr int ticksPerQuarter = 480;

    Bytes operator+ (Bytes a, const Bytes& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    // Writes the lowest numBytes bytes, highest first: 500000 in three bytes becomes 07 a1 20.
    // Higher bits that do not fit are dropped.
    Bytes bigEndian (juce::uint32 value, int numBytes)
    {
        Bytes bytes;

        for (int i = numBytes - 1; i >= 0; --i)
            bytes.push_back ((juce::uint8) (value >> (8 * i)));

        return bytes;
    }

    // The chunk length of 6 covers the three two-byte fields after it: format, track count and
    // division.
    Bytes header (int format, int numTracks, int division = ticksPerQuarter)
    {
        return Bytes { 'M', 'T', 'h', 'd' } + bigEndian (6, 4) + bigEndian ((juce::uint32) format, 2)
             + bigEndian ((juce::uint32) numTracks, 2) + bigEndian ((juce::uint32) division, 2);
    }

    /** A track chunk of the events, whose length says extraLength bytes more than they hold. */
    Bytes track (const Bytes& events, int extraLength = 0)
    {
        return Bytes { 'M', 'T', 'r', 'k' } + bigEndian ((juce::uint32) ((int) events.size() + extraLength), 4) + events;
    }

    // Delta times: none, or the two bytes of 8 quarter notes, 3840 ticks.
    const Bytes now { 0 };
    // Each byte carries seven bits, and the top bit says that another follows: 0x1e * 128 + 0 = 30
    // * 128 = 3840.
    const Bytes eightQuartersLater { 0x9e, 0x00 };

    // The event gives the length of a quarter note, so 500000 microseconds mean 60000000 / 500000
    // = 120 BPM.
    Bytes tempo (juce::uint32 microseconds, const Bytes& delta = now)
    {
        return delta + Bytes { 0xff, 0x51, 3 } + bigEndian (microseconds, 3);
    }

    // The file stores the denominator as a power of two: 2 stands for 4, so metre (3, 2) is 3/4.
    Bytes metre (int numerator, int exponentOfDenominator, const Bytes& delta = now)
    {
        return delta + Bytes { 0xff, 0x58, 4, (juce::uint8) numerator, (juce::uint8) exponentOfDenominator, 24, 8 };
    }

    const Bytes endOfTrack { 0, 0xff, 0x2f, 0 };

    // A note on and, in running status, another, and both notes off.
    const Bytes notes { 0, 0x90, 60, 100, 10, 64, 100, 20, 60, 0, 0, 64, 0 };

    // The second tempo carries the whole wait of 3840 ticks, and the metre after it has a delta of
    // 0, so both take effect at quarter note 8. These constants use now and eightQuartersLater
    // while being initialised, so they must stay below them.
    const Bytes changingMap = tempo (500000) + metre (4, 2) + tempo (480000, eightQuartersLater) + metre (3, 2);
    const Bytes tempoTrack = track (tempo (500000) + endOfTrack);
}

const std::vector<MapFile>& changingMaps()
{
    // Delta times count within their own track, which is why the spread-out map has the
    // eight-quarter wait in both tracks.
    static const std::vector<MapFile> files {
        { "Format0", header (0, 1) + track (changingMap + notes + endOfTrack) },
        { "Format1TempoTrackAndNotes", header (1, 2) + track (changingMap + endOfTrack) + track (notes + endOfTrack) },
        { "Format1MapSpreadOverTracks", header (1, 2) + track (tempo (500000) + tempo (480000, eightQuartersLater) + endOfTrack)
                                        + track (metre (4, 2) + metre (3, 2, eightQuartersLater) + notes + endOfTrack) },
    };

    return files;
}

juce::StringArray changingMapOptions()
{
    // Mirrors changingMap: 8 is the quarter note of the change, and 125 BPM is 60000000 / 480000.
    // Change the two together.
    return { "--tempo", "120", "--tempo-at", "8:125", "--time-signature-at", "8:3/4" };
}

Bytes withoutMap()
{
    return header (0, 1) + track (notes + endOfTrack);
}

const std::vector<MapFile>& damagedMaps()
{
    // The expected texts depend on the bytes. In TrackPastTheEnd the tempo event takes 7 bytes and
    // the end of track 4, and 100 extra make the 111 in its message. Smpte sets the top bit of the
    // division, which marks SMPTE time instead of ticks. EventCutShort announces three tempo bytes
    // but holds one, and DeltaTooLong sets the continuation bit in four bytes, so that a fifth is
    // needed. Where tempoTrack is used, the track itself is intact and only the header is at
    // fault.
    static const std::vector<MapFile> files {
        { "NotMidi",               { 'R', 'I', 'F', 'F', 0, 0, 0, 0 },                   "not a Standard MIDI File" },
        { "Empty",                 {},                                                   "not a Standard MIDI File" },
        { "HeaderCutShort",        { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1 },             "the header is cut short" },
        { "HeaderTooShort",        { 'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 0, 0, 1 },       "the header is 4 bytes long instead of 6" },
        { "Format2",               header (2, 1) + tempoTrack,                           "format 2" },
        { "Smpte",                 header (1, 1, 0xe728) + tempoTrack,                   "SMPTE frames" },
        { "NoTicks",               header (1, 1, 0) + tempoTrack,                        "0 ticks per quarter note" },
        { "MissingTrack",          header (1, 2) + tempoTrack,                           "the header promises 2 tracks, the file holds 1" },
        { "TrackPastTheEnd",       header (0, 1) + track (tempo (500000) + endOfTrack, 100), "track 1 is 111 bytes long, past the file's end" },
        { "TrackCutShort",         header (0, 1) + Bytes { 'M', 'T', 'r' },              "track 1 is cut short" },
        { "EventCutShort",         header (0, 1) + track ({ 0, 0xff, 0x51, 3, 0x07 }),  "track 1 ends inside an event" },
        { "TempoZero",             header (0, 1) + track (tempo (0) + endOfTrack),       "a tempo of 0 microseconds" },
        { "NumeratorZero",         header (0, 1) + track (metre (0, 2) + endOfTrack),    "time signature 0/4" },
        { "DenominatorOutOfRange", header (0, 1) + track (metre (4, 40) + endOfTrack),   "time signature 4/2^40" },
        { "EventsAfterTheEnd",     header (0, 1) + track (endOfTrack + tempo (500000)),  "events after its end-of-track event" },
        { "DataWithoutStatus",     header (0, 1) + track (Bytes { 0, 60, 100 } + endOfTrack), "a data byte where an event must start" },
        { "DeltaTooLong",          header (0, 1) + track ({ 0x81, 0x81, 0x81, 0x81, 0x01, 0xff, 0x2f, 0 }), "longer than 4 bytes" },
    };

    return files;
}

}
