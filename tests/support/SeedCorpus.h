#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One file of a fuzz target's seed corpus. */
struct Seed
{
    juce::String name;
    juce::MemoryBlock bytes;
};

/** A seed program's main: writes the seeds into the folder named on its command line,
    replacing the files that it holds, and returns the exit code.
*/
int writeSeedCorpus (int argc, char** argv, const char* corpusName, const std::vector<Seed>& seeds);
