#include "DamagedInputs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    using namespace DamagedInputs;

    // Fields inside a WAV chunk, counted from the chunk's start, and of FLAC's STREAMINFO.
    constexpr size_t chunkSizeField = 4;
    constexpr size_t chunkHeaderSize = 8;
    constexpr size_t formatTagField = chunkHeaderSize;
    constexpr size_t channelsField = chunkHeaderSize + 2;
    constexpr size_t sampleRateField = chunkHeaderSize + 4;
    constexpr size_t bitsPerSampleField = chunkHeaderSize + 14;
    constexpr juce::uint32 floatingPointFormatTag = 3;
    constexpr size_t flacStreamInfoBlock = 4;     // after "fLaC": the block's header, then its fields
    constexpr size_t flacStreamInfoSize = 4 + 34;
    constexpr size_t flacFormatField = 18;        // rate, channels, bits and the top of the total
    constexpr size_t flacTotalSamplesField = 22;  // the low 32 of STREAMINFO's 36 bits
    constexpr size_t aiffFrameCountField = 22;    // in the COMM chunk, which JUCE writes first
    constexpr size_t aiffSampleSizeField = 26;
    // A frame of two such samples is larger than the buffer that JUCE's AIFF reader reads through.
    constexpr juce::uint32 hugeSampleSize = 30000;
    constexpr juce::uint32 beyondSignedFrameCount = 3000000000;  // 2^31 frames or more
    constexpr juce::uint32 hour = 3600;

    /** A tone with some noise in it, so that FLAC frames hold real data. */
    juce::AudioBuffer<float> makeSignal()
    {
        juce::AudioBuffer<float> audio (numChannels, numFrames);
        juce::Random random (20260114);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numFrames; ++i)
                audio.setSample (channel, i, 0.5f * std::sin ((float) i * 0.0577f * (float) (channel + 1))
                                                + 0.05f * (random.nextFloat() - 0.5f));

        return audio;
    }

    /** Where a WAV file's chunk of a type starts, its header included. */
    size_t findChunk (const juce::MemoryBlock& wave, const char* type)
    {
        for (size_t position = 12; position + chunkHeaderSize <= wave.getSize();)
        {
            if (std::memcmp (wave.begin() + position, type, 4) == 0)
                return position;

            const auto size = juce::ByteOrder::littleEndianInt (wave.begin() + position + chunkSizeField);
            position += chunkHeaderSize + size + (size & 1);
        }

        jassertfalse;
        return 0;
    }

    juce::MemoryBlock withBytesAt (juce::MemoryBlock bytes, size_t offset, const juce::MemoryBlock& replacement)
    {
        bytes.copyFrom (replacement.getData(), (int) offset, replacement.getSize());
        return bytes;
    }

    juce::MemoryBlock littleEndian (juce::uint32 value, size_t size)
    {
        juce::MemoryBlock bytes (size);

        for (size_t i = 0; i < size; ++i)
            bytes[i] = (char) (value >> (8 * i));

        return bytes;
    }

    juce::MemoryBlock bigEndian (juce::uint32 value, size_t size = 4)
    {
        juce::MemoryBlock bytes (size);

        for (size_t i = 0; i < size; ++i)
            bytes[i] = (char) (value >> (8 * (size - 1 - i)));

        return bytes;
    }

    /** Changes an AIFF file's sample data chunk tag, so that no reader finds the chunk. */
    juce::MemoryBlock withoutSoundData (const juce::MemoryBlock& aiff)
    {
        constexpr char tag[] = "SSND";
        const auto* bytes = static_cast<const char*> (aiff.getData());
        const auto* found = std::search (bytes, bytes + aiff.getSize(), tag, tag + 4);
        jassert (found != bytes + aiff.getSize());
        return withBytesAt (aiff, (size_t) (found - bytes), juce::MemoryBlock ("SXND", 4));
    }

    /** Ends an AIFF file with a category chunk that claims no length, which JUCE's reader takes
        as the rest of the file, and holds the first two letters of a category tag after the
        four bytes the reader skips.
    */
    juce::MemoryBlock withCutCategoryChunk (const juce::MemoryBlock& aiff)
    {
        const char chunk[] = { 'c', 'a', 't', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 'R', 'o' };
        auto bytes = aiff;
        bytes.append (chunk, sizeof (chunk));

        constexpr size_t formSizeField = 4;
        return withBytesAt (bytes, formSizeField, bigEndian ((juce::uint32) (bytes.getSize() - chunkHeaderSize)));
    }

    juce::MemoryBlock firstBytes (const juce::MemoryBlock& bytes, size_t size)
    {
        return { bytes.getData(), size };
    }

    /** A chunk that claims nearly 4 GB, put before the data. */
    juce::MemoryBlock withHugeListChunk (const juce::MemoryBlock& wave)
    {
        const auto data = findChunk (wave, "data");
        juce::MemoryOutputStream out;
        out.write (wave.getData(), data);
        out.write ("LIST", 4);
        out.writeInt ((int) 0xfffffff0);
        out.write ("INFO", 4);
        out.write (wave.begin() + data, wave.getSize() - data);
        return out.getMemoryBlock();
    }

    /** Puts a second STREAMINFO after the file's own, stating 12345 samples of mono 24-bit
        audio at 96 kHz, behind a STREAMINFO that gives its length as none. libFLAC stops
        reading the metadata at that one when the file opens and reads on once the audio is
        read, so the decoder meets the second format only then.
    */
    juce::MemoryBlock withFormatRestatedInData (const juce::MemoryBlock& flac)
    {
        constexpr juce::uint32 otherRate = 96000, otherChannels = 1, otherBits = 24, otherLength = 12345;
        const auto restated = withBytesAt (withBytesAt (flac, flacFormatField,
                                                        bigEndian (otherRate << 12 | (otherChannels - 1) << 9 | (otherBits - 1) << 4)),
                                           flacTotalSamplesField, bigEndian (otherLength));
        constexpr size_t metadataFollows = flacStreamInfoBlock + flacStreamInfoSize;

        juce::MemoryOutputStream out;
        out.write (flac.getData(), metadataFollows);
        out.writeRepeatedByte (0, flacStreamInfoSize);  // a STREAMINFO of no length, and fields of zero
        out.write (restated.begin() + flacStreamInfoBlock, flacStreamInfoSize);
        out.write (flac.begin() + metadataFollows, flac.getSize() - metadataFollows);
        return out.getMemoryBlock();
    }

    /** Zeroes the sync code of the FLAC frame that starts after the middle of the file. */
    juce::MemoryBlock withDamagedFrame (juce::MemoryBlock flac)
    {
        auto* bytes = static_cast<juce::uint8*> (flac.getData());

        for (auto i = flac.getSize() / 2; i + 1 < flac.getSize(); ++i)
        {
            if (bytes[i] == 0xff && bytes[i + 1] == 0xf8)
            {
                bytes[i] = bytes[i + 1] = 0;
                break;
            }
        }

        return flac;
    }
}

