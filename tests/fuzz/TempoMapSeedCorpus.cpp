// Writes the seed corpus of the tempo map fuzz target into the folder given: the healthy
// map files and the damaged ones that the render tests refuse.

#include "support/SeedCorpus.h"
#include "support/TempoMapFiles.h"

int main (int argc, char** argv)
{
    std::vector<Seed> seeds;

    for (const auto* files : { &TempoMapFiles::changingMaps(), &TempoMapFiles::damagedMaps() })
        for (const auto& file : *files)
            seeds.push_back ({ file.name, juce::MemoryBlock (file.bytes.data(), file.bytes.size()) });

    seeds.push_back ({ "WithoutMap", juce::MemoryBlock (TempoMapFiles::withoutMap().data(), TempoMapFiles::withoutMap().size()) });

    return writeSeedCorpus (argc, argv, "tempo map reader's", seeds);
}
