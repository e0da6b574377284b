// The batch form: every input rendered into a folder under its own name, side by side;
// a failing file named while the others render; names that would collide refused before
// anything is written; a stop request ending every job.

#include "support/RenderTestFiles.h"
#include "support/SpawnedProgram.h"
#include "support/ToolRuns.h"

#include <gtest/gtest.h>

#if JUCE_LINUX || JUCE_MAC
 #include <csignal>
 #include <sys/wait.h>
#endif

namespace
{

// Runs the renderer with a folder as its destination and judges it by exit code, printed text and
// the files it leaves. BatchFolder writes inputs that differ in level, its render method sends
// them through a plug-in that changes nothing, and expectRenderedFrom compares samples exactly, so
// a mix-up between parallel jobs shows as a wrong level. Refused command lines come from a table
// and are checked by counting files before and after. The stop test starts the renderer itself,
// because it has to signal it while it runs.
constexpr double sampleRate = 48000.0;

/** Stereo inputs of a second, each holding its own level, so that every output shows which
    input it came from: the pass-through plug-in copies them unchanged.
*/
struct BatchFolder
{
    // The scratch member is built before this body runs, so the folders can be made in it. The
    // output folder has to exist beforehand, as the renderer refuses a missing one.
    BatchFolder()
    {
        (scratch / "in").createDirectory();
        (scratch / "out").createDirectory();

        for (int i = 0; i < numInputs; ++i)
            writeAudioFile (input (i), constant (levelOf (i), (int) sampleRate), sampleRate, 16);
    }

    // Static, so that the stop test can make much longer files with it.
    static juce::AudioBuffer<float> constant (float level, int numSamples)
    {
        juce::AudioBuffer<float> audio (2, numSamples);

        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (audio.getWritePointer (channel), level, numSamples);

        return audio;
    }

    // Steps of 16-bit samples, which the files hold exactly.
    static float levelOf (int i)      { return (float) (1024 * (i + 1)) / 32768.0f; }

    juce::File input (int i) const    { return scratch / ("in/take-" + juce::String (i) + ".wav"); }

    // Puts the plug-in in front, so that a test spells out just the arguments it is about, and
    // returns once the renderer has ended.
    ProgramRun render (const juce::StringArray& arguments) const
    {
        juce::StringArray command { "--plugin", Programs::passThroughBundle().getFullPathName() };
        command.addArray (arguments);
        return runProgram (Programs::renderer(), command);
    }

    juce::StringArray inputs() const
    {
        juce::StringArray paths;

        for (int i = 0; i < numInputs; ++i)
            paths.add (input (i).getFullPathName());

        return paths;
    }

    static constexpr int numInputs = 5;
    ScratchFolder scratch;
};

// ASSERT_EQ returns from this function alone: the first wrong sample ends the check of this output
// without flooding the log, and the caller goes on to its next one.
void expectRenderedFrom (const juce::File& output, float level)
{
    const auto rendered = readAudioFile (output);
    ASSERT_EQ (rendered.audio.getNumSamples(), (int) sampleRate) << output.getFileName();

    for (int channel = 0; channel < rendered.audio.getNumChannels(); ++channel)
        for (int i = 0; i < rendered.audio.getNumSamples(); ++i)
            ASSERT_EQ (rendered.audio.getSample (channel, i), level) << output.getFileName() << " at " << i;
}

TEST (BatchRender, RendersEveryInputIntoItsOwnOutputSideBySide)
{
    const BatchFolder folder;
    // Five inputs for three jobs, so jobs have to take on another file after their first. {name}
    // stands for the input's name without its extension: take-0.wav becomes take-0-late.wav.
    juce::StringArray arguments { "--output-dir", (folder.scratch / "out").getFullPathName(),
                                  "--output-name", "{name}-late.wav", "--jobs", "3" };
    arguments.addArray (folder.inputs());

    const auto run = folder.render (arguments);

    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("5 files rendered, 0 failed")) << run.output;

