/*
 * Turns the bytes of a Standard MIDI File into tempo and metre changes placed in quarter notes.
 * read() loads the file and hands it to parse(), which checks the header and walks the chunks with
 * a single Reader, while readTrack() collects the wanted events of each track into one shared
 * list. The list is sorted by tick once the tracks are read, and only then are ticks divided into
 * quarter notes. Input that is refused ends in a thrown failure, so no partial map is returned.
 */
#include "TempoMapFile.h"

#include "ToolError.h"
#include "TransportOptions.h"

#include <algorithm>

namespace
{
    // Four bytes of chunk type, then four of length.
    constexpr size_t chunkHeaderSize = 8;
    // Format, track count and division, two bytes each.
    constexpr juce::uint32 shortestFileHeader = 6;
    constexpr int longestVariableLength = 4;
    constexpr double microsecondsPerMinute = 60.0e6;

    constexpr juce::uint8 metaEvent = 0xff, systemExclusive = 0xf0, escape = 0xf7;
    constexpr juce::uint8 tempoEvent = 0x51, timeSignatureEvent = 0x58, endOfTrack = 0x2f;
    constexpr juce::uint8 programChange = 0xc0, channelPressure = 0xd0;

    // One list holds both kinds, told apart by bpm: 0 marks a time signature. A tempo cannot be 0,
    // as it is a positive number divided by a finite one.
    struct Event
    {
        // Counted from the start of the track, so events of different tracks can be compared.
        juce::int64 tick;
        double bpm;                 // a tempo event, or
        TimeSignature signature;    // a time-signature event
    };

    /** Reads one file's bytes in order, each shortfall named after what it cuts short. */
    class Reader
    {
    public:
        Reader (const juce::uint8* bytes, size_t size, juce::String fileName)
            : data (bytes), end (size), name (std::move (fileName)) {}

        [[noreturn]] void fail (const juce::String& what) const   { throw failure (name + ": " + what); }

        size_t getPosition() const noexcept          { return position; }
        // A limit is an absolute position in the data, not a count. It must not lie before the
        // current position, or the unsigned subtraction wraps to a huge number.
        size_t remaining (size_t limit) const noexcept { return limit - position; }

        void need (size_t count, size_t limit, const juce::String& what) const
        {
            if (remaining (limit) < count)
                fail (what);
        }

        // Leaves the position where it is, so that readTrack() can look at a byte before deciding
        // whether it is a status.
        juce::uint8 peek (size_t limit, const juce::String& what) const
        {
            need (1, limit, what);
            return data[position];
        }

        juce::uint8 byte (size_t limit, const juce::String& what)
        {
            const auto value = peek (limit, what);
            ++position;
            return value;
        }

        // The first byte is the most significant: 01 E0 gives 480. More than 4 bytes would push
        // the first ones out of the result.
        juce::uint32 bigEndian (int numBytes, size_t limit, const juce::String& what)
        {
            juce::uint32 value = 0;

            for (int i = 0; i < numBytes; ++i)
                value = (value << 8) | byte (limit, what);

            return value;
        }

        // Each byte gives 7 bits, highest first, and a set top bit says that another follows: 81
        // 48 gives 1 * 128 + 72 = 200. Four bytes make at most 28 bits, so the value fits.
        juce::uint32 variableLength (size_t limit, const juce::String& what)
        {
            juce::uint32 value = 0;

            for (int i = 0; i < longestVariableLength; ++i)
            {
                const auto next = byte (limit, what);
                value = (value << 7) | (next & 0x7fu);

                if ((next & 0x80) == 0)
                    return value;
            }

            fail (what + " holds a number longer than " + juce::String (longestVariableLength) + " bytes");
        }

        // Compares without moving on, and is false when fewer than 4 bytes are left.
        bool startsWith (const char* id) const noexcept
        {
            return remaining (end) >= 4 && std::equal (id, id + 4, data + position);
        }

        // Neither this nor moveTo() checks its target, so call need() or compare with remaining()
        // first.
        void skip (size_t count) noexcept   { position += count; }
        void moveTo (size_t where) noexcept { position = where; }
        size_t getEnd() const noexcept      { return end; }

    private:
        const juce::uint8* data;
        size_t end;
        size_t position = 0;
        juce::String name;
    };

