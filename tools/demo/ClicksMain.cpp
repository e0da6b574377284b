// kelvaro-clicks: writes a click track to hear and see musical time by (the demo's input).

#include "AudioFiles.h"
#include "ClickTrack.h"
#include "CommandLine.h"
#include "ToolError.h"
#include "ToolMain.h"
#include "TransportOptions.h"

namespace
{
    constexpr auto toolName = "kelvaro-clicks";
    constexpr int defaultBars = 2;
    constexpr int mostBars = 1000;
    constexpr double defaultSampleRate = 48000.0;
    constexpr int bitsPerSample = 24;

    juce::String getHelp()
    {
        return "Usage: kelvaro-clicks [options] OUTPUT\n"
               "\n"
               "Writes a mono WAV click track: a click on every beat (quarter note) of the bars from\n"
               "quarter note 0 on, accented on the first beat of each bar. The file starts at --start\n"
               "and ends one beat after the last bar.\n"
               "\n"
               + TransportOptions::getHelp() +
               "  --bars N                number of bars (default 2)\n"
               "  --rate HZ               sample rate (default 48000)\n"
               "  -h, --help              show this help\n"
               "\n"
               "Example:\n"
               "  kelvaro-clicks --tempo 120 --start -1 clicks.wav\n";
    }
}

int main (int argc, char** argv)
{
    auto options = TransportOptions::getSpecs();
    // Names are given without dashes and must match the ones that getValue asks for in the lambda
    // below.
    options.push_back ({ "bars", true });
    options.push_back ({ "rate", true });

    return runTool (toolName, argc, argv, options, getHelp(), [] (const CommandLine& commandLine)
    {
        // Checked first, so that a missing or surplus file name is reported before the options are
        // read or a click is made.
        if (commandLine.getOperands().size() != 1)
            throw usageError ("expected one OUTPUT file");

        const auto transport = TransportOptions::read (commandLine);
        const auto bars = commandLine.getValue ("bars");
        const auto rate = commandLine.getValue ("rate");
        // The range check comes before the cast, so the int holds a number from 1 to 1000. Without
        // --bars the default of 2 is used unchecked.
        const auto numBars = bars ? (int) requireRange (parseInteger (*bars, "number of bars"), 1, mostBars, "number of bars") : defaultBars;
        const auto sampleRate = rate ? requireRange (parseNumber (*rate, "sample rate"), AudioFiles::lowestSampleRate,
                                                   AudioFiles::highestSampleRate, "sample rate") : defaultSampleRate;

        const auto track = makeClickTrack (transport, numBars, sampleRate);
        // A relative name is resolved against the current directory, while getChildFile takes an
        // absolute path as it stands. The channel count comes from the track, so the file follows
        // makeClickTrack if that ever returns more than one channel.
        WavFileOutput output (juce::File::getCurrentWorkingDirectory().getChildFile (commandLine.getOperands()[0]),
                              sampleRate, track.getNumChannels(), bitsPerSample);
        output.write (track, 0, track.getNumSamples());
        // Reached only after write has returned: an exception from write skips the commit, and the
        // success code with it.
        output.commit();
        return ExitCode::success;
    });
}