    for (int i = 0; i < BatchFolder::numInputs; ++i)
    {
        const auto output = folder.scratch / ("out/take-" + juce::String (i) + "-late.wav");
        EXPECT_TRUE (run.output.contains ("Rendered " + output.getFullPathName() + " from " + folder.input (i).getFullPathName()))
            << run.output;
        expectRenderedFrom (output, BatchFolder::levelOf (i));
    }

    // An exact count also shows that no temporary file stays behind.
    EXPECT_EQ ((folder.scratch / "out").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), BatchFolder::numInputs);
}

TEST (BatchRender, NamesAFailingFileAndRendersTheOthers)
{
    const BatchFolder folder;
    const auto broken = folder.scratch / "in/broken.wav";
    broken.replaceWithText ("not audio");

    // The broken file stands between two good ones, so its failure must stop neither a file before
    // it nor one after it. Without --output-name an output keeps the name of its input.
    const auto run = folder.render ({ "--output-dir", (folder.scratch / "out").getFullPathName(), "--jobs", "2",
                                      folder.input (0).getFullPathName(), broken.getFullPathName(),
                                      folder.input (1).getFullPathName() });

    // One failure is enough for exit code 1, even though two files were rendered.
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_TRUE (run.output.contains ("cannot read '" + broken.getFullPathName() + "': not a valid WAV")) << run.output;
    EXPECT_TRUE (run.output.contains ("2 files rendered, 1 failed")) << run.output;
    expectRenderedFrom (folder.scratch / "out/take-0.wav", BatchFolder::levelOf (0));
    expectRenderedFrom (folder.scratch / "out/take-1.wav", BatchFolder::levelOf (1));
    EXPECT_EQ ((folder.scratch / "out").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
}

struct RefusedBatchCase
{
    // Becomes the end of the test's name, so it must be unique in the table and valid there.
    const char* name;
    std::vector<const char*> arguments;   // {folder}/ stands for the case's folder
    // A part of the expected output, in which {folder}/ is filled in as in the arguments.
    const char* message;
};

// Several cases turn on the names worked out for the outputs. In OutputIsAnotherInput,
// "take-{name}.wav" makes take-0.wav out of 0.wav, which is the second input; in
// NameWithoutPlaceholder both inputs become mix.wav.
const RefusedBatchCase refusedBatchCases[] {
    { "SameNameFromTwoFolders", { "--output-dir", "{folder}/out", "{folder}/in/take-0.wav", "{folder}/other/take-0.wav" },
                                "would both be rendered into '{folder}/out/take-0.wav'" },
    { "SameInputTwice",         { "--output-dir", "{folder}/out", "{folder}/in/take-1.wav", "{folder}/in/take-1.wav" },
                                "would both be rendered into" },
    { "NameWithoutPlaceholder", { "--output-dir", "{folder}/out", "--output-name", "mix.wav", "{folder}/in/take-0.wav",
                                  "{folder}/in/take-1.wav" }, "would both be rendered into '{folder}/out/mix.wav'" },
    { "OutputIsAnInput",        { "--output-dir", "{folder}/in", "{folder}/in/take-0.wav", "{folder}/in/take-1.wav" },
                                "the OUTPUT file '{folder}/in/take-0.wav' would replace the INPUT file '{folder}/in/take-0.wav'" },
    { "OutputIsAnotherInput",   { "--output-dir", "{folder}/in", "--output-name", "take-{name}.wav", "{folder}/in/0.wav",
                                  "{folder}/in/take-0.wav" }, "would replace the INPUT file '{folder}/in/take-0.wav'" },
    { "OutputNotWav",           { "--output-dir", "{folder}/out", "--output-name", "{name}.flac", "{folder}/in/take-0.wav" },
                                "unsupported output format 'take-0.flac'" },
    { "MissingFolder",          { "--output-dir", "{folder}/gone", "{folder}/in/take-0.wav" }, "output folder does not exist" },
    { "NoInputs",               { "--output-dir", "{folder}/out" }, "expected INPUT files" },
    { "NoJobs",                 { "--output-dir", "{folder}/out", "--jobs", "0", "{folder}/in/take-0.wav" }, "number of jobs 0 is out of range" },
    { "JobsForOneFile",         { "--jobs", "2", "{folder}/in/take-0.wav", "{folder}/out/take-0.wav" }, "--jobs goes with --output-dir" },
};

class RefusedBatch : public testing::TestWithParam<RefusedBatchCase> {};

TEST_P (RefusedBatch, IsRefusedBeforeAnythingIsWritten)
{
    const auto& c = GetParam();
    const BatchFolder folder;
    (folder.scratch / "other").createDirectory();
    // This copy and the next are inputs that some cases name: one shares its file name with an
    // input in another folder, the other is the 0.wav whose output would land on take-0.wav.
    folder.input (0).copyFileTo (folder.scratch / "other/take-0.wav");
    folder.input (1).copyFileTo (folder.scratch / "in/0.wav");

    const auto path = folder.scratch.getFolder().getFullPathName();
    juce::StringArray arguments;

    for (const auto* argument : c.arguments)
        arguments.add (juce::String (argument).replace ("{folder}", path));

    // Looks through all subfolders, since a case may aim its output at "in" as well as "out". The
    // first count comes after the copies above, so they are part of it.
    const auto countFiles = [&] { return folder.scratch.getFolder().findChildFiles (juce::File::findFiles, true, "*").size(); };
    const auto filesBefore = countFiles();

    const auto run = folder.render (arguments);

    EXPECT_NE (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains (juce::String (c.message).replace ("{folder}", path))) << run.output;
    EXPECT_EQ (countFiles(), filesBefore);
}

INSTANTIATE_TEST_SUITE_P (Cases, RefusedBatch, testing::ValuesIn (refusedBatchCases),
                          [] (const testing::TestParamInfo<RefusedBatchCase>& paramInfo) { return paramInfo.param.name; });

#if JUCE_LINUX || JUCE_MAC

TEST (BatchRender, AStopRequestEndsEveryJobLeavingNoPartialFile)
{
    const BatchFolder folder;
    const auto output = folder.scratch / "out";
    // Two minutes at 48 kHz in blocks of 64 samples are 90000 blocks a file, which gives the jobs
    // work to be interrupted in. With two jobs for three files, one file is still waiting when the
    // signal comes.
    juce::StringArray command { Programs::renderer().getFullPathName(), "--quiet", "--block-size", "64",
                                "--plugin", Programs::passThroughBundle().getFullPathName(),
                                "--output-dir", output.getFullPathName(), "--jobs", "2" };

    for (const auto* name : { "long-0.wav", "long-1.wav", "long-2.wav" })
    {
        writeAudioFile (folder.scratch / name, BatchFolder::constant (0.5f, 120 * (int) sampleRate), sampleRate, 16);
        command.add ((folder.scratch / name).getFullPathName());
    }

    SpawnedProgram renderer (command);
    ASSERT_TRUE (renderer.isRunning());

    // Both jobs write once two files appear beside their outputs.
    const auto bothWriting = waitUntil ([&] { return output.getNumberOfChildFiles (juce::File::findFiles, "*") == 2; }, 30000);
    // Sent even if the wait above timed out, and bothWriting is asserted only after the exit, so
    // that the renderer is told to stop before the test can give up.
    renderer.sendSignal (SIGTERM);

    int status = 0;
    ASSERT_TRUE (renderer.waitForExit (status, 10000)) << "the renderer did not end";
    ASSERT_TRUE (bothWriting);
    // The renderer has to catch the signal and exit by itself; being killed by it would leave no
    // exit code to compare. SIGTERM is 15, so the code is 143.
    ASSERT_TRUE (WIFEXITED (status)) << "the renderer died of signal " << WTERMSIG (status);
    EXPECT_EQ (WEXITSTATUS (status), 128 + SIGTERM);
    // Zero covers the two files being written and the third input, which must not be started after
    // the stop.
    EXPECT_EQ (output.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}

#endif

} // namespace