    double readTempo (Reader& reader, size_t length, size_t limit, const juce::String& track)
    {
        if (length != 3)
            reader.fail (track + " holds a tempo event of " + juce::String ((int) length) + " bytes instead of 3");

        const auto microseconds = reader.bigEndian (3, limit, track + " ends inside a tempo event");

        // Must come before the division below.
        if (microseconds == 0)
            reader.fail (track + " holds a tempo of 0 microseconds per quarter note");

        // 500000 microseconds per quarter note give 120 BPM.
        const auto bpm = microsecondsPerMinute / microseconds;

        if (bpm < TransportOptions::lowestBpm || bpm > TransportOptions::highestBpm)
            reader.fail (track + " holds a tempo of " + juce::String (bpm) + " BPM, outside "
                         + juce::String (TransportOptions::lowestBpm) + " to " + juce::String (TransportOptions::highestBpm));

        return bpm;
    }

    // Uses the first two bytes of the event and skips the rest: 6 and 3 mean 6/8. The caller has
    // already checked that the whole length lies before the limit.
    TimeSignature readTimeSignature (Reader& reader, size_t length, size_t limit, const juce::String& track)
    {
        if (length < 2)
            reader.fail (track + " holds a time-signature event of " + juce::String ((int) length) + " bytes, too short");

        const auto numerator = (int) reader.byte (limit, track);
        const auto exponent = (int) reader.byte (limit, track);
        reader.skip (length - 2);

        // The file writes the denominator as a power of two.
        const auto denominator = exponent < 31 ? 1 << exponent : 0;
        // A denominator of 0 stands for an exponent of 31 or more, whose shift would not fit an
        // int. The message then shows the power itself, and the range check below refuses it.
        const auto written = juce::String (numerator) + "/" + (denominator > 0 ? juce::String (denominator) : "2^" + juce::String (exponent));

        if (numerator < 1 || numerator > TransportOptions::largestNumerator)
            reader.fail (track + " holds the time signature " + written + ": the numerator must be 1 to "
                         + juce::String (TransportOptions::largestNumerator));

        if (denominator < 1 || denominator > TransportOptions::largestDenominator)
            reader.fail (track + " holds the time signature " + written + ": the denominator must be 1 to "
                         + juce::String (TransportOptions::largestDenominator));

        return { numerator, denominator };
    }

    /** Reads one track's events up to its chunk's end, keeping the tempo and metre. */
    void readTrack (Reader& reader, size_t limit, const juce::String& track, std::vector<Event>& events)
    {
        juce::int64 tick = 0;
        // 0 means that no channel message has set a status to repeat.
        juce::uint8 runningStatus = 0;
        bool ended = false;
        const auto inside = track + " ends inside an event";

        while (reader.getPosition() < limit)
        {
            if (ended)
                reader.fail (track + " holds events after its end-of-track event");

            // The file stores the distance from the previous event, so passed-over events must add
            // theirs too.
            tick += reader.variableLength (limit, inside);
            // Only peeked at, because under running status this byte is already data and must stay
            // unread. After 90 3C 40 and a delta time, 3E 40 is another message with status 90.
            auto status = reader.peek (limit, inside);

            if (status >= 0x80)
                reader.skip (1);
            else if (runningStatus != 0)
                status = runningStatus;   // the byte starts the data of another message of the same kind
            else
                reader.fail (track + " holds a data byte where an event must start");

            if (status == metaEvent)
            {
                // Meta and system-exclusive events end running status, so a data byte after them
                // is an error.
                runningStatus = 0;
                const auto type = reader.byte (limit, inside);
                const auto length = (size_t) reader.variableLength (limit, inside);
                reader.need (length, limit, inside);
                // Fixed before the payload is read, so the next event is found whether the payload
                // was read in full, in part or not at all.
                const auto next = reader.getPosition() + length;

                if (type == tempoEvent)
                    events.push_back ({ tick, readTempo (reader, length, limit, track), {} });
                else if (type == timeSignatureEvent)
                    events.push_back ({ tick, 0.0, readTimeSignature (reader, length, limit, track) });
                else if (type == endOfTrack)
                    ended = true;

                reader.moveTo (next);
            }
            else if (status == systemExclusive || status == escape)
            {
                runningStatus = 0;
                const auto length = (size_t) reader.variableLength (limit, inside);
                reader.need (length, limit, inside);
                reader.skip (length);
            }
            else if (status >= systemExclusive)
            {
                // F0, F7 and FF are handled above, which leaves F1 to F6 and F8 to FE.
                reader.fail (track + " holds the status byte " + juce::String::toHexString ((int) status) + ", which no file holds");
            }
            else
            {
                runningStatus = status;
                // The low four bits are the channel, which does not affect the length of the
                // message.
                const auto kind = status & 0xf0;
                const size_t dataBytes = (kind == programChange || kind == channelPressure) ? 1 : 2;
                reader.need (dataBytes, limit, inside);
                reader.skip (dataBytes);
            }
        }
    }
}

