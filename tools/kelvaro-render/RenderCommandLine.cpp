/*
 * Turns a parsed command line into a RenderSettings, and supplies the option table and the help
 * text that belong to it. read() settles the files first, then the plug-in, transport, block size,
 * parameter settings and output choices. A bad value ends the reading with an exception, so a
 * caller gets complete settings or none. No plug-in is loaded here, so parameter names, modes and
 * crossfade times are passed on as text and get their meaning later, in RenderJob.
 */
#include "RenderCommandLine.h"

#include "AudioFiles.h"
#include "EffectControls.h"
#include "PluginLocations.h"
#include "ToolError.h"
#include "TransportOptions.h"

namespace
{
    // The block size default and limit are also printed by getHelp(), so a change here reaches the
    // help by itself.
    constexpr int defaultBlockSize = 512;
    constexpr int largestBlockSize = 65536;
    constexpr int mostJobs = 256;

    // Resolves a relative path against the folder that the program was started in, while an
    // absolute path stays as it is: started in /work, "out/a.wav" becomes /work/out/a.wav and
    // "/tmp/a.wav" is kept.
    juce::File fileFromArgument (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    // Lists one place per line, indented to the column of the help's descriptions. The result
    // closes the parenthesis that getHelp() opens before it; the last line break is trimmed first
    // so that the ")" ends up on the last path's line.
    juce::String describeSearchOrder()
    {
        juce::String lines;

        for (const auto& place : PluginLocations::getSearchOrder())
            lines << "                          " << place.getFullPathName() << "\n";

        return lines.trimEnd() + ")\n";
    }

    /** The plug-in's time-offset modes, as "-1 bar, ... or +1 bar". */
    juce::String listOfModes()
    {
        const auto& modes = EffectControls::TimeOffset::modes;
        juce::StringArray allButLast;

        // Stops one short of the end, because the last mode is joined with "or" below: modes A, B
        // and C give "A, B or C". The test is written as mode + 1 < size because size() - 1 would
        // wrap around for an empty list.
        for (size_t mode = 0; mode + 1 < modes.size(); ++mode)
            allButLast.add (modes[mode].name);

        return allButLast.joinIntoString (", ") + " or " + modes.back().name;
    }

    // Both "float" and "32" give 32, which stands for floating point wherever the settings are
    // used.
    int parseBits (const juce::String& text)
    {
        if (text == "float")
            return 32;

        // Compares the whole text before converting it: getIntValue() reads leading digits and
        // ignores the rest, so "16x" would otherwise pass as 16.
        if (text == "16" || text == "24" || text == "32")
            return text.getIntValue();

        throw usageError ("invalid --bits " + quoted (text) + ": choose 16, 24, 32 or float");
    }

    // Whether --output-dir is given decides how the operands are read: without it they are one
    // input and one output, with it they are all inputs and the outputs' names are made up from
    // the pattern.
    void readFiles (const CommandLine& commandLine, RenderSettings& settings)
    {
        const auto& operands = commandLine.getOperands();
        const auto folder = commandLine.getValue ("output-dir");
        settings.batch = folder.has_value();

        if (! settings.batch)
        {
            // These options have no effect on a single file, so they are refused instead of being
            // ignored in silence.
            for (const auto* batchOption : { "output-name", "jobs" })
                if (commandLine.has (batchOption))
                    throw usageError ("--" + juce::String (batchOption) + " goes with --output-dir");

            if (operands.size() != 2)
                throw usageError ("expected an INPUT and an OUTPUT file, got " + juce::String (operands.size()) + " file names");

            // A single render is stored as a list of one pair, so later code can treat both cases
            // alike; jobs keeps its initial value of 1.
            settings.files = { { fileFromArgument (operands[0]), fileFromArgument (operands[1]) } };
            return;
        }

        if (operands.isEmpty())
            throw usageError ("expected INPUT files to render into " + quoted (*folder));

        juce::Array<juce::File> inputs;

        for (const auto& operand : operands)
            inputs.add (fileFromArgument (operand));

        // With the default pattern, the input in/kick.aif and the folder late give late/kick.wav.
        // Two inputs can get the same output here; RenderFileNames::checkOutputs() is the place
        // that refuses it.
        const auto pattern = commandLine.getValue ("output-name").value_or (RenderFileNames::defaultPattern);
        settings.files = RenderFileNames::nameOutputs (inputs, fileFromArgument (*folder), pattern);

        const auto jobs = commandLine.getValue ("jobs");
        // The range is checked before the cast, so a huge number is refused and cannot wrap into a
        // valid int.
        settings.jobs = jobs ? (int) requireRange (parseInteger (*jobs, "number of jobs"), 1, mostJobs, "number of jobs")
                             : juce::SystemStats::getNumCpus();
    }
}

namespace RenderCommandLine
{

// The names must match those that read() and readFiles() look up. In this list, true marks the
// options whose value they fetch, and false those that are only tested for being there; "version"
// is not consulted by read().
std::vector<OptionSpec> getOptions()
{
    std::vector<OptionSpec> options {
        { "plugin", true }, { "offset", true }, { "offset-at", true }, { "crossfade", true },
        { "set", true }, { "recording", false }, { "block-size", true }, { "keep-latency", false },
        { "tail", false }, { "bits", true }, { "allow-truncated", false }, { "quiet", false, 'q' }, { "version", false },
        { "output-dir", true }, { "output-name", true }, { "jobs", true },
    };

    // TransportOptions lists, reads and describes its own options, so the transport can change
    // there without a change to this table.
    for (auto& option : TransportOptions::getSpecs())
        options.push_back (std::move (option));

    return options;
}

// Reads the files before anything else, so a mistake in them is reported ahead of one in the other
// options. The transport must come before the --offset-at changes, which need its time signature.
RenderSettings read (const CommandLine& commandLine)
{
    RenderSettings settings;
    readFiles (commandLine, settings);

    const auto plugin = commandLine.getValue ("plugin");
    // The default place is searched for only when --plugin is missing; a path that was given is
    // never replaced by the default.
    settings.plugin = plugin ? fileFromArgument (*plugin) : PluginLocations::findDefault();

    settings.transport = TransportOptions::read (commandLine);
    settings.recording = commandLine.has ("recording");

    if (const auto blockSize = commandLine.getValue ("block-size"))
        settings.blockSize = (int) requireRange (parseInteger (*blockSize, "block size"), 1, largestBlockSize, "block size");
    else
        settings.blockSize = defaultBlockSize;

    // Settings keep the order of the command line. RenderJob applies them in that order, so when a
    // name is repeated its last value stands.
    for (const auto& setting : commandLine.getValues ("set"))
    {
        const auto [name, value] = splitPair (setting, '=', "--set", "NAME=VALUE such as \"Crossfade=10 ms\"");
        settings.parameters.push_back ({ name, value });
    }

    // Both stay empty when their option is missing, which tells RenderJob to leave the plug-in's
    // own value alone.
    settings.crossfade = commandLine.getValue ("crossfade");
    settings.offsetMode = commandLine.getValue ("offset");

    const auto quarterNotesPerBar = settings.transport.timeSignature.getQuarterNotesPerBar();

    for (const auto& change : commandLine.getValues ("offset-at"))
    {
        // Bars count from 1 and quarter notes from 0, hence the subtraction: "3:+1 beat" in 4/4
        // gives (3 - 1) * 4 = quarter note 8, and in 6/8, with 3 quarter notes to a bar, quarter
        // note 6.
        const auto [bar, mode] = splitPair (change, ':', "--offset-at", "BAR:MODE such as \"3:+1 beat\"");
        settings.offsetChanges.push_back ({ (parseNumber (bar, "bar number") - 1.0) * quarterNotesPerBar, mode });
    }

    settings.allowTruncated = commandLine.has ("allow-truncated");
    settings.keepLatency = commandLine.has ("keep-latency");
    settings.tail = commandLine.has ("tail");

    // Left empty without --bits, so that RenderJob can choose the depth from the input.
    if (const auto bits = commandLine.getValue ("bits"))
        settings.bitsPerSample = parseBits (*bits);

    settings.quiet = commandLine.has ("quiet");
    return settings;
}

// Built anew at each call, since the formats, search paths, modes and core count depend on the
// build and the machine. Neighbouring literals are joined by the compiler, but a juce::String
// needs a + on both sides; two bare literals with a + between them would not compile.
juce::String getHelp()
{
    return "Usage: kelvaro-render [options] INPUT OUTPUT\n"
           "       kelvaro-render [options] --output-dir DIR INPUT...\n"
           "\n"
           "Renders an audio file through the Kelvaro Zanther VST3 plug-in, hosted as a DAW hosts it:\n"
           "the transport plays from --start and moves on once per block, and the plug-in's latency\n"
           "is removed, so that OUTPUT lines up with INPUT and is exactly as long (unless --tail).\n"
           "INPUT: a mono or stereo " + AudioFiles::describeReadableFormats() + " file. OUTPUT: a WAV file at the\n"
           "input's sample rate and channel count, written only once complete and only where it fits.\n"
           "\n"
           "Input:\n"
           "  --allow-truncated       render the audio that a damaged INPUT holds when its header promises\n"
           "                          more (an interrupted download or recording); without it, such a file\n"
           "                          is refused\n"
           "\n"
           "Plug-in:\n"
           "  --plugin PATH           the VST3 bundle (default: the first that exists of\n"
           + describeSearchOrder() +
           "  --offset MODE           Time offset: " + listOfModes() + "\n"
           "                          (default: the plug-in's, now)\n"
           "  --offset-at BAR:MODE    switch Time offset to MODE where bar BAR starts; bar 1 starts at\n"
           "                          quarter note 0 (repeatable)\n"
           "  --crossfade TIME        Crossfade: a time such as \"10 ms\", \"0.2 s\" or \"150 micros\", or a\n"
           "                          number of milliseconds; 0.1 ms to 200 ms\n"
           "  --set NAME=VALUE        any parameter by name, to a text that it shows (\"Bypass=On\") or\n"
           "                          to a normalised value from 0 to 1 (repeatable)\n"
           "\n"
           "Transport:\n"
           + TransportOptions::getHelp() +
           "  --recording             the host records: the plug-in then reports no latency\n"
           "  --block-size N          samples per block, 1 to " + juce::String (largestBlockSize) + " (default " + juce::String (defaultBlockSize) + ")\n"
           "\n"
           "Output:\n"
           "  --keep-latency          keep the plug-in's latency: OUTPUT is the raw output, as long as INPUT\n"
           "  --tail                  play silence on after INPUT until the late modes have played out (one\n"
           "                          beat, or two grid steps in a one-beat bar), and write it after INPUT\n"
           "  --bits 16|24|32|float   sample format (default: the input's); 32 bits are floating point\n"
           "\n"
           "Many files:\n"
           "  --output-dir DIR        render every INPUT into DIR, each under its own name, with the same\n"
           "                          options; a file that fails is named and the others still render\n"
           "  --output-name PATTERN   the outputs' names, where " + juce::String (RenderFileNames::namePlaceholder)
         + " is the input's name without its\n"
           "                          extension (default " + juce::String (RenderFileNames::defaultPattern) + ")\n"
           "  --jobs N                files rendered at the same time, each through its own plug-in instance\n"
           "                          (default: the number of cores, " + juce::String (juce::SystemStats::getNumCpus()) + " here)\n"
           "\n"
           "Other:\n"
           "  -q, --quiet             print nothing but errors\n"
           "  -h, --help              show this help\n"
           "  --version               show the version\n"
           "\n"
           "Examples:\n"
           "  kelvaro-render --tempo 96 --offset \"+1 beat\" --crossfade 20 drums.wav drums-late.wav\n"
           "  kelvaro-render --offset \"+1 beat\" --output-dir late --output-name \"{name}-late.wav\" stems/*.wav\n";
}

}
