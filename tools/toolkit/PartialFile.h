#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** A file that is being written beside its destination and is not yet in its place.
    A program that must end at once, from whatever thread, discards every one of them,
    so that it leaves nothing half-written behind.
*/
class PartialFile
{
public:
    PartialFile (const juce::File& file, const juce::File& destination);

    /** Deletes the file unless it was moved into place. */
    ~PartialFile();

    /** Runs the move of the finished file into its place, which discardAll() then neither
        interrupts nor follows; false if the move failed.
    */
    bool moveIntoPlace (const std::function<bool()>& move);

    /** Deletes every partial file, and keeps any from being moved into place from now on:
        for a program that ends right after. Returns the destinations they were meant for.
    */
    static juce::Array<juce::File> discardAll();

private:
    const juce::File file;

    JUCE_DECLARE_NON_COPYABLE (PartialFile)
};
