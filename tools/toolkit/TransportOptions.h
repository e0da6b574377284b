#pragma once

#include "CommandLine.h"
#include "MusicalTime.h"

/** The command-line options that set a song's tempo, time signature and start,
    shared by the tools that place audio in musical time.
*/
namespace TransportOptions
{
    std::vector<OptionSpec> getSpecs();

    /** Their lines for a tool's --help. */
    juce::String getHelp();

    /** The transport that the options describe; defaults 120 BPM, 4/4, start 0. */
    Transport read (const CommandLine& commandLine);
}
