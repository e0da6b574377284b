#include "AudioFiles.h"
#include "robustness/HostileRuns.h"
#include "robustness/TestSignal.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace
{
/*  Debian's ardour package, driven headless through its Lua interpreter with the Dummy
    backend. The installed bundles stay out of it: Ardour gets a home of its own.
*/
const juce::File ardourLua ("/usr/bin/ardour7-lua");
const juce::File ardourLibraries ("/usr/lib/ardour7");

constexpr double sampleRate = 48000.0;
constexpr int exportLength = 720000;
constexpr const char* sessionName = "clicks";
constexpr const char* pluginName = "Kelvaro Zanther";

// "+1 beat": one grid step late.
constexpr float timeOffset = 4.0f / 6.0f;
constexpr int latencyAtTheStart = 24000;   // one beat at 120 BPM

// Two in the 4/4 bars at 120 BPM (24000 samples a beat), on the second beat and a half; then
// one in every 3/4 bar at 90 BPM (32000 samples a beat) from quarter note 8, sample 192000.
constexpr std::array<int, 7> clicks { 36000, 132000, 240000, 336000, 432000, 528000, 624000 };

// After Ardour's latency compensation, one grid step late: a quarter of a beat in 4/4 at
// 120 BPM (6000 samples), a third of one in 3/4 at 90 BPM (10666 samples, truncated).
constexpr std::array<int, 7> heardAt { 42000, 138000, 250666, 346666, 442666, 538666, 634666 };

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

struct Export
{
    ArdourRun run;
    juce::File file;
};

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
/** Fills the region that the session recorded with the clicks: its two files, one a
    channel, and its length in the session file.
*/
juce::String fillRecordedRegion (const juce::File& sessionFolder)
{
    auto files = sessionFolder.getChildFile ("interchange").findChildFiles (juce::File::findFiles, true, "*.wav");
    files.sort();

    if (files.size() != 2)
        return "Ardour recorded " + juce::String (files.size()) + " files instead of one a channel";

    const auto recordedSamples = AudioFiles::open (files[0])->lengthInSamples;

    const auto sessionFile = sessionFolder.getChildFile (juce::String (sessionName) + ".ardour");
    const auto session = sessionFile.loadFileAsString();
    const auto recordedLength = session.fromFirstOccurrenceOf ("length=\"a", false, false)
                                       .upToFirstOccurrenceOf ("@", false, false);
    const auto superclocks = recordedLength.getLargeIntValue();

    if (recordedSamples <= 0 || superclocks % recordedSamples != 0)
        return "cannot tell the length of the recorded region in " + sessionFile.getFullPathName();

    const auto filledLength = juce::String (superclocks / recordedSamples * exportLength);
    sessionFile.replaceWithText (session.replace ("length=\"a" + recordedLength + "@", "length=\"a" + filledLength + "@"));

    juce::AudioBuffer<float> channel (1, exportLength);

    for (int i = 0; i < 2; ++i)
    {
        channel.clear();

        for (const auto click : clicks)
            channel.setSample (0, click, i == 0 ? HostileRuns::clickLeft : HostileRuns::clickRight);

        WavFileOutput output (files[i], sampleRate, 1, 32);
        output.write (channel, 0, exportLength);
        output.commit();
    }

    return {};
}

std::vector<HostileRuns::Heard> heardIn (const juce::File& exported)
{
    auto reader = AudioFiles::open (exported);
    juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

    std::vector<HostileRuns::Heard> heard;

    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (! TestSignal::same (audio.getSample (0, i), 0.0f) || ! TestSignal::same (audio.getSample (1, i), 0.0f))
            heard.push_back ({ i, audio.getSample (0, i), audio.getSample (1, i) });

    return heard;
}

//==============================================================================
/** One session with a change of tempo and metre, made once and exported once through
    each build of the plug-in.
*/
class ArdourSessionTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (! ardourLua.existsAsFile())
            return;

        const auto scratch = juce::File (KELVARO_ARDOUR_SCRATCH);
        scratch.deleteRecursively();

        const ArdourHome home (scratch.getChildFile ("home"));
        const auto recorded = scratch.getChildFile ("recorded").getChildFile (sessionName);
        creation = attemptUntilFinished ("recorded", [&]
        {
            recorded.deleteRecursively();
            return home.runScript ("CreateSession.lua", { recorded.getFullPathName(), sessionName });
        });

        if (! creation.printed ("recorded") || (failure = fillRecordedRegion (recorded)).isNotEmpty())
            return;

        for (const juce::String format : { "VST3", "LV2" })
        {
            // The folder keeps its name: Ardour finds the recorded files by it.
            const auto session = scratch.getChildFile (format).getChildFile (sessionName);
            auto& exported = exports[format];
            exported.file = scratch.getChildFile ("exports").getChildFile (format + ".wav");

            exported.run = attemptUntilFinished ("exported", [&]
            {
                session.deleteRecursively();
                recorded.copyDirectoryTo (session);
                exported.file.deleteFile();
                return home.runScript ("ExportSession.lua", { session.getFullPathName(), sessionName, format, pluginName,
                                                              juce::String (timeOffset), exported.file.getParentDirectory().getFullPathName(),
                                                              format, juce::String (exportLength) });
            });
        }
    }

    void SetUp() override
    {
        if (! ardourLua.existsAsFile())
            GTEST_SKIP() << "Debian's ardour package is not installed; scripts/test.sh installs it";

        ASSERT_TRUE (creation.printed ("recorded")) << creation.output;
        ASSERT_EQ (failure, "");

        for (const auto& [format, exported] : exports)
        {
            const auto finished = exported.run.printed ("exported") && exported.file.existsAsFile();
            ASSERT_TRUE (finished) << format << ": " << exported.run.output;
            ASSERT_TRUE (exported.run.status == 0 || exported.run.status == abortStatus) << format << ": " << exported.run.output;
        }
    }

    static inline ArdourRun creation;
    static inline juce::String failure;
    static inline std::map<juce::String, Export> exports;
};

TEST_F (ArdourSessionTest, ReportsOneBeatOfLatencyForBothBuilds)
{
    for (const auto& [format, exported] : exports)
        EXPECT_TRUE (exported.run.printed ("latency " + juce::String (latencyAtTheStart))) << format << ": " << exported.run.output;
}

TEST_F (ArdourSessionTest, BothBuildsExportEveryClickOneGridStepLate)
{
    std::vector<HostileRuns::Heard> expected;

    for (const auto sample : heardAt)
        expected.push_back ({ sample, HostileRuns::clickLeft, HostileRuns::clickRight });

    EXPECT_EQ (heardIn (exports["VST3"].file), expected);
    EXPECT_EQ (heardIn (exports["LV2"].file), expected);
}

} // namespace
