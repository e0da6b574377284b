#include "AudioFiles.h"
#include "EffectControls.h"
#include "support/HostileRuns.h"
#include "support/RenderTestFiles.h"
#include "support/TestSignal.h"
#include "support/ToolRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace
{
/*  Debian's ardour package, driven headless through its Lua interpreter with the Dummy
    backend. The installed bundles stay out of it: Ardour gets a home of its own.
*/
const juce::File ardourLua ("/usr/bin/ardour7-lua");
const juce::File ardourLibraries ("/usr/lib/ardour7");

constexpr double sampleRate = 48000.0;
constexpr const char* pluginName = "Kelvaro Zanther";
constexpr std::array<const char*, 2> formats { "VST3", "LV2" };

constexpr int beat = 24000;                // at 120 BPM
constexpr int latencyAtTheStart = beat;

constexpr int gridStep = beat / 4;        // in 4/4

std::vector<int> everyGridStep (int count)
{
    std::vector<int> clicks;

    for (int k = 0; k < count; ++k)
        clicks.push_back (k * gridStep);

    return clicks;
}

/** A session of the test: its tempo map, the clicks its track holds and how much of it is
    exported, from its first sample.
*/
struct SessionPlan
{
    const char* name;
    std::vector<const char*> tempoMap;   // "QUARTER:BPM:NUMERATOR/DENOMINATOR" a section
    std::vector<int> clicks;
    int exportLength;
};

// Two clicks in the 4/4 bars at 120 BPM, on the second beat and a half; then one in every
// 3/4 bar at 90 BPM (32000 samples a beat) from quarter note 8, sample 192000.
const SessionPlan changingSession { "clicks", { "0:120:4/4", "8:90:3/4" },
                                    { 36000, 132000, 240000, 336000, 432000, 528000, 624000 }, 720000 };

// A click on every grid step of 16 beats at 120 BPM in 4/4 from the session's first sample on,
// so that every mode plays one at the start.
const SessionPlan firstBeatSession { "first-beat", { "0:120:4/4" }, everyGridStep (64), 17 * beat };

// A click on every grid step across a change from 120 BPM in 4/4 to 130 in 3/4 at quarter
// note 8, sample 192000, where the plug-in's latency falls from 24000 to 22153 samples: grid
// steps of 6000 samples before it and of 48000 * 60 / 130 / 3 = 96000 / 13 after it.
constexpr int tempoChangeSample = 8 * beat;
constexpr double gridStepAfterTheChange = 96000.0 / 13.0;

// Ardour 7.3 takes up the new latency only some way into the next beat, a little later in one
// run than in another (by the fourth grid step after the change, a beat and a grid step of the
// new tempo, in every run seen); until then the effect's new taps play the latency's difference
// early. The renderer takes it up at once. From the second beat after the change on, both play
// every click where it went in.
const int ardourCaughtUp = tempoChangeSample + (int) std::ceil (6 * gridStepAfterTheChange);

std::vector<int> gridStepsAcrossTheChange()
{
    auto clicks = everyGridStep (tempoChangeSample / gridStep);

    for (int k = 0; k < 36; ++k)
        clicks.push_back (tempoChangeSample + (int) std::ceil (k * gridStepAfterTheChange));

    return clicks;
}

const SessionPlan tempoUpSession { "tempo-up", { "0:120:4/4", "8:130:3/4" }, gridStepsAcrossTheChange(), 480000 };

struct Mode
{
    const char* name;
    int distance;   // where a click is heard, from where it was played, in 4/4 at 120 BPM

    float value() const { return EffectControls::TimeOffset::valueOf (name); }
};

// A grid step is a beat over the numerator: 6000 samples.
const std::array<Mode, 7> modes { {
    { "-1 bar", -24000 },
    { "-2 beats", -12000 },
    { "-1 beat", -6000 },
    { "now", 0 },
    { "+1 beat", 6000 },
    { "+2 beats", 12000 },
    { "+1 bar", 24000 },
} };

const Mode& now = modes[3];
const Mode& plusOneBeat = modes[4];

// After Ardour's latency compensation, one grid step late: a quarter of a beat in 4/4 at
// 120 BPM (6000 samples), a third of one in 3/4 at 90 BPM (10666 samples, truncated).
constexpr std::array<int, 7> changingSessionHeardAt { 42000, 138000, 250666, 346666, 442666, 538666, 634666 };

/*  Ardour 7.3 headless aborts now and then on a corrupted heap, with a JUCE pass-through
    plug-in as much as with this one: mostly while it tears the session down after a finished
    export, which is accepted, and sometimes before, in which case the run is made again. What
    the test reads always comes from a run that finished its work.
*/
constexpr int abortStatus = 128 + 6;
constexpr int attemptsAtMost = 3;
constexpr int longestRunSeconds = 600;

struct ArdourRun
{
    int status = -1;
    juce::String output;

    bool printed (const juce::String& line) const { return output.contains ("kelvaro: " + line); }
};

/** Makes a run afresh until it prints that it finished its work, or fails other than by
    Ardour's abort.
*/
ArdourRun attemptUntilFinished (const juce::String& finished, const std::function<ArdourRun()>& makeRun)
{
    ArdourRun result;

    for (int attempt = 0; attempt < attemptsAtMost; ++attempt)
    {
        result = makeRun();

        if (result.printed (finished) || result.status != abortStatus)
            break;
    }

    return result;
}

class ArdourHome
{
public:
    explicit ArdourHome (const juce::File& folder) : home (folder)
    {
        const auto bundle = juce::File (KELVARO_BUNDLE_PATH);
        const auto installed = home.getChildFile (".vst3").getChildFile (bundle.getFileName());
        installed.createDirectory();
        bundle.copyDirectoryTo (installed);
        const auto preset = home.getChildFile (".config/ardour7/export/kelvaro.preset");
        preset.getParentDirectory().createDirectory();
        juce::File (KELVARO_ARDOUR_PRESET).copyFileTo (preset);

        // Ardour finds a VST3 only through the cache of its own scanner, and takes a cache no
        // newer than the module, as within the same second, for outdated.
        for (const auto& file : installed.findChildFiles (juce::File::findFiles, true))
            file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::days (1));

        run (ardourLibraries.getChildFile ("ardour-vst3-scanner"), { "-q", installed.getFullPathName() });
    }

    ArdourRun runScript (const juce::String& script, const juce::StringArray& arguments) const
    {
        juce::StringArray command { "timeout", juce::String (longestRunSeconds), ardourLua.getFullPathName(),
                                    juce::File (KELVARO_ARDOUR_SCRIPTS).getChildFile (script).getFullPathName() };
        command.addArray (arguments);
        return run (juce::File ("/usr/bin/env"), command);
    }

private:
    /** Runs the program with Ardour's home and libraries; a shell tells how it ended,
        also when a signal ended it.
    */
    ArdourRun run (const juce::File& program, const juce::StringArray& arguments) const
    {
        juce::StringArray command { "/bin/sh", "-c", "\"$@\" 2>&1; echo \"exit status $?\"", "sh", "/usr/bin/env",
                                    "HOME=" + home.getFullPathName(),
                                    "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName(),
                                    "XDG_CACHE_HOME=" + home.getChildFile (".cache").getFullPathName(),
                                    "LD_LIBRARY_PATH=" + ardourLibraries.getFullPathName(),
                                    "LV2_PATH=" + juce::File (KELVARO_LV2_BUNDLE_PATH).getParentDirectory().getFullPathName(),
                                    program.getFullPathName() };
        command.addArray (arguments);

        juce::ChildProcess process;
        ArdourRun result;

        if (process.start (command))
        {
            result.output = process.readAllProcessOutput();
            process.waitForProcessToFinish (-1);
            result.status = result.output.fromLastOccurrenceOf ("exit status ", false, false).getIntValue();
        }

        return result;
    }

    juce::File home;
};

