#include "AudioInput.h"

#include "AudioFiles.h"
#include "WatchedFileStream.h"
#include "SampleDataLayout.h"
#include "ToolError.h"

#include <algorithm>

namespace
{
    // Reading again up to the block where a FLAC file ran out, a sample at a time within it.
    constexpr int rereadBlockSize = 65536;

    juce::String describeSeconds (juce::int64 samples, double sampleRate)
    {
        return juce::String ((double) samples / sampleRate, 2) + " s";
    }
}

AudioInput::Format AudioInput::Format::of (const juce::AudioFormatReader& reader)
{
    return { reader.sampleRate, reader.numChannels, reader.bitsPerSample,
             reader.usesFloatingPointData, reader.lengthInSamples };
}

bool AudioInput::Format::operator== (const Format& other) const noexcept
{
    return juce::exactlyEqual (sampleRate, other.sampleRate)
        && numChannels == other.numChannels
        && bitsPerSample == other.bitsPerSample
        && usesFloatingPointData == other.usesFloatingPointData
        && lengthInSamples == other.lengthInSamples;
}

struct AudioInput::Opened
{
    WatchedFileStream* stream;
    std::unique_ptr<juce::AudioFormatReader> reader;
    std::optional<SampleDataLayout::Placement> placement;
};

AudioInput::Opened AudioInput::openFile (const juce::File& file)
{
    auto owned = std::make_unique<WatchedFileStream> (file);
    AudioFiles::checkReadable (file, owned->getSource());

    auto* stream = owned.get();
    const auto placement = SampleDataLayout::find (*stream, file);
    auto reader = AudioFiles::createReader (file, std::move (owned));

    // Opening may read to the end, to count the frames of a FLAC file that does not say.
    stream->forgetRunningOut();
    return { stream, std::move (reader), placement };
}

AudioInput::AudioInput (const juce::File& fileToRead)
    : file (fileToRead)
{
    auto opened = openFile (file);
    stream = opened.stream;
    reader = std::move (opened.reader);
    format = Format::of (*reader);

    // JUCE reads an AIFF frame count of 2^31 or more as a negative length.
    if (format.lengthInSamples < 0)
        throw failure (quoted (file) + ": its header gives no length that can be read");

    length = format.lengthInSamples;

    const auto bytesPerFrame = (juce::int64) format.numChannels * format.bitsPerSample / 8;

    if (opened.placement && bytesPerFrame > 0)
    {
        const auto framesInFile = std::max ((juce::int64) 0, stream->getTotalLength() - opened.placement->start) / bytesPerFrame;
        length = std::min (length, framesInFile);
    }
}

AudioInput::~AudioInput() = default;

void AudioInput::checkRenderable() const
{
    if (format.numChannels < 1 || format.numChannels > 2)
        throw failure (quoted (file) + " has " + juce::String (format.numChannels)
                       + " channels; the renderer takes mono or stereo files");

    if (format.sampleRate < AudioFiles::lowestSampleRate || format.sampleRate > AudioFiles::highestSampleRate)
        throw failure (quoted (file) + " has a sample rate of " + juce::String (format.sampleRate)
                       + " Hz; the renderer takes " + juce::String (AudioFiles::lowestSampleRate) + " Hz to "
                       + juce::String (AudioFiles::highestSampleRate) + " Hz");
}

juce::String AudioInput::describeDuration() const
{
    return describeSeconds (length, format.sampleRate);
}

juce::String AudioInput::describeShortfall() const
{
    return quoted (file) + " ends after " + describeDuration() + " of the "
         + describeSeconds (getPromisedLength(), format.sampleRate) + " its header promises";
}

void AudioInput::read (juce::AudioBuffer<float>& buffer, juce::int64 start, int numSamples)
{
    const auto held = (int) juce::jlimit ((juce::int64) 0, (juce::int64) numSamples, length - start);
    buffer.clear (held, numSamples - held);

    if (held == 0)
        return;

    const auto numChannels = std::min (buffer.getNumChannels(), (int) format.numChannels);
    const auto served = reader->read (buffer.getArrayOfWritePointers(), numChannels, start, held)
                     && ! stream->hasRunOut();

    // JUCE's FLAC reader takes on every STREAMINFO that its decoder meets, also one that a
    // damaged file holds past its header and that the decoder reaches only while reading. What
    // it decodes after that follows a format that the header never gave, from somewhere in
    // this block: the audio ends before it.
    if (Format::of (*reader) != format)
    {
        length = start;
        buffer.clear (0, numSamples);
    }
    else if (! served)
    {
        length = findEndWithin (start, held);
        buffer.clear ((int) (length - start), numSamples - (int) (length - start));
    }
}

juce::int64 AudioInput::findEndWithin (juce::int64 start, int numSamples) const
{
    // A decoder serves samples in order, so another one reads the same way up to the block
    // that ran out, and then one sample at a time to the first that it cannot serve.
    // One channel is enough: the decoder decodes them all.
    auto again = openFile (file);
    juce::AudioBuffer<float> scratch (1, rereadBlockSize);

    const auto serves = [&] (juce::int64 from, int count)
    {
        return again.reader->read (scratch.getArrayOfWritePointers(), 1, from, count)
            && ! again.stream->hasRunOut()
            && Format::of (*again.reader) == format;
    };

    for (juce::int64 position = 0; position < start; position += rereadBlockSize)
        if (! serves (position, (int) std::min ((juce::int64) rereadBlockSize, start - position)))
            return position;

    for (auto position = start; position < start + numSamples; ++position)
        if (! serves (position, 1))
            return position;

    return start + numSamples;
}
