#include "WatchedFileStream.h"

#include "ToolError.h"

namespace
{
    // A reader may ask for nothing now and then; one that goes on doing so has stopped.
    constexpr int mostReadsWithoutData = 1000;
}

WatchedFileStream::WatchedFileStream (const juce::File& file)
    : source (file)
{
}

bool WatchedFileStream::isExhausted()
{
    const auto exhausted = source.isExhausted();
    ranOut = ranOut || exhausted;
    return exhausted;
}

int WatchedFileStream::read (void* destination, int maxBytes)
{
    const auto bytesRead = source.read (destination, maxBytes);

    // At the end, a read brings nothing by right: the reader's length tells how to take that.
    const auto movedOn = bytesRead > 0 || (maxBytes > 0 && source.isExhausted());
    readsWithoutData = movedOn ? 0 : readsWithoutData + 1;

    if (readsWithoutData > mostReadsWithoutData)
        throw failure ("cannot read " + quoted (source.getFile()) + ": reading it makes no progress at byte "
                       + juce::String (source.getPosition()) + " of " + juce::String (source.getTotalLength()));

    return bytesRead;
}