//==============================================================================
/** Fills the region that the session recorded with the plan's clicks: its two files, one a
    channel, and its length in the session file.
*/
juce::String fillRecordedRegion (const juce::File& sessionFolder, const SessionPlan& plan)
{
    auto files = sessionFolder.getChildFile ("interchange").findChildFiles (juce::File::findFiles, true, "*.wav");
    files.sort();

    if (files.size() != 2)
        return "Ardour recorded " + juce::String (files.size()) + " files instead of one a channel";

    const auto recordedSamples = AudioFiles::open (files[0])->lengthInSamples;

    const auto sessionFile = sessionFolder.getChildFile (juce::String (plan.name) + ".ardour");
    const auto session = sessionFile.loadFileAsString();
    const auto recordedLength = session.fromFirstOccurrenceOf ("length=\"a", false, false)
                                       .upToFirstOccurrenceOf ("@", false, false);
    const auto superclocks = recordedLength.getLargeIntValue();

    if (recordedSamples <= 0 || superclocks % recordedSamples != 0)
        return "cannot tell the length of the recorded region in " + sessionFile.getFullPathName();

    const auto filledLength = juce::String (superclocks / recordedSamples * plan.exportLength);
    // The region plays from its first sample unfaded, as the clicks were written.
    sessionFile.replaceWithText (session.replace ("length=\"a" + recordedLength + "@", "length=\"a" + filledLength + "@")
                                        .replace ("fade-in-active=\"1\"", "fade-in-active=\"0\""));

    juce::AudioBuffer<float> channel (1, plan.exportLength);

    for (int i = 0; i < 2; ++i)
    {
        channel.clear();

        for (const auto click : plan.clicks)
            channel.setSample (0, click, i == 0 ? HostileRuns::clickLeft : HostileRuns::clickRight);

        WavFileOutput output (files[i], sampleRate, 1, 32);
        output.write (channel, 0, plan.exportLength);
        output.commit();
    }

    return {};
}

