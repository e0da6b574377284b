// A stop request ends the renderer at once, whatever it is doing, with the exit status a
// shell expects, no partial file left and the earlier output kept.

#include "support/RenderTestFiles.h"
#include "support/SpawnedProgram.h"
#include "support/ToolRuns.h"

#include <gtest/gtest.h>

#if JUCE_LINUX || JUCE_MAC
 #include <csignal>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <sys/wait.h>
 #include <unistd.h>

namespace
{

constexpr double sampleRate = 48000.0;
const juce::String existingContent = "an earlier render";
// Far longer than the renderer may take either way; one that never ends fails here.
constexpr juce::uint32 longestStopMs = 10000;
constexpr juce::uint32 longestStartMs = 30000;

enum class Activity
{
    rendering,      // a long input, block after block
    stuckReading    // an input that never delivers its bytes
};

struct StopCase
{
    const char* name;
    int signal;
    int exitStatus;
    Activity activity;
};

const StopCase stopCases[] {
    { "CtrlCWhileRendering",          SIGINT,  130, Activity::rendering },
    { "TerminationWhileRendering",    SIGTERM, 143, Activity::rendering },
    { "HangUpWhileRendering",         SIGHUP,  129, Activity::rendering },
    { "CtrlCWhileStuckReading",       SIGINT,  130, Activity::stuckReading },
    { "TerminationWhileStuckReading", SIGTERM, 143, Activity::stuckReading },
};

class StoppedRender : public testing::TestWithParam<StopCase> {};

TEST_P (StoppedRender, EndsAtOnceLeavingNoPartialFile)
{
    const auto& c = GetParam();
    const ScratchFolder scratch;
    const auto input = scratch / "in.wav";
    (scratch / "out.wav").replaceWithText (existingContent);

    if (c.activity == Activity::rendering)
    {
        juce::AudioBuffer<float> silence (2, 120 * (int) sampleRate);
        silence.clear();
        writeAudioFile (input, silence, sampleRate, 16);
    }
    else
    {
        ASSERT_EQ (mkfifo (input.getFullPathName().toRawUTF8(), 0600), 0);
    }

    const auto before = scratch.listFiles();
    SpawnedProgram renderer ({ Programs::renderer().getFullPathName(), "--quiet", "--block-size", "64",
                               "--plugin", Programs::passThroughBundle().getFullPathName(),
                               input.getFullPathName(), (scratch / "out.wav").getFullPathName() });
    ASSERT_TRUE (renderer.isRunning());

    // Rendering once a file beside the output appears; stuck once the renderer has opened
    // the pipe, which then stays open for writing and empty.
    int writingEnd = -1;
    const auto isBusy = [&]
    {
        if (c.activity == Activity::rendering)
            return scratch.listFiles().size() > before.size();

        writingEnd = open (input.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        return writingEnd >= 0;
    };

    const auto busy = waitUntil (isBusy, longestStartMs);
    renderer.sendSignal (c.signal);

    int status = 0;
    const auto ended = renderer.waitForExit (status, longestStopMs);

    if (writingEnd >= 0)
        close (writingEnd);

    ASSERT_TRUE (busy) << "the renderer never got to work";
    ASSERT_TRUE (ended) << "the renderer did not end";
    ASSERT_TRUE (WIFEXITED (status)) << "the renderer died of signal " << WTERMSIG (status);
    EXPECT_EQ (WEXITSTATUS (status), c.exitStatus);
    EXPECT_EQ (scratch.listFiles(), before);
    EXPECT_EQ ((scratch / "out.wav").loadFileAsString(), existingContent);
}

INSTANTIATE_TEST_SUITE_P (Signals, StoppedRender, testing::ValuesIn (stopCases),
                          [] (const testing::TestParamInfo<StopCase>& paramInfo) { return paramInfo.param.name; });

// The tests' own runs of programs, which JUCE alone would report as a success.
TEST (ProgramRun, TellsOfAProgramThatASignalEnded)
{
    const auto run = runProgram (juce::File ("/bin/sh"), { "-c", "echo started; kill -KILL $$" });
    EXPECT_EQ (run.exitCode, 128 + SIGKILL);
    EXPECT_TRUE (run.output.startsWith ("started\n")) << run.output;
}

} // namespace

#endif
