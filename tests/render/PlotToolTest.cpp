// The demo's tools: the click track they start from and the plot they draw.

#include "support/RenderTestFiles.h"
#include "support/ToolRuns.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Runs the click and plot programs and judges them by exit code, printed text and the files they
// leave in a scratch folder. The click test measures the peak of each beat in the sound file. The
// plot tests check the size of the picture or the refusal of a missing input; the first of them
// has the click program write one of its inputs.
TEST (ClickTool, WritesAnAccentedClickOnEveryBeatFromTheStart)
{
    const ScratchFolder scratch;
    const auto run = runProgram (Programs::clicks(), { "--start", "-1", "--bars", "2", (scratch / "clicks.wav").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // One beat before bar 1, the two bars, one beat after: 10 beats of 24000 samples.
    constexpr int beat = 24000;
    const auto clicks = readAudioFile (scratch / "clicks.wav");
    ASSERT_EQ (clicks.audio.getNumSamples(), 10 * beat);

    for (int b = 0; b < 10; ++b)
    {
        const auto level = clicks.audio.getMagnitude (0, b * beat, beat / 2);
        // Beats 1 and 5 open the two bars and carry the accent, 0.9 against 0.5; beats 0 and 9 lie
        // outside the bars and stay silent. The tolerance of 0.1 keeps the three levels apart.
        const auto expected = b == 0 || b == 9 ? 0.0f : (b == 1 || b == 5 ? 0.9f : 0.5f);
        EXPECT_NEAR (level, expected, 0.1f) << "beat " << b;
    }
}

TEST (PlotTool, WritesAPngOfTheAskedOrDefaultSize)
{
    struct Case { std::vector<const char*> options; int width; int height; };

    const ScratchFolder scratch;
    ASSERT_EQ (runProgram (Programs::clicks(), { (scratch / "clicks.wav").getFullPathName() }).exitCode, 0);

    juce::AudioBuffer<float> stereo (2, 30000);
    stereo.clear();
    stereo.setSample (1, 12000, -0.7f);
    writeAudioFile (scratch / "stereo.wav", stereo, 44100.0, 24);

    // By default 1200 wide, and 110 + 100 per file high.
    for (const auto& c : { Case { {}, 1200, 310 },
                           Case { { "--width", "640", "--height", "360", "--time-signature", "3/4", "--start", "-1" }, 640, 360 } })
    {
        juce::StringArray arguments (c.options.data(), (int) c.options.size());

        SCOPED_TRACE (arguments.joinIntoString (" "));
        // The output path comes first, then each input as label=path; a label may hold a space or
        // a plus sign.
        arguments.addArray ({ (scratch / "plot.png").getFullPathName(),
                              "input=" + (scratch / "clicks.wav").getFullPathName(),
                              "+1 beat=" + (scratch / "stereo.wav").getFullPathName() });

        // Both cases write the same plot.png, so a failed run must end the test before the picture
        // of the case before is measured.
        const auto run = runProgram (Programs::plot(), arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto image = juce::ImageFileFormat::loadFrom (scratch / "plot.png");
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
    }
}

TEST (PlotTool, RefusesAMissingFileAndWritesNothing)
{
    const ScratchFolder scratch;
    const auto run = runProgram (Programs::plot(), { (scratch / "plot.png").getFullPathName(),
                                                     "input=" + (scratch / "missing.wav").getFullPathName() });

    EXPECT_NE (run.exitCode, 0);
    EXPECT_TRUE (run.output.contains ("no such file")) << run.output;
    // Nothing may remain, not even an empty plot.png.
    EXPECT_TRUE (scratch.listFiles().isEmpty());
}

} // namespace
