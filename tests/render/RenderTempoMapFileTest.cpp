// The renderer given a song's tempo map as a Standard MIDI File: it renders as the same map
// given by options does, and refuses a damaged file before it writes anything.

#include "support/RenderTestFiles.h"
#include "support/TempoMapFiles.h"
#include "support/ToolRuns.h"

#include <gmock/gmock.h>

#include <vector>

namespace
{

using namespace TempoMapFiles;

// Runs the renderer on a track of clicks with a tempo map, and checks the rendered files and the
// printed summary. Maps that change tempo are rendered twice, from the MIDI file and from options,
// and the two outputs must agree byte for byte; damaged maps must be refused with no output. Each
// test writes in.wav or its own takes first, then the map, then runs the renderer. writeMap
// appends to map.mid, so it may be called only once for each scratch folder.
juce::File writeMap (const ScratchFolder& scratch, const Bytes& bytes)
{
    const auto file = scratch / "map.mid";
    file.create();
    file.appendData (bytes.data(), bytes.size());
    return file;
}

// The track has 336000 frames, 7 seconds at 48 kHz. A map that changes at quarter note 8 does so
// at sample 192000, which leaves 144000 samples, or 6.25 beats at 125 BPM, to be played at the new
// tempo.
juce::AudioBuffer<float> someClicks()
{
    // A click on every 5000th sample of 14 beats at 120 BPM, the grid steps of either metre apart.
    juce::AudioBuffer<float> audio (2, 14 * 24000);
    // Only the clicks are set below, and a new buffer's other samples are undefined until cleared.
    audio.clear();

    for (int t = 0; t < audio.getNumSamples(); t += 5000)
    {
        // The channels differ in level and sign, so a swapped or copied channel would change the
        // output.
        audio.setSample (0, t, 0.5f);
        audio.setSample (1, t, -0.25f);
    }

    return audio;
}

// Expects in.wav to be in the folder already. The fixed offset of one beat makes the delay follow
// the tempo, so a wrong map would alter the audio and not just the summary.
ProgramRun render (const ScratchFolder& scratch, const juce::StringArray& options, const juce::String& outputName = "out.wav")
{
    auto arguments = options;
    arguments.addArray ({ "--offset", "+1 beat", (scratch / "in.wav").getFullPathName(), (scratch / outputName).getFullPathName() });
    return runProgram (Programs::renderer(), arguments);
}

//==============================================================================
class TempoMapFile : public testing::TestWithParam<MapFile> {};

// The options act as the reference: whatever they render, the file has to render too.
TEST_P (TempoMapFile, RendersTheSameBitsAsTheSameMapGivenByOptions)
{
    const ScratchFolder scratch;
    writeAudioFile (scratch / "in.wav", someClicks(), 48000.0, 32);
    const auto map = writeMap (scratch, GetParam().bytes);

    // The two outputs need different names, or the second render would replace the first before
    // they are compared.
    const auto fromFile = render (scratch, { "--tempo-map", map.getFullPathName() }, "from-file.wav");
    const auto fromOptions = render (scratch, changingMapOptions(), "from-options.wav");
    ASSERT_EQ (fromFile.exitCode, 0) << fromFile.output;
    ASSERT_EQ (fromOptions.exitCode, 0) << fromOptions.output;

    EXPECT_THAT (fromFile.output.toStdString(), testing::HasSubstr ("tempo 120 BPM, 125 BPM from quarter note 8"));
    // Eight quarter notes fill two bars of 4/4, so the change opens bar 3. At 24000 samples a beat
    // it falls on sample 8 * 24000 = 192000, as the latency line also says.
    EXPECT_THAT (fromFile.output.toStdString(), testing::HasSubstr ("metre 4/4, 3/4 from quarter note 8 (bar 3)"));
    // A beat at 125 BPM is 48000 * 60 / 125 samples.
    EXPECT_THAT (fromFile.output.toStdString(), testing::HasSubstr ("latency 24000 samples, 23040 samples from quarter note 8 (sample 192000)"));

    juce::MemoryBlock a, b;
    (scratch / "from-file.wav").loadFileAsData (a);
    (scratch / "from-options.wav").loadFileAsData (b);
    // Compares the files whole, headers included, and not just their samples.
    EXPECT_TRUE (a == b);
}

INSTANTIATE_TEST_SUITE_P (Files, TempoMapFile, testing::ValuesIn (changingMaps()),
                          [] (const testing::TestParamInfo<MapFile>& paramInfo) { return std::string (paramInfo.param.name); });

// Guards against a map that serves the first file of a batch and is lost or shifted for the next.
TEST (TempoMapFileInABatch, PlaysEveryFileThroughTheSameMap)
{
    const ScratchFolder scratch;
    (scratch / "batch").createDirectory();
    const auto map = writeMap (scratch, changingMaps().front().bytes);

    // Two takes of different levels, each rendered alone through the same map by options.
    const std::vector<juce::File> takes { scratch / "take-1.wav", scratch / "take-2.wav" };
    // With --output-dir there is no OUTPUT argument: the paths added below are all inputs, and
    // each result keeps its input's file name.
    juce::StringArray batch { "--tempo-map", map.getFullPathName(), "--offset", "+1 beat",
                              "--output-dir", (scratch / "batch").getFullPathName() };

    for (size_t i = 0; i < takes.size(); ++i)
    {
        auto audio = someClicks();
        // Gains of 1 and 1/2. With equal takes, a batch that wrote the first one twice would go
        // unnoticed.
        audio.applyGain (1.0f / (float) (i + 1));
        writeAudioFile (takes[i], audio, 48000.0, 32);
        batch.add (takes[i].getFullPathName());
    }

    const auto run = runProgram (Programs::renderer(), batch);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    for (const auto& take : takes)
    {
        auto alone = changingMapOptions();
        // The "alone-" prefix keeps this output from replacing the take it is made from, which
        // lies in the same folder.
        alone.addArray ({ "--offset", "+1 beat", take.getFullPathName(), (scratch / ("alone-" + take.getFileName())).getFullPathName() });
        const auto single = runProgram (Programs::renderer(), alone);
        ASSERT_EQ (single.exitCode, 0) << single.output;

        juce::MemoryBlock fromBatch, fromOptions;
        (scratch / "batch").getChildFile (take.getFileName()).loadFileAsData (fromBatch);
        (scratch / ("alone-" + take.getFileName())).loadFileAsData (fromOptions);
        // The size is checked because two files that could not be read would leave two empty
        // blocks, and those compare equal.
        EXPECT_TRUE (fromBatch.getSize() > 0 && fromBatch == fromOptions) << take.getFileName();
    }
}

TEST (TempoMapFileWithoutTempo, PlaysAt120BpmIn4_4AndSaysSo)
{
    const ScratchFolder scratch;
    writeAudioFile (scratch / "in.wav", someClicks(), 48000.0, 32);
    const auto map = writeMap (scratch, withoutMap());

    const auto run = render (scratch, { "--tempo-map", map.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    // The line breaks are part of the check: nothing may follow "120 BPM" or "4/4", so no later
    // change is listed.
    EXPECT_THAT (run.output.toStdString(), testing::HasSubstr ("tempo 120 BPM\n  metre 4/4\n"));
    // The user must also be told that the tempo is a default and was not read from the file.
    EXPECT_THAT (run.output.toStdString(), testing::HasSubstr ("holds no tempo event: 120 BPM"));
}

TEST (TempoMapSummary, ShowsTheFirstEntriesOfALongMapAndHowManyMore)
{
    const ScratchFolder scratch;
    writeAudioFile (scratch / "in.wav", someClicks(), 48000.0, 32);

    // Five changes and the starting 120 BPM make six entries. The summary shows four and counts
    // the last two, 103 and 104 BPM, as "2 more".
    const auto run = render (scratch, { "--tempo-at", "1:100", "--tempo-at", "2:101", "--tempo-at", "3:102",
                                        "--tempo-at", "4:103", "--tempo-at", "5:104" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_THAT (run.output.toStdString(),
                 testing::HasSubstr ("tempo 120 BPM, 100 BPM from quarter note 1, 101 BPM from quarter note 2, "
                                     "102 BPM from quarter note 3 and 2 more\n"));
}

//==============================================================================
class DamagedTempoMap : public testing::TestWithParam<MapFile> {};

// The folder starts without an out.wav, so finding none afterwards shows that the refusal came
// before the output was made.
TEST_P (DamagedTempoMap, IsRefusedByNameBeforeAnythingIsWritten)
{
    const auto& c = GetParam();
    const ScratchFolder scratch;
    writeAudioFile (scratch / "in.wav", someClicks(), 48000.0, 32);
    const auto map = writeMap (scratch, c.bytes);

    const auto run = render (scratch, { "--tempo-map", map.getFullPathName() });
    EXPECT_NE (run.exitCode, 0);
    // The full path has to appear, so that the user knows it is the map and not the audio that was
    // refused.
    EXPECT_THAT (run.output.toStdString(), testing::HasSubstr (map.getFullPathName().toStdString()));
    EXPECT_THAT (run.output.toStdString(), testing::HasSubstr (c.says));
    EXPECT_FALSE ((scratch / "out.wav").exists());
}

INSTANTIATE_TEST_SUITE_P (Files, DamagedTempoMap, testing::ValuesIn (damagedMaps()),
                          [] (const testing::TestParamInfo<MapFile>& paramInfo) { return std::string (paramInfo.param.name); });

// Covers faults in how the map is given, where the map's content plays no part.
TEST (TempoMapOptions, AMissingFileOrAMapGivenTwiceIsRefused)
{
    const ScratchFolder scratch;
    writeAudioFile (scratch / "in.wav", someClicks(), 48000.0, 32);
    const auto map = writeMap (scratch, changingMaps().front().bytes);

    const auto missing = render (scratch, { "--tempo-map", (scratch / "none.mid").getFullPathName() });
    EXPECT_NE (missing.exitCode, 0);
    EXPECT_THAT (missing.output.toStdString(), testing::HasSubstr ("no such tempo map file"));

    // Each option is joined to its value by "=", so that it fits in a single argument.
    for (const auto* option : { "--tempo=90", "--tempo-at=4:90", "--time-signature=3/4", "--time-signature-at=4:3/4" })
    {
        const auto both = render (scratch, { "--tempo-map", map.getFullPathName(), option });
        // Here the exact status matters, unlike for a missing or damaged map, where any non-zero
        // one passes.
        EXPECT_EQ (both.exitCode, 2) << option;
        EXPECT_THAT (both.output.toStdString(), testing::HasSubstr ("--tempo-map gives the tempo and time signatures")) << option;
    }

    // One check is enough for all five runs, as they share an output name and nothing here deletes
    // it in between.
    EXPECT_FALSE ((scratch / "out.wav").exists());
}

} // namespace
