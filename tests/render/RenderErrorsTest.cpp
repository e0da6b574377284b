// Every way a render can be refused: a clear message, a non-zero exit, and the output
// folder exactly as it was.

#include "support/RenderTestFiles.h"
#include "support/ToolRuns.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Runs the renderer once for each row of a table of bad command lines and checks what it says and
// what it leaves behind. Each case builds a fresh RenderFolder, puts real paths in place of the
// placeholders in its arguments, and then compares the exit code, the message, the list of files
// and the content of out.wav with what is expected. The list has to be taken after the folder is
// filled and before the renderer starts, or the comparison would prove nothing. A new refusal
// needs only a new row, plus a file in RenderFolder if it points at one.
constexpr double sampleRate = 48000.0;
// Plain text rather than audio, so that a render which did replace out.wav could not leave the
// same content behind.
const juce::String existingContent = "an earlier render";

/** A folder with a valid input and an output that already exists, and the odd files
    that the cases point the renderer at.
*/
struct RenderFolder
{
    // Only in.wav is meant to be rendered. The other inputs are each wrong in one way, so that the
    // message a row expects can be traced to a single cause.
    RenderFolder()
    {
        // Half a second of stereo: 48000 / 2 = 24000 frames.
        writeAudioFile (scratch / "in.wav", silence (2, (int) sampleRate / 2), sampleRate, 24);
        // Properly written audio, so that its three channels are the only reason to refuse it.
        writeAudioFile (scratch / "surround.wav", silence (3, 1000), sampleRate, 16);

        (scratch / "notes.wav").replaceWithText ("not audio");
        (scratch / "song.mp3").replaceWithText ("ID3 not audio either");
        (scratch / "out.wav").replaceWithText (existingContent);
        (scratch / "Broken.vst3/Contents/x86_64-linux/Broken.so").create();
        (scratch / "Broken.vst3/Contents/x86_64-linux/Broken.so").replaceWithText ("not a library");
        // This bundle gets a description and no module to load, so the refusal as "not an effect"
        // has to come from the description alone.
        writeInstrumentBundle (scratch / "Tone.vst3");
    }

    /** A bundle whose module description, which hosts read before loading any code,
        offers an instrument.
    */
    static void writeInstrumentBundle (const juce::File& bundle)
    {
        // create() also makes the missing folders above the file, which have to be there before
        // the text can be written.
        const auto info = bundle.getChildFile ("Contents/Resources/moduleinfo.json");
        info.create();
        info.replaceWithText (R"({
            "Name": "Tone", "Version": "1.0.0",
            "Factory Info": { "Vendor": "Kelvaro", "URL": "", "E-Mail": "", "Flags": { "Unicode": true } },
            "Classes": [ { "CID": "0123456789ABCDEF0123456789ABCDEF", "Category": "Audio Module Class",
                           "Name": "Tone", "Vendor": "Kelvaro", "Version": "1.0.0", "SDKVersion": "VST 3.7.0",
                           "Sub Categories": [ "Instrument", "Synth" ], "Class Flags": 0, "Cardinality": 2147483647,
                           "Snapshots": [] } ]
        })");
    }

    static juce::AudioBuffer<float> silence (int numChannels, int numSamples)
    {
        juce::AudioBuffer<float> audio (numChannels, numSamples);
        // A new AudioBuffer does not set its samples, so without this the "silence" would be
        // whatever the memory held.
        audio.clear();
        return audio;
    }

    juce::String path (const juce::String& name) const   { return (scratch / name).getFullPathName(); }

    // Initialised before the constructor's body runs, which writes into it. Each RenderFolder has
    // its own, so one case's files can't show up in another's listing.
    ScratchFolder scratch;
};

struct ErrorCase
{
    // Words for a reader, from which the test's name is also made. Two rows must still differ once
    // punctuation is dropped.
    const char* name;
    std::vector<const char*> arguments;   // {folder}/ stands for the case's folder
    // A part of the expected output, not the whole of it, so the wording around it may change
    // freely.
    const char* message;
};

