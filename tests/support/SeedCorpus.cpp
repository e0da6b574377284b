/*
 * The body of a small command-line program that empties a folder and fills it with one file per
 * seed. It exits with 2 for wrong usage, 1 when the folder or a file cannot be written, and 0
 * otherwise.
 */
#include "SeedCorpus.h"

#include <cstdio>

int writeSeedCorpus (int argc, char** argv, const char* corpusName, const std::vector<Seed>& seeds)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s FOLDER\n"
                              "Writes the %s seed corpus into FOLDER, replacing the files it holds.\n", argv[0], corpusName);
        return 2;
    }

    // A relative argument is resolved against the working directory; an absolute path is taken as
    // it is.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    // A corpus is flat, so only files directly inside are replaced.
    for (const auto& stale : folder.findChildFiles (juce::File::findFiles, false))
        stale.deleteFile();

    // Also succeeds when the folder already exists.
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "Cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    for (const auto& seed : seeds)
    {
        const auto file = folder.getChildFile (seed.name);

        if (! file.replaceWithData (seed.bytes.getData(), seed.bytes.getSize()))
        {
            std::fprintf (stderr, "Cannot write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
    }

    return 0;
}
