// kelvaro-clicks: writes a click track to hear and see musical time by (the demo's input).

#include "AudioFiles.h"
#include "ClickTrack.h"
#include "ToolError.h"
#include "ToolMain.h"
#include "TransportOptions.h"

namespace
{
    constexpr auto toolName = "kelvaro-clicks";
    constexpr int defaultBars = 2;
    // The whole track is built in memory before it is written, so this also bounds the buffer.
    constexpr int mostBars = 1000;
    constexpr double defaultSampleRate = 48000.0;
    constexpr int bitsPerSample = 24;

    /** The click track that the command line asks for. */
    struct ClickSettings
    {
        Transport transport;
        int bars = defaultBars;
        double sampleRate = defaultSampleRate;
    };

    OptionTable<ClickSettings> getOptionTable()
    {
        // The member pointer tells the shared transport options which part of ClickSettings to
        // fill, so they can be used by tools with different settings types.
        return withSharedOptions (TransportOptions::getOptions(), &ClickSettings::transport, {
            { "bars", "N", "number of bars (default 2)", setsWholeNumber (&ClickSettings::bars, 1, mostBars, "number of bars") },
            { "rate", "HZ", "sample rate (default 48000)",
              [] (ClickSettings& settings, const juce::String& text)
              {
                  // Parsing comes first, then the range check; sampleRate is assigned only if
                  // neither throws.
                  settings.sampleRate = requireRange (parseNumber (text, "sample rate"), AudioFiles::lowestSampleRate,
                                                      AudioFiles::highestSampleRate, "sample rate");
              } },
            helpOption<ClickSettings>(),
        });
    }

    juce::String getHelp (const OptionTable<ClickSettings>& options)
    {
        return "Usage: kelvaro-clicks [options] OUTPUT\n"
               "\n"
               "Writes a mono WAV click track: a click on every beat (quarter note) of the bars from\n"
               "quarter note 0 on, accented on the first beat of each bar. The file starts at --start\n"
               "and ends one beat after the last bar.\n"
               "\n"
               + options.getHelp() +
               "\n"
               "Example:\n"
               "  kelvaro-clicks --tempo 120 --start -1 clicks.wav\n";
    }
}

int main (int argc, char** argv)
{
    // The lambda below holds this table by reference, so it has to live until runTool returns.
    const auto options = getOptionTable();

    return runTool (toolName, argc, argv, options.getSpecs(), getHelp (options), [&options] (const CommandLine& commandLine)
    {
        if (commandLine.getOperands().size() != 1)
            throw usageError ("expected one OUTPUT file");

        // Starts out with the defaults, so an option that is not given keeps its default value.
        ClickSettings settings;
        options.apply (commandLine, settings);

        const auto track = makeClickTrack (settings.transport, settings.bars, settings.sampleRate);
        // A relative name is taken from the current directory, while getChildFile returns an
        // absolute path as it stands. The track is complete by now, so an error in the options or
        // in making the clicks comes before the output is opened.
        WavFileOutput output (juce::File::getCurrentWorkingDirectory().getChildFile (commandLine.getOperands()[0]),
                              settings.sampleRate, track.getNumChannels(), bitsPerSample);
        output.write (track, 0, track.getNumSamples());
        // Has to follow the last write. An exception before this point skips the commit.
        output.commit();
        return ExitCode::success;
    });
}