std::vector<HostileRuns::Heard> heardIn (const juce::File& exported)
{
    std::vector<HostileRuns::Heard> heard;
    auto reader = AudioFiles::open (exported);

    if (reader == nullptr)
        return heard;

    juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (! TestSignal::same (audio.getSample (0, i), 0.0f) || ! TestSignal::same (audio.getSample (1, i), 0.0f))
            heard.push_back ({ i, audio.getSample (0, i), audio.getSample (1, i) });

    return heard;
}

/** Clicks heard at these samples, as far as the export holds them. */
std::vector<HostileRuns::Heard> clicksAt (const std::vector<int>& samples, int exportLength)
{
    std::vector<HostileRuns::Heard> clicks;

    for (const auto sample : samples)
        if (sample >= 0 && sample < exportLength)
            clicks.push_back ({ sample, HostileRuns::clickLeft, HostileRuns::clickRight });

    return clicks;
}

//==============================================================================
/** The test's sessions, each made once and exported from its first sample through each build
    of the plug-in, once for each mode that its tests hear: a run of Ardour each, since Ardour
    may abort as it removes an LV2 plug-in from a running session.
*/
class ArdourSessionTest : public testing::Test
{
protected:
    struct Export
    {
        ArdourRun run;
        juce::File file;
    };

    using ExportKey = std::tuple<std::string, std::string, const Mode*>;

    static void SetUpTestSuite()
    {
        if (! ardourLua.existsAsFile())
            return;

        const auto scratch = juce::File (KELVARO_ARDOUR_SCRATCH);
        scratch.deleteRecursively();
        const ArdourHome home (scratch.getChildFile ("home"));

        makeSession (home, scratch, changingSession, { &plusOneBeat });

        std::vector<const Mode*> everyMode;

        for (const auto& mode : modes)
            everyMode.push_back (&mode);

        makeSession (home, scratch, firstBeatSession, everyMode);
        makeSession (home, scratch, tempoUpSession, { &now, &plusOneBeat });
    }

    static void makeSession (const ArdourHome& home, const juce::File& scratch, const SessionPlan& plan,
                             const std::vector<const Mode*>& modesToExport)
    {
        const auto recorded = scratch.getChildFile ("recorded").getChildFile (plan.name);
        juce::StringArray creationArguments { recorded.getFullPathName(), plan.name };

        for (const auto* section : plan.tempoMap)
            creationArguments.add (section);

        auto& creation = creations[plan.name];
        creation = attemptUntilFinished ("recorded", [&]
        {
            recorded.deleteRecursively();
            return home.runScript ("CreateSession.lua", creationArguments);
        });

        if (! creation.printed ("recorded") || (failures[plan.name] = fillRecordedRegion (recorded, plan)).isNotEmpty())
            return;

        for (const juce::String format : formats)
        {
            for (const auto* mode : modesToExport)
            {
                const auto name = format + "-" + juce::String ((int) (mode - modes.data()));

                // The folder keeps the session's name: Ardour finds the recorded files by it.
                const auto session = scratch.getChildFile (name).getChildFile (plan.name);
                auto& exported = exports[{ plan.name, format.toStdString(), mode }];
                const auto exportFolder = scratch.getChildFile ("exports").getChildFile (plan.name);
                exported.file = exportFolder.getChildFile (name + ".wav");

                exported.run = attemptUntilFinished ("exported", [&]
                {
                    session.deleteRecursively();
                    recorded.copyDirectoryTo (session);
                    exported.file.deleteFile();
                    return home.runScript ("ExportSession.lua", { session.getFullPathName(), plan.name, format, pluginName,
                                                                  juce::String (mode->value()), exportFolder.getFullPathName(),
                                                                  name, juce::String (plan.exportLength) });
                });
            }
        }
    }

    void SetUp() override
    {
        if (! ardourLua.existsAsFile())
            GTEST_SKIP() << "Debian's ardour package is not installed; scripts/test.sh installs it";
    }