namespace TempoMapFile
{

Map parse (const void* bytes, size_t size, const juce::String& name)
{
    Reader reader (static_cast<const juce::uint8*> (bytes), size, name);
    const auto end = reader.getEnd();

    if (! reader.startsWith ("MThd"))
        reader.fail ("not a Standard MIDI File (it does not start with \"MThd\")");

    reader.skip (4);
    const auto headerLength = reader.bigEndian (4, end, "the header is cut short");

    if (headerLength < shortestFileHeader)
        reader.fail ("the header is " + juce::String (headerLength) + " bytes long instead of " + juce::String (shortestFileHeader));

    // Covers the three fields below, which therefore need no message of their own.
    reader.need (headerLength, end, "the header is cut short");
    const auto headerEnd = reader.getPosition() + headerLength;
    const auto format = reader.bigEndian (2, end, {});
    const auto numTracks = reader.bigEndian (2, end, {});
    const auto division = reader.bigEndian (2, end, {});
    // A header may be longer than its three fields; the length it gives decides where the chunks
    // start.
    reader.moveTo (headerEnd);

    if (format > 1)
        reader.fail ("a MIDI file of format " + juce::String (format) + ", which holds no one tempo map; format 0 or 1 does");

    if ((division & 0x8000) != 0)
        reader.fail ("the file counts time in SMPTE frames, not in ticks per quarter note");

    // The division turns ticks into quarter notes further down, so it must not be 0.
    if (division == 0)
        reader.fail ("the header gives 0 ticks per quarter note");

    std::vector<Event> events;

    // Advances only past track chunks, so that other chunks do not count towards the promised
    // number. What follows the last promised track is not read.
    for (juce::uint32 track = 1; track <= numTracks;)
    {
        const auto trackName = "track " + juce::String (track);

        if (reader.remaining (end) == 0)
            reader.fail ("the header promises " + juce::String (numTracks) + " tracks, the file holds "
                         + juce::String (track - 1));

        reader.need (chunkHeaderSize, end, trackName + " is cut short");
        const auto isTrack = reader.startsWith ("MTrk");
        reader.skip (4);
        const auto length = (size_t) reader.bigEndian (4, end, {});

        // Compared with what remains, not added to the position first, so a huge length cannot
        // overflow the sum.
        if (length > reader.remaining (end))
            reader.fail (trackName + " is " + juce::String ((juce::int64) length) + " bytes long, past the file's end");

        const auto chunkEnd = reader.getPosition() + length;

        // Chunks of other kinds are for other readers.
        if (isTrack)
        {
            readTrack (reader, chunkEnd, trackName, events);
            ++track;
        }

        // For a chunk of another kind, this is what passes over its content.
        reader.moveTo (chunkEnd);
    }

    // Of events at the same tick, the last in the file holds.
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.tick < b.tick; });

    Map map;

    for (const auto& event : events)
    {
        // With 480 ticks per quarter note, tick 720 lies at 1.5.
        const auto ppq = (double) event.tick / (double) division;

        if (event.bpm > 0.0)
            map.tempo.addChange ({ ppq, event.bpm });
        else
            map.metreChanges.push_back ({ ppq, event.signature });

        // Stays true once a tempo is found; otherwise the map keeps its initial tempo and the
        // caller can say so.
        map.hasTempo = map.hasTempo || event.bpm > 0.0;
    }

    return map;
}

Map read (const juce::File& file)
{
    juce::MemoryBlock bytes;

    // Tested apart from loading, so that a missing file and an unreadable one get different
    // messages.
    if (! file.existsAsFile())
        throw failure ("no such tempo map file: " + quoted (file));

    if (! file.loadFileAsData (bytes))
        throw failure ("cannot read the tempo map file " + quoted (file));

    return parse (bytes.getData(), bytes.getSize(), quoted (file));
}

}
