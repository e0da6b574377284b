#include "SampleDataLayout.h"

#include "ToolError.h"

#include <algorithm>

namespace
{
    constexpr juce::int64 firstChunkPosition = 12;  // after the form's type, size and kind
    constexpr int chunkHeaderSize = 8;
    // An AIFF sound data chunk starts with an offset and a block size before its frames.
    constexpr int soundDataFieldsSize = 8;

    constexpr juce::uint32 tag (const char (&name)[5])
    {
        return (juce::uint32) (juce::uint8) name[0] << 24 | (juce::uint32) (juce::uint8) name[1] << 16
             | (juce::uint32) (juce::uint8) name[2] << 8 | (juce::uint32) (juce::uint8) name[3];
    }

    juce::String tagName (juce::uint32 value)
    {
        juce::String name;

        for (auto shift = 24; shift >= 0; shift -= 8)
        {
            const auto c = (char) ((value >> shift) & 0xff);
            name += (c >= ' ' && c <= '~') ? c : '?';
        }

        return name;
    }

    juce::uint32 readTag (juce::InputStream& stream)   { return (juce::uint32) stream.readIntBigEndian(); }

    /** How a format writes its chunks: WAV's sizes are little-endian and its chunks padded
        to an even size; AIFF's sizes are big-endian and its chunks start at even positions.
    */
    struct ChunkFormat
    {
        juce::uint32 sampleDataType;
        bool littleEndianSizes;
    };

    constexpr ChunkFormat wave { tag ("data"), true };
    constexpr ChunkFormat aiff { tag ("SSND"), false };

    juce::int64 nextChunkPosition (const ChunkFormat& format, juce::int64 contentStart, juce::int64 size)
    {
        const auto end = contentStart + size;
        return format.littleEndianSizes ? end + (size & 1) : end + (end & 1);
    }

    juce::int64 findFirstFrame (juce::InputStream& stream, const ChunkFormat& format, juce::int64 contentStart)
    {
        if (format.sampleDataType == wave.sampleDataType)
            return contentStart;

        stream.setPosition (contentStart);
        return contentStart + soundDataFieldsSize + (juce::uint32) stream.readIntBigEndian();
    }

    /** The chunks up to the form's end, as JUCE's readers walk them. */
    std::optional<SampleDataLayout::Placement> walkChunks (juce::InputStream& stream, const juce::File& file,
                                                           const ChunkFormat& format, juce::int64 formEnd)
    {
        const auto fileSize = stream.getTotalLength();
        std::optional<SampleDataLayout::Placement> placement;

        for (auto position = firstChunkPosition; position + chunkHeaderSize <= std::min (formEnd, fileSize);)
        {
            stream.setPosition (position);
            const auto type = readTag (stream);
            const auto size = (juce::int64) (juce::uint32) (format.littleEndianSizes ? stream.readInt()
                                                                                     : stream.readIntBigEndian());
            const auto contentStart = position + chunkHeaderSize;
            const auto runsPastEnd = contentStart + size > fileSize;

            if (type == format.sampleDataType)
            {
                placement = SampleDataLayout::Placement { findFirstFrame (stream, format, contentStart) };

                // Frames that end early are weighed against the header's length by the caller.
                if (runsPastEnd)
                    break;
            }
            else if (runsPastEnd)
            {
                throw failure ("cannot read " + quoted (file) + ": its '" + tagName (type) + "' chunk claims "
                               + juce::String (size) + " bytes, more than the file holds");
            }

            position = nextChunkPosition (format, contentStart, size);
        }

        if (! placement)
            throw failure ("cannot read " + quoted (file) + ": it has no '" + tagName (format.sampleDataType)
                           + "' chunk, which would hold its audio");

        return placement;
    }
}

namespace SampleDataLayout
{

std::optional<Placement> find (juce::InputStream& stream, const juce::File& file)
{
    const auto start = stream.getPosition();
    const auto form = readTag (stream);
    const auto formSize = stream.readInt();
    const auto kind = readTag (stream);

    // A form counts its size from after the size field; an RF64 file gives it elsewhere.
    const auto formContentStart = (juce::int64) 8;
    std::optional<Placement> placement;

    if (form == tag ("RF64") && kind == tag ("WAVE"))
        placement = walkChunks (stream, file, wave, stream.getTotalLength());
    else if (form == tag ("RIFF") && kind == tag ("WAVE"))
        placement = walkChunks (stream, file, wave, formContentStart + (juce::uint32) formSize);
    else if (form == tag ("FORM") && (kind == tag ("AIFF") || kind == tag ("AIFC")))
        placement = walkChunks (stream, file, aiff, formContentStart + (juce::uint32) juce::ByteOrder::swap ((juce::uint32) formSize));

    stream.setPosition (start);
    return placement;
}

}