namespace DamagedInputs
{

juce::MemoryBlock encode (const juce::String& formatName)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto* format = formats.findFormatForFileExtension (formatName == "AIFF" ? "aif" : formatName.toLowerCase());

    // The writer finishes the file as it closes its stream, which leaves the bytes here.
    juce::MemoryBlock bytes;
    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (new juce::MemoryOutputStream (bytes, false),
                                                                              sampleRate, numChannels, bitsPerSample, {}, 0));
    writer->writeFromAudioSampleBuffer (makeSignal(), 0, numFrames);
    writer.reset();
    return bytes;
}

std::vector<File> makeAll()
{
    const auto wave = encode ("WAV");
    const auto aiff = encode ("AIFF");
    const auto flac = encode ("FLAC");
    const auto format = findChunk (wave, "fmt ");
    const auto data = findChunk (wave, "data");
    const auto headerSize = data + chunkHeaderSize;

    return {
        { "healthy.wav", wave },
        { "healthy.aif", aiff },
        { "healthy.flac", flac },
        { "cut-in-header.wav", firstBytes (wave, format + sampleRateField) },
        { "cut-in-data.wav", firstBytes (wave, headerSize + numFrames / 4 * frameSize) },
        { "length-beyond-file.wav", withBytesAt (wave, data + chunkSizeField, littleEndian (hour * (juce::uint32) sampleRate * frameSize, 4)) },
        { "length-zero.wav", withBytesAt (firstBytes (wave, headerSize), data + chunkSizeField, littleEndian (0, 4)) },
        { "sample-rate-zero.wav", withBytesAt (wave, format + sampleRateField, littleEndian (0, 4)) },
        { "thousand-channels.wav", withBytesAt (wave, format + channelsField, littleEndian (1000, 2)) },
        { "chunk-beyond-file.wav", withHugeListChunk (wave) },
        { "cut-in-data.aif", firstBytes (aiff, aiff.getSize() - numFrames / 2 * frameSize) },
        { "length-beyond-count.aif", withBytesAt (aiff, aiffFrameCountField, bigEndian (beyondSignedFrameCount)) },
        { "no-sound-data.aif",       withoutSoundData (aiff) },
        { "48-bit-samples.aif",      withBytesAt (aiff, aiffSampleSizeField, bigEndian (48, 2)) },
        { "huge-samples.aif",        withBytesAt (aiff, aiffSampleSizeField, bigEndian (hugeSampleSize, 2)) },
        { "huge-samples-no-sound-data.aif", withoutSoundData (withBytesAt (aiff, aiffSampleSizeField, bigEndian (hugeSampleSize, 2))) },
        { "cut-category-chunk.aif",  withCutCategoryChunk (aiff) },
        { "20-bit-samples.wav",      withBytesAt (wave, format + bitsPerSampleField, littleEndian (20, 2)) },
        { "16-bit-float.wav",        withBytesAt (wave, format + formatTagField, littleEndian (floatingPointFormatTag, 2)) },
        { "length-beyond-file.flac", withBytesAt (flac, flacTotalSamplesField, bigEndian (hour * (juce::uint32) sampleRate)) },
        { "cut-in-data.flac", firstBytes (flac, flac.getSize() / 2) },
        { "damaged-frame.flac", withDamagedFrame (flac) },
        { "format-restated-in-data.flac", withFormatRestatedInData (flac) },
    };
}

}