    /** An export of a session through one build in one mode; fails the test unless Ardour
        finished it.
    */
    static const Export& exportOf (const SessionPlan& plan, const juce::String& format, const Mode& mode)
    {
        const auto& creation = creations[plan.name];
        EXPECT_TRUE (creation.printed ("recorded")) << creation.output;
        EXPECT_EQ (failures[plan.name], "");

        const auto& exported = exports[{ plan.name, format.toStdString(), &mode }];
        const auto finished = exported.run.printed ("exported") && exported.file.existsAsFile();
        EXPECT_TRUE (finished) << format << ", " << mode.name << ": " << exported.run.output;
        EXPECT_TRUE (exported.run.status == 0 || exported.run.status == abortStatus) << format << ": " << exported.run.output;
        return exported;
    }

    static inline std::map<std::string, ArdourRun> creations;
    static inline std::map<std::string, juce::String> failures;
    static inline std::map<ExportKey, Export> exports;
};

TEST_F (ArdourSessionTest, ReportsOneBeatOfLatencyForBothBuilds)
{
    for (const juce::String format : formats)
    {
        const auto& exported = exportOf (changingSession, format, plusOneBeat);
        EXPECT_TRUE (exported.run.printed ("latency " + juce::String (latencyAtTheStart))) << format << ": " << exported.run.output;
    }
}

// Across a change of tempo and metre.
TEST_F (ArdourSessionTest, BothBuildsExportEveryClickOneGridStepLate)
{
    const auto expected = clicksAt ({ changingSessionHeardAt.begin(), changingSessionHeardAt.end() }, changingSession.exportLength);

    for (const juce::String format : formats)
        EXPECT_EQ (heardIn (exportOf (changingSession, format, plusOneBeat).file), expected) << format;
}

// Ardour runs the track through the plug-in for its latency before an export from the first
// sample, with the transport standing before the start. There the VST3 build hears the quarter
// notes count up to the start and the LV2 build hears frames before zero at the start's bar and
// beat: both find the grid steps before the start, so that the start already plays the mode's tap.
TEST_F (ArdourSessionTest, BothBuildsExportEveryClickFromTheStartInEveryMode)
{
    for (const auto& mode : modes)
    {
        std::vector<int> heardAt;

        for (const auto click : firstBeatSession.clicks)
            heardAt.push_back (click + mode.distance);

        const auto expected = clicksAt (heardAt, firstBeatSession.exportLength);

        for (const juce::String format : formats)
            EXPECT_EQ (heardIn (exportOf (firstBeatSession, format, mode).file), expected) << format << ", " << mode.name;
    }
}

//==============================================================================
/** The plan's clicks rendered by kelvaro-render through the VST3 build, with the tempo map
    given as options.
*/
std::vector<HostileRuns::Heard> renderedByTheRenderer (const SessionPlan& plan, const juce::StringArray& mapOptions,
                                                       const Mode& mode)
{
    const ScratchFolder scratch;
    juce::AudioBuffer<float> clicks (2, plan.exportLength);
    clicks.clear();

    for (const auto click : plan.clicks)
    {
        clicks.setSample (0, click, HostileRuns::clickLeft);
        clicks.setSample (1, click, HostileRuns::clickRight);
    }

    writeAudioFile (scratch / "in.wav", clicks, sampleRate, 32);

    auto arguments = mapOptions;
    arguments.addArray ({ "--quiet", "--plugin", KELVARO_BUNDLE_PATH, "--offset", mode.name,
                          (scratch / "in.wav").getFullPathName(), (scratch / "out.wav").getFullPathName() });
    const auto run = runProgram (Programs::renderer(), arguments);
    EXPECT_EQ (run.exitCode, 0) << run.output;
    return heardIn (scratch / "out.wav");
}

std::vector<HostileRuns::Heard> from (int64_t firstSample, const std::vector<HostileRuns::Heard>& heard)
{
    std::vector<HostileRuns::Heard> later;
    std::copy_if (heard.begin(), heard.end(), std::back_inserter (later), [&] (const auto& h) { return h.sample >= firstSample; });
    return later;
}

TEST_F (ArdourSessionTest, TheRendererAgreesWithTheExportSoonAfterATempoChange)
{
    for (const auto* mode : { &now, &plusOneBeat })
    {
        const auto rendered = renderedByTheRenderer (tempoUpSession, { "--tempo-at", "8:130", "--time-signature-at", "8:3/4" }, *mode);

        for (const juce::String format : formats)
        {
            const auto exported = heardIn (exportOf (tempoUpSession, format, *mode).file);
            EXPECT_EQ (from (ardourCaughtUp, rendered), from (ardourCaughtUp, exported)) << format << ", " << mode->name;
        }
    }
}

} // namespace
