// kelvaro-plot: draws audio files one above the other on a musical time axis, into a PNG.

#include "AudioFiles.h"
#include "CommandLine.h"
#include "TimelinePlot.h"
#include "ToolError.h"
#include "ToolMain.h"
#include "TransportOptions.h"

#include <juce_events/juce_events.h>

namespace
{
    constexpr auto toolName = "kelvaro-plot";
    constexpr int defaultWidth = 1200;
    // The title, ruler and legend strips of TimelinePlot take 32 + 22 + 36 = 90 pixels of this,
    // and the other 20 go to the rows. Raise it if those strips grow, or the default rows shrink.
    constexpr int heightAroundRows = 110;
    constexpr int defaultRowHeight = 100;
    // At 200 pixels wide, the label column and right margin (120 + 20) still leave 60 for the
    // waveforms, so the plot's divisions by that width hold.
    constexpr int smallestSide = 200;
    constexpr int largestSide = 8000;

    juce::String getHelp()
    {
        return "Usage: kelvaro-plot [options] OUTPUT LABEL=AUDIO...\n"
               "\n"
               "Draws the audio files into a PNG, one above the other under their labels, on a\n"
               "musical time axis: bar, beat and grid-step lines, the beats labelled bar.beat. A beat\n"
               "is a quarter note; a grid step is a beat divided by the time-signature numerator.\n"
               "The first sample of every file sits at --start.\n"
               "\n"
               + TransportOptions::getHelp() +
               "  --width PX              image width (default " + juce::String (defaultWidth) + ")\n"
               "  --height PX             image height (default " + juce::String (heightAroundRows) + " + "
                   + juce::String (defaultRowHeight) + " per file)\n"
               "  --title TEXT            the title above the rows\n"
               "  -h, --help              show this help\n"
               "\n"
               "Example:\n"
               "  kelvaro-plot --start -1 plot.png input=clicks.wav \"+1 beat=late.wav\"\n";
    }

    // Only a side given on the command line is held to the limits; defaultSide is returned as it
    // is. The option's name also serves as the wording of the error messages.
    int readSide (const CommandLine& commandLine, const juce::String& name, int defaultSide)
    {
        const auto value = commandLine.getValue (name);
        return value ? (int) requireRange (parseInteger (*value, name), smallestSide, largestSide, name) : defaultSide;
    }

    void writePng (const juce::Image& image, const juce::File& destination)
    {
        if (! destination.getParentDirectory().isDirectory())
            throw failure ("the output folder does not exist: " + quoted (destination.getParentDirectory()));

        // The temporary file lies beside the destination, so an existing image stays untouched
        // until the new one is complete. Its destructor deletes what is left behind when a step
        // below throws.
        const juce::TemporaryFile temporary (destination, juce::TemporaryFile::useHiddenFile);

        {
            // The inner block closes the stream before the file is moved over the destination;
            // some platforms refuse to move a file that is still open.
            juce::FileOutputStream stream (temporary.getFile());

            // The stream buffers its output, so a full disk may show only at the flush. The comma
            // operator flushes first and then reads the status.
            if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream) || ! (stream.flush(), stream.getStatus().wasOk()))
                throw failure ("cannot write " + quoted (destination));
        }

        if (! temporary.overwriteTargetFileWithTemporary())
            throw failure ("cannot replace " + quoted (destination));
    }
}

int main (int argc, char** argv)
{
    auto options = TransportOptions::getSpecs();
    options.push_back ({ "width", true });
    options.push_back ({ "height", true });
    options.push_back ({ "title", true });

    return runTool (toolName, argc, argv, options, getHelp(), [] (const CommandLine& commandLine)
    {
        const auto& operands = commandLine.getOperands();

        if (operands.size() < 2)
            throw usageError ("expected an OUTPUT file and at least one LABEL=AUDIO");

        const auto folder = juce::File::getCurrentWorkingDirectory();
        const auto destination = folder.getChildFile (operands[0]);

        // The comparison ignores case, so "plot.PNG" passes too. It runs before any audio file is
        // opened.
        if (! destination.hasFileExtension ("png"))
            throw usageError ("unsupported output format " + quoted (destination.getFileName()) + ": writes PNG files (.png)");

        // Fonts live in JUCE's singletons, which its shutdown releases.
        const juce::ScopedJuceInitialiser_GUI juce;
        // Declared after the initialiser, so that the plot is destroyed while JUCE is still up.
        TimelinePlot plot (TransportOptions::read (commandLine), commandLine.getValue ("title").value_or (juce::String()));

        for (int i = 1; i < operands.size(); ++i)
        {
            // The label may hold '=' only if the file name does not: split at the last one.
            const auto at = operands[i].lastIndexOfChar ('=');

            // -1 means there is no '=', and 0 means an empty label. "a=b=late.wav" gives the label
            // "a=b" and the file "late.wav".
            if (at <= 0)
                throw usageError ("expected LABEL=AUDIO, got " + quoted (operands[i]));

            // addTrack copies all the samples, so the reader may close at the end of each round.
            const auto reader = AudioFiles::open (folder.getChildFile (operands[i].substring (at + 1)));
            plot.addTrack (operands[i].substring (0, at), *reader);
        }

        const auto width = readSide (commandLine, "width", defaultWidth);
        // The first operand is the output, hence the - 1: two audio files give 110 + 100 * 2 = 310
        // pixels.
        const auto height = readSide (commandLine, "height", heightAroundRows + defaultRowHeight * (operands.size() - 1));
        writePng (plot.draw (width, height), destination);
        return ExitCode::success;
    });
}
