#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Where a WAV or AIFF file keeps its samples, found by walking its chunks as their sizes
    say. JUCE's readers trust those sizes and allocate as much as a metadata chunk claims,
    so a chunk that runs past the end of the file is refused here, before any reader sees
    it; only the sample data may end early, which the caller weighs against the header.
*/
namespace SampleDataLayout
{
    struct Placement
    {
        juce::int64 start;  // the first byte of the first frame
    };

    /** The sample data's place in a WAV (RIFF or RF64) or AIFF file; nothing for other
        formats. Throws a ToolError naming the file and the chunk when a chunk runs past
        its end, or when the file has no sample data chunk: JUCE's AIFF reader would read
        the frames that its header counts from wherever it happens to point.
    */
    std::optional<Placement> find (juce::InputStream& stream, const juce::File& file);
}
