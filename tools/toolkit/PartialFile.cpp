#include "PartialFile.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
    struct Entry
    {
        juce::File file;
        juce::File destination;
    };

    struct Registry
    {
        std::mutex lock;
        std::vector<Entry> entries;
    };

    Registry& getRegistry()
    {
        // Never destroyed: a thread that ends the program may still use it while the
        // program's static objects are destroyed.
        static auto& registry = *new Registry();
        return registry;
    }

    void forget (Registry& registry, const juce::File& file)
    {
        auto& entries = registry.entries;
        entries.erase (std::remove_if (entries.begin(), entries.end(), [&] (const Entry& e) { return e.file == file; }),
                       entries.end());
    }
}

PartialFile::PartialFile (const juce::File& partial, const juce::File& destination)
    : file (partial)
{
    auto& registry = getRegistry();
    const std::scoped_lock lock (registry.lock);
    registry.entries.push_back ({ file, destination });
}

PartialFile::~PartialFile()
{
    auto& registry = getRegistry();
    const std::scoped_lock lock (registry.lock);

    // After a move, nothing is left here to delete.
    file.deleteFile();
    forget (registry, file);
}

bool PartialFile::moveIntoPlace (const std::function<bool()>& move)
{
    auto& registry = getRegistry();
    const std::scoped_lock lock (registry.lock);

    if (! move())
        return false;

    forget (registry, file);
    return true;
}

juce::Array<juce::File> PartialFile::discardAll()
{
    auto& registry = getRegistry();

    // Held until the program ends: no file moves into place after this.
    registry.lock.lock();

    juce::Array<juce::File> destinations;

    for (const auto& entry : registry.entries)
    {
        entry.file.deleteFile();
        destinations.add (entry.destination);
    }

    registry.entries.clear();
    return destinations;
}
