// Writes the seed corpus of the input fuzz target into the folder given: healthy WAV, AIFF
// and FLAC files and the damaged ones that the render tests refuse.

#include "support/DamagedInputs.h"
#include "support/SeedCorpus.h"

int main (int argc, char** argv)
{
    std::vector<Seed> seeds;

    for (const auto& file : DamagedInputs::makeAll())
        seeds.push_back ({ file.name, file.bytes });

    return writeSeedCorpus (argc, argv, "input reader's", seeds);
}
