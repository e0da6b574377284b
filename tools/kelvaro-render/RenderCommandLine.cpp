/*
 * Turns the renderer's command line into RenderSettings and writes its help and manual page. One
 * option table serves both jobs: its rows hold each option's name, help text and the action that
 * stores its value, so what is parsed and what is documented come from the same place. Reading
 * first refuses clashing options, then works out the input and output files, then sets the default
 * plug-in and lets the table's actions fill in the rest. Bad input is thrown as a usage error
 * instead of being corrected.
 */
#include "RenderCommandLine.h"

#include "AudioFiles.h"
#include "EffectControls.h"
#include "PluginLocations.h"
#include "TempoMapFile.h"
#include "ToolError.h"
#include "ToolMain.h"
#include "TransportOptions.h"

#include <array>

namespace
{
    // Used both as the limit that --block-size is checked against and as the number its help
    // prints, so the two change together.
    constexpr int largestBlockSize = 65536;
    constexpr int mostJobs = 256;

    // A relative path is taken from the working directory; getChildFile returns an absolute path
    // as it is.
    juce::File fileFromArgument (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    /** What the options' help tells of the machine: --help of the one it runs on, the manual
        page of any with the renderer installed.
    */
    struct Surroundings
    {
        juce::String pluginSearchOrder;   // one place a line
        juce::String defaultJobs;
    };

    // Full paths and the real core count, for a reader at this computer. The values go only into
    // help texts, so they have no effect on the settings that are read.
    Surroundings thisMachine()
    {
        juce::StringArray places;

        for (const auto& place : PluginLocations::getSearchOrder())
            places.add (place.getFullPathName());

        return { places.joinIntoString ("\n"), "the number of cores, " + juce::String (juce::SystemStats::getNumCpus()) + " here" };
    }

    // Leaves out this computer's home folder and core count, so that the manual page reads the
    // same wherever it is generated.
    Surroundings anyMachine()
    {
        return { PluginLocations::describeInstalledSearchOrder().joinIntoString (" and\n"), "the number of cores" };
    }

    /** The plug-in's time-offset modes, as "-1 bar, ... or +1 bar". */
    juce::String listOfModes()
    {
        // The last name is joined with "or", so the list must hold at least one mode for back() to
        // be valid.
        const auto& modes = EffectControls::TimeOffset::modes;
        juce::StringArray allButLast;

        // Comparing mode + 1 with the size stops before the last mode without subtracting from an
        // unsigned size, which would wrap round for an empty list.
        for (size_t mode = 0; mode + 1 < modes.size(); ++mode)
            allButLast.add (modes[mode].name);

        return allButLast.joinIntoString (", ") + " or " + modes.back().name;
    }

    int parseBits (const juce::String& text)
    {
        // "float" and "32" give the same result, because 32 bits always means floating point here.
        if (text == "float")
            return 32;

        // The whole text is compared before it is converted, since getIntValue alone would read
        // "24bit" as 24.
        if (text == "16" || text == "24" || text == "32")
            return text.getIntValue();

        throw usageError ("invalid --bits " + quoted (text) + ": choose 16, 24, 32 or float");
    }

    void addParameterSetting (RenderSettings& settings, const juce::String& text)
    {
        // Name and value stay texts: no plug-in is consulted here, so an unknown parameter name
        // passes this point. "Crossfade=10 ms" is stored as "Crossfade" and "10 ms".
        const auto [name, value] = splitPair (text, '=', "--set", "NAME=VALUE such as \"Crossfade=10 ms\"");
        settings.parameters.push_back ({ name, value });
    }

    void addOffsetChange (RenderSettings& settings, const juce::String& text)
    {
        // "3:+1 beat" becomes bar 3 with the mode text "+1 beat". The bar is kept as a number, not
        // as a position, because where it starts depends on all the metre changes, and more of
        // them may still be read.
        const auto [bar, mode] = splitPair (text, ':', "--offset-at", "BAR:MODE such as \"3:+1 beat\"");
        settings.offsetChanges.push_back ({ parseNumber (bar, "bar number"), mode });
    }

    void addMetreChange (RenderSettings& settings, const juce::String& text)
    {
        const auto [position, signature] = splitPair (text, ':', "--time-signature-at", "Q:N/D such as 16:3/4");
        // A negative position has to be refused here: MetreMap would not reject it but would let
        // it replace the starting time signature.
        const auto ppq = parseNumber (position, "--time-signature-at position");

        // Bars are counted from quarter note 0, in the first time signature before it.
        if (ppq < 0.0)
            throw usageError ("invalid --time-signature-at " + quoted (text) + ": the metre can change from quarter note 0 on");

        // "16:3/4" stores 3/4 at quarter note 16. Order does not matter at this point, since
        // MetreMap sorts the changes.
        settings.metreChanges.push_back ({ ppq, TransportOptions::parseTimeSignature (signature) });
    }

    // Replaces the tempo, the starting time signature and the whole list of metre changes instead
    // of adding to them. That loses nothing the user typed only because checkMapOptions has
    // already refused the options that set the same fields. The file is read while the options are
    // applied, so a file that cannot be read ends the reading of the command line.
    void readTempoMap (RenderSettings& settings, const juce::String& path)
    {
        settings.tempoMapFile = fileFromArgument (path);
        const auto map = TempoMapFile::read (settings.tempoMapFile);
        settings.transport.tempo = map.tempo;
        // Back to the default signature; a time signature at the very start of the file arrives as
        // a metre change at quarter note 0, which MetreMap puts in its place.
        settings.transport.timeSignature = {};
        settings.metreChanges = map.metreChanges;
        // Kept apart from the tempo itself, which alone would not tell a tempo given in the file
        // from the fallback.
        settings.tempoMapHasTempo = map.hasTempo;
    }

    /** The options that a tempo map file stands in for. */
    constexpr std::array<const char*, 4> mapOptions { "tempo", "tempo-at", "time-signature", "time-signature-at" };

    // Works on which options are present, so their order on the command line does not matter. With
    // several clashing options, the error names the first in the order of mapOptions: --tempo
    // before --tempo-at, even if typed the other way round.
    void checkMapOptions (const CommandLine& commandLine)
    {
        if (! commandLine.has ("tempo-map"))
            return;

        for (const auto* option : mapOptions)
            if (commandLine.has (option))
                throw usageError ("--tempo-map gives the tempo and time signatures: leave out --" + juce::String (option));
    }

    // Builds the table anew for each use; the surroundings change only the help of --plugin and
    // --jobs. A row with an empty value name is a switch. Rows marked OptionValues::each are
    // repeatable, and their actions append to a list. A row whose action is nullptr is there to be
    // recognised and documented, and its value has to be picked up elsewhere, so a new option
    // needs either an action or code that asks the command line for it.
    OptionTable<RenderSettings> getOptionTable (const Surroundings& surroundings)
    {
        using Settings = RenderSettings;

        return { {
            { "Input", {
                { "allow-truncated", {}, "render the audio that a damaged INPUT holds when its header promises\n"
                                         "more (an interrupted download or recording); without it, such a file\n"
                                         "is refused",
                  setsTrue (&Settings::allowTruncated) },
            } },
            { "Plug-in", {
                { "plugin", "PATH", "the VST3 bundle (default: the first that exists of\n" + surroundings.pluginSearchOrder + ")",
                  [] (Settings& settings, const juce::String& path) { settings.plugin = fileFromArgument (path); } },
                { "offset", "MODE", "Time offset: " + listOfModes() + "\n"
                                    "(default: the plug-in's, now)",
                  setsText (&Settings::offsetMode) },
                { "offset-at", "BAR:MODE", "switch Time offset to MODE where bar BAR starts; bar 1 starts at\n"
                                           "quarter note 0 (repeatable)",
                  addOffsetChange, OptionValues::each },
                { "crossfade", "TIME", "Crossfade: a time such as \"10 ms\", \"0.2 s\" or \"150 micros\", or a\n"
                                       "number of milliseconds; 0.1 ms to 200 ms",
                  setsText (&Settings::crossfade) },
                { "set", "NAME=VALUE", "any parameter by name, to a text that it shows (\"Bypass=On\") or\n"
                                       "to a normalised value from 0 to 1 (repeatable)",
                  addParameterSetting, OptionValues::each },
            } },
            { "Transport", withSharedOptions (TransportOptions::getOptions(), &Settings::transport, {
                { "time-signature-at", "Q:N/D", "change to this time signature at Q quarter notes, where a new bar\n"
                                                "starts (repeatable)",
                  addMetreChange, OptionValues::each },
                { "tempo-map", "FILE.mid", "the tempo and time signatures of a Standard MIDI File, as a DAW\n"
                                           "exports them, in place of --tempo, --tempo-at, --time-signature and\n"
                                           "--time-signature-at; without a tempo event, 120 BPM in 4/4",
                  readTempoMap },
                { "recording", {}, "the host records: the plug-in then reports no latency",
                  setsTrue (&Settings::recording) },
                { "block-size", "N", "samples per block, 1 to " + juce::String (largestBlockSize)
                                         + " (default " + juce::String (Settings::defaultBlockSize) + ")",
                  setsWholeNumber (&Settings::blockSize, 1, largestBlockSize, "block size") },
            }) },
            { "Output", {
                { "keep-latency", {}, "keep the plug-in's latency: OUTPUT is the raw output, as long as INPUT",
                  setsTrue (&Settings::keepLatency) },
                { "tail", {}, "play silence on after INPUT until the late modes have played out (one\n"
                              "beat, or two grid steps in a one-beat bar), and write it after INPUT",
                  setsTrue (&Settings::tail) },
                { "bits", "16|24|32|float", "sample format (default: the input's); 32 bits are floating point",
                  [] (Settings& settings, const juce::String& text) { settings.bitsPerSample = parseBits (text); } },
            } },
            { "Many files", {
                // The output folder and names go with the INPUT files: readFiles reads them.
                { "output-dir", "DIR", "render every INPUT into DIR, each under its own name, with the same\n"
                                       "options; a file that fails is named and the others still render",
                  nullptr },
                { "output-name", "PATTERN", "the outputs' names, where " + juce::String (RenderFileNames::namePlaceholder)
                                                + " is the input's name without its\n"
                                            "extension (default " + juce::String (RenderFileNames::defaultPattern) + ")",
                  nullptr },
                { "jobs", "N", "files rendered at the same time, each through its own plug-in instance\n"
                               "(default: " + surroundings.defaultJobs + ")",
                  setsWholeNumber (&Settings::jobs, 1, mostJobs, "number of jobs") },
            } },
            { "Other", {
                { "quiet", {}, "print nothing but errors", setsTrue (&Settings::quiet), OptionValues::last, 'q' },
                helpOption<Settings>(),
                // Main answers these before any settings are read.
                { "version", {}, "show the version", nullptr },
                { "manual-page", {}, "print this help as a manual page, in the roff that man reads", nullptr },
            } },
        } };
    }

    /** What the renderer does, as --help and the manual page tell it. */
    juce::String describeRender()
    {
        // Shared by the help, which prints it as it stands, and the manual page, which escapes it
        // first. Keep it plain text with its own line breaks, without roff.
        return "Renders an audio file through the Kelvaro Zanther VST3 plug-in, hosted as a DAW hosts it:\n"
               "the transport plays from --start and moves on once per block, and the plug-in's latency\n"
               "is removed, so that OUTPUT lines up with INPUT and is exactly as long (unless --tail).\n"
               "INPUT: a mono or stereo " + AudioFiles::describeReadableFormats() + " file. OUTPUT: a WAV file at the\n"
               "input's sample rate and channel count, written only once complete and only where it fits.\n";
    }

    // One command per entry, without indentation or line breaks: the help and the manual page each
    // add their own layout.
    juce::StringArray getExamples()
    {
        return { "kelvaro-render --tempo 96 --offset \"+1 beat\" --crossfade 20 drums.wav drums-late.wav",
                 "kelvaro-render --offset \"+1 beat\" --output-dir late --output-name \"{name}-late.wav\" stems/*.wav" };
    }

    /** The files to render, which the batch options name with the operands. */
    void readFiles (const CommandLine& commandLine, RenderSettings& settings)
    {
        const auto& operands = commandLine.getOperands();
        // The presence of --output-dir alone decides the mode, not the number of file names.
        // "a.wav b.wav" is an input and an output without it, but two inputs with it.
        const auto folder = commandLine.getValue ("output-dir");
        settings.batch = folder.has_value();

        if (! settings.batch)
        {
            // Refused instead of ignored, so that a user who forgot --output-dir learns why the
            // option would have no effect.
            for (const auto* batchOption : { "output-name", "jobs" })
                if (commandLine.has (batchOption))
                    throw usageError ("--" + juce::String (batchOption) + " goes with --output-dir");

            // Also catches a shell pattern that expands to more files than meant: "*.wav" matching
            // three files ends here with "got 3 file names".
            if (operands.size() != 2)
                throw usageError ("expected an INPUT and an OUTPUT file, got " + juce::String (operands.size()) + " file names");

            // The order of the operands gives them their roles: the first is read, the second
            // written.
            settings.files = { { fileFromArgument (operands[0]), fileFromArgument (operands[1]) } };
            return;
        }

        // The folder is known to be given here, so dereferencing the optional is valid.
        if (operands.isEmpty())
            throw usageError ("expected INPUT files to render into " + quoted (*folder));

        juce::Array<juce::File> inputs;

        for (const auto& operand : operands)
            inputs.add (fileFromArgument (operand));

        // Without --output-name the default pattern applies. With "{name}-late.wav" and the folder
        // "late", the input stems/drums.wav is to become late/drums-late.wav.
        const auto pattern = commandLine.getValue ("output-name").value_or (RenderFileNames::defaultPattern);
        // All inputs are named in one call, so the naming sees the whole batch at once and not one
        // file at a time.
        settings.files = RenderFileNames::nameOutputs (inputs, fileFromArgument (*folder), pattern);
    }
}

namespace RenderCommandLine
{

std::vector<OptionSpec> getOptions()
{
    // The specs come from the same table that read() applies, so an option added there is known to
    // both. The choice of surroundings affects only the help texts in them.
    return getOptionTable (anyMachine()).getSpecs();
}

RenderSettings read (const CommandLine& commandLine)
{
    RenderSettings settings;
    // Comes first so that a clash of options is reported before the table's actions open the tempo
    // map file.
    checkMapOptions (commandLine);
    readFiles (commandLine, settings);
    // Must stand before the table is applied: --plugin then overwrites this default. The other way
    // round, the default would replace the user's choice.
    settings.plugin = PluginLocations::findDefault();
    // Runs the action of each option given, and with it the checks of ranges and formats. Fields
    // whose options are absent keep their defaults or what was set above.
    getOptionTable (thisMachine()).apply (commandLine, settings);
    return settings;
}

// Describes the computer it runs on, so the plug-in paths shown are the ones that read() would
// search by default.
juce::String getHelp()
{
    return "Usage: kelvaro-render [options] INPUT OUTPUT\n"
           "       kelvaro-render [options] --output-dir DIR INPUT...\n"
           "\n"
           + describeRender() +
           "\n"
           + getOptionTable (thisMachine()).getHelp() +
           "\n"
           "Examples:\n"
           "  " + getExamples().joinIntoString ("\n  ") + "\n";
}

// Writes roff, where a request such as .SH counts only at the start of a line, so each piece has
// to end with a line break before the next request. Text written out here carries its escapes by
// hand, "\\-" in C++ being roff's "\-", while shared plain text goes through ManualPage::escape.
// The option table's manual text is added as it comes. The exit statuses after a signal are 128
// plus its number, such as 130 for SIGINT, which is 2; they are plain text here, so a change to
// the program's statuses needs one here too.
juce::String getManualPage()
{
    juce::String page;
    page << ".TH KELVARO\\-RENDER 1 \"\" \"kelvaro\\-render " << KELVARO_RENDER_VERSION << "\" \"User Commands\"\n"
         << ".SH NAME\n"
         << "kelvaro\\-render \\- render audio files through the Kelvaro Zanther plug\\-in\n"
         << ".SH SYNOPSIS\n"
         << ".B kelvaro\\-render\n"
         << "[\\fIoptions\\fR] \\fIINPUT OUTPUT\\fR\n"
         << ".br\n"
         << ".B kelvaro\\-render\n"
         << "[\\fIoptions\\fR] \\fB\\-\\-output\\-dir\\fR \\fIDIR INPUT\\fR...\n"
         << ".SH DESCRIPTION\n"
         << ManualPage::escape (describeRender())
         << ".SH OPTIONS\n"
         << getOptionTable (anyMachine()).getManual()
         << ".SH EXIT STATUS\n"
         << "0 when every file rendered; 1 when one failed; 2 for a command line that cannot run;\n"
         << "130, 143 and 129 after a stop request (SIGINT, SIGTERM, SIGHUP), which leaves no partial file.\n"
         << ".SH EXAMPLES\n";

    // Filling is switched off around each example, as man would otherwise reflow a command like
    // running text; .fi must follow, or the rest of the page would stay unfilled.
    for (const auto& example : getExamples())
        page << ".PP\n.nf\n" << ManualPage::escape (example) << "\n.fi\n";

    return page + ".SH SEE ALSO\n"
                  "The renderer's full manual, with the rules for damaged inputs, in the package's documentation:\n"
                  ".I /usr/share/doc/kelvaro\\-zanther/docs/RENDERER.md\n";
}

}
