// The renderer given a song's tempo map as a Standard MIDI File: it renders as the same map
// given by options does, and refuses a damaged file before it writes anything.

#include "support/RenderTestFiles.h"
#include "support/ToolRuns.h"

#include <gmock/gmock.h>

#include <vector>

namespace
{

using Bytes = std::vector<juce::uint8>;

constexpr int ticksPerQuarter = 480;

Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

Bytes bigEndian (juce::uint32 value, int numBytes)
{
    Bytes bytes;

    for (int i = numBytes - 1; i >= 0; --i)
        bytes.push_back ((juce::uint8) (value >> (8 * i)));

    return bytes;
}

Bytes header (int format, int numTracks, int division = ticksPerQuarter)
{
    return Bytes { 'M', 'T', 'h', 'd' } + bigEndian (6, 4) + bigEndian ((juce::uint32) format, 2)
         + bigEndian ((juce::uint32) numTracks, 2) + bigEndian ((juce::uint32) division, 2);
}

Bytes track (const Bytes& events, int extraLength = 0)
{
    return Bytes { 'M', 'T', 'r', 'k' } + bigEndian ((juce::uint32) ((int) events.size() + extraLength), 4) + events;
}

// Events with a delta time of one byte (below 128 ticks) or the two bytes of 8 quarter notes.
const Bytes atEightQuarters { 0x9e, 0x00 };   // 8 * 480 = 3840 ticks
Bytes tempo (juce::uint32 microseconds, const Bytes& delta = { 0 })    { return delta + Bytes { 0xff, 0x51, 3 } + bigEndian (microseconds, 3); }
Bytes metre (int numerator, int exponent, const Bytes& delta = { 0 })  { return delta + Bytes { 0xff, 0x58, 4, (juce::uint8) numerator, (juce::uint8) exponent, 24, 8 }; }
const Bytes endOfTrack { 0, 0xff, 0x2f, 0 };
// A note on and, in running status, another and their ends.
const Bytes notes { 0, 0x90, 60, 100, 10, 64, 100, 20, 60, 0, 0, 64, 0 };

// 120 BPM in 4/4, then 125 BPM (480000 microseconds a quarter note) in 3/4 at quarter note 8.
const Bytes changingMap = tempo (500000) + metre (4, 2) + tempo (480000, atEightQuarters) + metre (3, 2);
const juce::StringArray changingMapOptions { "--tempo", "120", "--tempo-at", "8:125", "--time-signature-at", "8:3/4" };

juce::File writeMap (const ScratchFolder& scratch, const Bytes& bytes)
{
    const auto file = scratch / "map.mid";
    file.create();
    file.appendData (bytes.data(), bytes.size());
    return file;
}

juce::AudioBuffer<float> someClicks()
{
    // A click on every 5000th sample of 14 beats at 120 BPM, the grid steps of either metre apart.
    juce::AudioBuffer<float> audio (2, 14 * 24000);
    audio.clear();

    for (int t = 0; t < audio.getNumSamples(); t += 5000)
    {
        audio.setSample (0, t, 0.5f);
        audio.setSample (1, t, -0.25f);
    }

    return audio;
}

ProgramRun render (const ScratchFolder& scratch, const juce::StringArray& options, const juce::String& outputName = "out.wav")
{
    auto arguments = options;
    arguments.addArray ({ "--offset", "+1 beat", (scratch / "in.wav").getFullPathName(), (scratch / outputName).getFullPathName() });
    return runProgram (Programs::renderer(), arguments);
}

//==============================================================================
struct MapFile
{
    const char* id;
    Bytes bytes;
};

const MapFile mapFiles[] {
    { "Format0", header (0, 1) + track (changingMap + notes + endOfTrack) },
    { "Format1TempoTrackAndNotes", header (1, 2) + track (changingMap + endOfTrack) + track (notes + endOfTrack) },
    { "Format1MapSpreadOverTracks", header (1, 2) + track (tempo (500000) + tempo (480000, atEightQuarters) + endOfTrack)
                                                  + track (metre (4, 2) + metre (3, 2, atEightQuarters) + notes + endOfTrack) },
};

class TempoMapFile : public testing::TestWithParam<MapFile> {};

TEST_P (TempoMapFile, RendersTheSameBitsAsTheSameMapGivenByOptions)
{
    const ScratchFolder scratch;
    writeAudioFile (scratch / "in.wav", someClicks(), 48000.0, 32);
    const auto map = writeMap (scratch, GetParam().bytes);

    const auto fromFile = render (scratch, { "--tempo-map", map.getFullPathName() }, "from-file.wav");
    const auto fromOptions = render (scratch, changingMapOptions, "from-options.wav");
    ASSERT_EQ (fromFile.exitCode, 0) << fromFile.output;
    ASSERT_EQ (fromOptions.exitCode, 0) << fromOptions.output;

    EXPECT_THAT (fromFile.output.toStdString(), testing::HasSubstr ("tempo 120 BPM, 125 BPM from quarter note 8"));
    EXPECT_THAT (fromFile.output.toStdString(), testing::HasSubstr ("metre 4/4, 3/4 from quarter note 8 (bar 3)"));

    juce::MemoryBlock a, b;
    (scratch / "from-file.wav").loadFileAsData (a);
    (scratch / "from-options.wav").loadFileAsData (b);
    EXPECT_TRUE (a == b);
}

INSTANTIATE_TEST_SUITE_P (Files, TempoMapFile, testing::ValuesIn (mapFiles),
                          [] (const testing::TestParamInfo<MapFile>& paramInfo) { return std::string (paramInfo.param.id); });

TEST (TempoMapFileWithoutTempo, PlaysAt120BpmIn4_4AndSaysSo)
{
    const ScratchFolder scratch;
    writeAudioFile (scratch / "in.wav", someClicks(), 48000.0, 32);
    const auto map = writeMap (scratch, header (0, 1) + track (notes + endOfTrack));

    const auto run = render (scratch, { "--tempo-map", map.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_THAT (run.output.toStdString(), testing::HasSubstr ("tempo 120 BPM\n  metre 4/4\n"));
    EXPECT_THAT (run.output.toStdString(), testing::HasSubstr ("holds no tempo event: 120 BPM"));
}

//==============================================================================
struct DamagedMap
{
    const char* id;
    Bytes bytes;
    const char* says;
};

const Bytes goodTrack = track (tempo (500000) + endOfTrack);

const DamagedMap damagedMaps[] {
    { "NotMidi",              Bytes { 'R', 'I', 'F', 'F', 0, 0, 0, 0 },          "not a Standard MIDI File" },
    { "Empty",                Bytes {},                                          "not a Standard MIDI File" },
    { "HeaderCutShort",       Bytes { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1 },    "the header is cut short" },
    { "HeaderTooShort",       Bytes { 'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 0, 0, 1 }, "the header is 4 bytes long instead of 6" },
    { "Format2",              header (2, 1) + goodTrack,                         "format 2" },
    { "Smpte",                header (1, 1, 0xe728) + goodTrack,                 "SMPTE frames" },
    { "NoTicks",              header (1, 1, 0) + goodTrack,                      "0 ticks per quarter note" },
    { "MissingTrack",         header (1, 2) + goodTrack,                         "the header promises 2 tracks, the file holds 1" },
    { "TrackPastTheEnd",      header (0, 1) + track (tempo (500000) + endOfTrack, 100), "track 1 is 111 bytes long, past the file's end" },
    { "TrackCutShort",        header (0, 1) + Bytes { 'M', 'T', 'r' },           "track 1 is cut short" },
    { "EventCutShort",        header (0, 1) + track (Bytes { 0, 0xff, 0x51, 3, 0x07 }), "track 1 ends inside an event" },
    { "TempoZero",            header (0, 1) + track (tempo (0) + endOfTrack),    "a tempo of 0 microseconds" },
    { "NumeratorZero",        header (0, 1) + track (metre (0, 2) + endOfTrack), "time signature 0/4" },
    { "DenominatorOutOfRange", header (0, 1) + track (metre (4, 40) + endOfTrack), "time signature 4/2^40" },
    { "EventsAfterTheEnd",    header (0, 1) + track (endOfTrack + tempo (500000)), "events after its end-of-track event" },
    { "DataWithoutStatus",    header (0, 1) + track (Bytes { 0, 60, 100 } + endOfTrack), "a data byte where an event must start" },
    { "DeltaTooLong",         header (0, 1) + track (Bytes { 0x81, 0x81, 0x81, 0x81, 0x01, 0xff, 0x2f, 0 }), "longer than 4 bytes" },
};

class DamagedTempoMap : public testing::TestWithParam<DamagedMap> {};

TEST_P (DamagedTempoMap, IsRefusedByNameBeforeAnythingIsWritten)
{
    const auto& c = GetParam();
    const ScratchFolder scratch;
    writeAudioFile (scratch / "in.wav", someClicks(), 48000.0, 32);
    const auto map = writeMap (scratch, c.bytes);

    const auto run = render (scratch, { "--tempo-map", map.getFullPathName() });
    EXPECT_NE (run.exitCode, 0);
    EXPECT_THAT (run.output.toStdString(), testing::HasSubstr (map.getFullPathName().toStdString()));
    EXPECT_THAT (run.output.toStdString(), testing::HasSubstr (c.says));
    EXPECT_FALSE ((scratch / "out.wav").exists());
}

INSTANTIATE_TEST_SUITE_P (Files, DamagedTempoMap, testing::ValuesIn (damagedMaps),
                          [] (const testing::TestParamInfo<DamagedMap>& paramInfo) { return std::string (paramInfo.param.id); });

TEST (TempoMapOptions, AMissingFileOrAMapGivenTwiceIsRefused)
{
    const ScratchFolder scratch;
    writeAudioFile (scratch / "in.wav", someClicks(), 48000.0, 32);
    const auto map = writeMap (scratch, header (0, 1) + goodTrack);

    const auto missing = render (scratch, { "--tempo-map", (scratch / "none.mid").getFullPathName() });
    EXPECT_NE (missing.exitCode, 0);
    EXPECT_THAT (missing.output.toStdString(), testing::HasSubstr ("no such tempo map file"));

    for (const auto* option : { "--tempo=90", "--tempo-at=4:90", "--time-signature=3/4", "--time-signature-at=4:3/4" })
    {
        const auto both = render (scratch, { "--tempo-map", map.getFullPathName(), option });
        EXPECT_EQ (both.exitCode, 2) << option;
        EXPECT_THAT (both.output.toStdString(), testing::HasSubstr ("--tempo-map gives the tempo and time signatures")) << option;
    }

    EXPECT_FALSE ((scratch / "out.wav").exists());
}

} // namespace
