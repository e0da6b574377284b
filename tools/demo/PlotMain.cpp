// kelvaro-plot: draws audio files one above the other on a musical time axis, into a PNG.

#include "AudioFiles.h"
#include "TimelinePlot.h"
#include "ToolError.h"
#include "ToolMain.h"
#include "TransportOptions.h"

#include <juce_events/juce_events.h>

namespace
{
    constexpr auto toolName = "kelvaro-plot";
    constexpr int defaultWidth = 1200;
    // Added once to the rows' own height: two files without --height give 110 + 2 * 100 = 310
    // pixels.
    constexpr int heightAroundRows = 110;
    constexpr int defaultRowHeight = 100;
    constexpr int smallestSide = 200;
    constexpr int largestSide = 8000;

    /** The plot that the command line asks for. */
    struct PlotSettings
    {
        Transport transport;
        int width = defaultWidth;
        // Stays empty until the option is given, because the default depends on the number of
        // files, which is known only from the operands.
        std::optional<int> height;  // by default, as tall as the rows need
        juce::String title;
    };

    OptionTable<PlotSettings> getOptionTable()
    {
        return withSharedOptions (TransportOptions::getOptions(), &PlotSettings::transport, {
            { "width", "PX", "image width (default " + juce::String (defaultWidth) + ")",
              setsWholeNumber (&PlotSettings::width, smallestSide, largestSide, "width") },
            { "height", "PX", "image height (default " + juce::String (heightAroundRows) + " + "
                                  + juce::String (defaultRowHeight) + " per file)",
              setsWholeNumber (&PlotSettings::height, smallestSide, largestSide, "height") },
            { "title", "TEXT", "the title above the rows", setsText (&PlotSettings::title) },
            helpOption<PlotSettings>(),
        });
    }

    juce::String getHelp (const OptionTable<PlotSettings>& options)
    {
        return "Usage: kelvaro-plot [options] OUTPUT LABEL=AUDIO...\n"
               "\n"
               "Draws the audio files into a PNG, one above the other under their labels, on a\n"
               "musical time axis: bar, beat and grid-step lines, the beats labelled bar.beat. A beat\n"
               "is a quarter note; a grid step is a beat divided by the time-signature numerator.\n"
               "The first sample of every file sits at --start.\n"
               "\n"
               + options.getHelp() +
               "\n"
               "Example:\n"
               "  kelvaro-plot --start -1 plot.png input=clicks.wav \"+1 beat=late.wav\"\n";
    }

    // Writes the picture to a temporary file beside the destination and then moves it into place,
    // so an existing PNG stays as it was if encoding or writing fails. Each failure is thrown as
    // an error that names the path.
    void writePng (const juce::Image& image, const juce::File& destination)
    {
        // Checked first, since the temporary file goes into the same folder and could not be
        // created either.
        if (! destination.getParentDirectory().isDirectory())
            throw failure ("the output folder does not exist: " + quoted (destination.getParentDirectory()));

        // Its destructor deletes the temporary file if a throw leaves it behind.
        const juce::TemporaryFile temporary (destination, juce::TemporaryFile::useHiddenFile);

        {
            // The inner scope closes the stream before the file is moved; an open file may not be
            // replaceable on some platforms.
            juce::FileOutputStream stream (temporary.getFile());

            // The stream buffers its output, so a full disk may show only on flushing. The comma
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
    const auto options = getOptionTable();

    // Arguments, file type and options are checked before any audio is read, and the PNG is
    // written only after every track has loaded, so a bad operand leaves no output.
    return runTool (toolName, argc, argv, options.getSpecs(), getHelp (options), [&options] (const CommandLine& commandLine)
    {
        const auto& operands = commandLine.getOperands();

        if (operands.size() < 2)
            throw usageError ("expected an OUTPUT file and at least one LABEL=AUDIO");

        const auto folder = juce::File::getCurrentWorkingDirectory();
        const auto destination = folder.getChildFile (operands[0]);

        if (! destination.hasFileExtension ("png"))
            throw usageError ("unsupported output format " + quoted (destination.getFileName()) + ": writes PNG files (.png)");

        PlotSettings settings;
        options.apply (commandLine, settings);

        // Fonts live in JUCE's singletons, which its shutdown releases.
        const juce::ScopedJuceInitialiser_GUI juce;
        // Declared after the JUCE initialiser, so it is destroyed before JUCE shuts down.
        TimelinePlot plot (settings.transport, settings.title);

        for (int i = 1; i < operands.size(); ++i)
        {
            // The label may hold '=' only if the file name does not: split at the last one.
            const auto at = operands[i].lastIndexOfChar ('=');

            // Catches both a missing '=' (-1) and an empty label (0). An operand such as
            // "a=b=c.wav" passes, with label "a=b" and file "c.wav".
            if (at <= 0)
                throw usageError ("expected LABEL=AUDIO, got " + quoted (operands[i]));

            // The reader lives for one pass of the loop, which is enough because addTrack reads
            // the whole file into the row.
            const auto reader = AudioFiles::open (folder.getChildFile (operands[i].substring (at + 1)));
            plot.addTrack (operands[i].substring (0, at), *reader);
        }

        // The first operand is the output, so the rows number one less than the operands.
        const auto height = settings.height.value_or (heightAroundRows + defaultRowHeight * (operands.size() - 1));
        writePng (plot.draw (settings.width, height), destination);
        return ExitCode::success;
    });
}