// Apart from its one mistake, a row's arguments should be good, or another refusal could come
// first. Most rows name the existing out.wav, which gives the renderer something to destroy.
// "option without value" puts --tempo last, because a path after it would be taken as its value.
const ErrorCase errorCases[] {
    { "missing input",            { "{folder}/missing.wav", "{folder}/out.wav" }, "no such file" },
    { "input that is no audio",   { "{folder}/notes.wav", "{folder}/out.wav" }, "not a valid WAV" },
    { "input in another format",  { "{folder}/song.mp3", "{folder}/out.wav" }, "unsupported format" },
    { "input with 3 channels",    { "{folder}/surround.wav", "{folder}/out.wav" }, "has 3 channels" },
    { "input given as output",    { "{folder}/in.wav", "{folder}/in.wav" }, "would replace the INPUT" },
    { "no output",                { "{folder}/in.wav" }, "expected an INPUT and an OUTPUT" },
    { "output folder missing",    { "{folder}/in.wav", "{folder}/gone/out.wav" }, "output folder does not exist" },
    { "output not WAV",           { "{folder}/in.wav", "{folder}/out.mp3" }, "unsupported output format 'out.mp3'" },
    { "unknown option",           { "--frobnicate", "{folder}/in.wav", "{folder}/out.wav" }, "unknown option '--frobnicate'" },
    { "option without value",     { "{folder}/in.wav", "{folder}/out.wav", "--tempo" }, "--tempo needs a value" },
    { "tempo not a number",       { "--tempo", "fast", "{folder}/in.wav", "{folder}/out.wav" }, "invalid tempo 'fast'" },
    { "time signature",           { "--time-signature", "4/3", "{folder}/in.wav", "{folder}/out.wav" }, "denominator" },
    { "block size",               { "--block-size", "0", "{folder}/in.wav", "{folder}/out.wav" }, "block size 0 is out of range" },
    { "bit depth",                { "--bits", "12", "{folder}/in.wav", "{folder}/out.wav" }, "invalid --bits '12'" },
    { "unknown mode",             { "--offset", "+3 beats", "{folder}/in.wav", "{folder}/out.wav" },
                                  "unknown Time offset '+3 beats': choose one of -1 bar, -2 beats, -1 beat, now, +1 beat, +2 beats, +1 bar" },
    { "unknown automated mode",   { "--offset-at", "2:sideways", "{folder}/in.wav", "{folder}/out.wav" }, "unknown Time offset 'sideways'" },
    { "unknown parameter",        { "--set", "Feedback=0.5", "{folder}/in.wav", "{folder}/out.wav" }, "unknown parameter 'Feedback'" },
    { "unknown value text",       { "--set", "Bypass=maybe", "{folder}/in.wav", "{folder}/out.wav" }, "unknown Bypass 'maybe'" },
    { "normalised value too big", { "--set", "Crossfade=1.5", "{folder}/in.wav", "{folder}/out.wav" }, "out of range" },
    { "crossfade too long",       { "--crossfade", "300 ms", "{folder}/in.wav", "{folder}/out.wav" }, "crossfade time '300 ms' is out of range" },
    { "crossfade unit",           { "--crossfade", "3 bars", "{folder}/in.wav", "{folder}/out.wav" }, "invalid crossfade time '3 bars'" },
    { "missing plug-in",          { "--plugin", "{folder}/None.vst3", "{folder}/in.wav", "{folder}/out.wav" }, "no such plug-in" },
    { "plug-in that won't load",  { "--plugin", "{folder}/Broken.vst3", "{folder}/in.wav", "{folder}/out.wav" }, "cannot load the plug-in" },
    { "instrument",               { "--plugin", "{folder}/Tone.vst3", "{folder}/in.wav", "{folder}/out.wav" }, "not an effect" },
    { "LV2 bundle",               { "--plugin", "{lv2}", "{folder}/in.wav", "{folder}/out.wav" }, "it holds no VST3 plug-in" },
};

class RefusedRender : public testing::TestWithParam<ErrorCase> {};

// Checks both halves of a refusal: the user is told the cause, and the folder keeps the same files
// with the earlier render intact.
TEST_P (RefusedRender, NamesTheProblemAndLeavesTheFolderAlone)
{
    const auto& c = GetParam();
    const RenderFolder folder;
    // Includes the files the fixture has just written, so a partial file left behind or an input
    // removed makes the lists differ.
    const auto before = folder.scratch.listFiles();

    // Copies the row's texts into strings, so filling in the placeholders leaves the shared table
    // as it was.
    juce::StringArray arguments (c.arguments.data(), (int) c.arguments.size());

    // "{folder}/in.wav" becomes a full path in this case's folder, while an argument without a
    // placeholder, such as "--tempo", passes through unchanged.
    for (auto& argument : arguments)
        argument = argument.replace ("{folder}", folder.scratch.getFolder().getFullPathName())
                           .replace ("{lv2}", Programs::passThroughLv2Bundle().getFullPathName());

    const auto run = runProgram (Programs::renderer(), arguments);

    // Any non-zero status will do here; the message is what tells the cases apart.
    EXPECT_NE (run.exitCode, 0);
    EXPECT_TRUE (run.output.contains (c.message)) << run.output;
    EXPECT_EQ (folder.scratch.listFiles(), before);
    // Checked apart from the list of files, since an output overwritten in place would keep its
    // name.
    EXPECT_EQ ((folder.scratch / "out.wav").loadFileAsString(), existingContent);
}

INSTANTIATE_TEST_SUITE_P (Cases, RefusedRender, testing::ValuesIn (errorCases),
                          [] (const testing::TestParamInfo<ErrorCase>& paramInfo)
                          {
                              // GoogleTest takes only letters, digits and underscores in a name:
                              // "plug-in that won't load" becomes "plugin_that_wont_load", and
                              // "input with 3 channels" becomes "input_with_3_channels".
                              return juce::String (paramInfo.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ")
                                                                   .replaceCharacter (' ', '_').toStdString();
                          });

} // namespace
