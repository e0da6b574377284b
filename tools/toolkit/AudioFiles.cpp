/*
 * Opens audio files for reading, and writes WAV files that reach their destination only when
 * complete. For reading, open() checks the file and its data layout before the content selects a
 * decoder. For writing, WavFileOutput sends each block to a temporary file, converting to integers
 * itself unless the format is floating point. commit() then closes that file, reads it back and
 * moves it into place.
 */
#include "AudioFiles.h"

#include "SampleDataLayout.h"
#include "SampleFormats.h"
#include "ToolError.h"

#include <cmath>

namespace
{
    // Room for the header of any WAV file that the tools write, RF64's included.
    constexpr juce::int64 headerAllowance = 4096;

    /** Float samples as integer samples of the bit depth, each rounded to the nearest step and
        held to the range, in the top bits of 32-bit integers as JUCE's writers take them.
        (JUCE's own conversion truncates, which takes a step off half of all values: a file
        read and written again would not come out the same.)
    */
    void toIntegerSamples (const float* source, int* destination, int numSamples, int bitsPerSample)
    {
        // At 16 bits, stepsPerUnit is 32768 and stepSize 65536: a sample of 0.5 becomes step
        // 16384, stored as 1073741824.
        const auto stepsPerUnit = std::ldexp (1.0, bitsPerSample - 1);
        const auto stepSize = std::ldexp (1.0, 32 - bitsPerSample);

        for (int i = 0; i < numSamples; ++i)
        {
            // A NaN becomes silence, because it would pass through the limits and its conversion
            // to int is undefined.
            const auto value = std::isnan (source[i]) ? 0.0 : (double) source[i];
            // The positive range is one step shorter, so 1.0 at 16 bits gives 32767 and not 32768,
            // which would overflow. Both limits are whole steps, so rounding cannot leave the
            // range.
            const auto step = std::round (juce::jlimit (-stepsPerUnit, stepsPerUnit - 1.0, value * stepsPerUnit));
            destination[i] = (int) (step * stepSize);
        }
    }

    // The manager owns the formats it is given and deletes them.
    void registerReadableFormats (juce::AudioFormatManager& manager)
    {
        manager.registerFormat (new juce::WavAudioFormat(), true);
        manager.registerFormat (new juce::AiffAudioFormat(), false);
       #if JUCE_USE_FLAC
        manager.registerFormat (new juce::FlacAudioFormat(), false);
       #endif
    }
}

namespace AudioFiles
{

juce::String describeReadableFormats()
{
   #if JUCE_USE_FLAC
    return "WAV, AIFF or FLAC";
   #else
    return "WAV or AIFF";
   #endif
}

// Goes from the specific cause to the general: a folder or a missing file also fails to open, and
// would otherwise get a vaguer message.
void checkReadable (const juce::File& file, const juce::FileInputStream& stream)
{
    if (file.isDirectory())
        throw failure (quoted (file) + " is a folder, not an audio file");

    if (! file.existsAsFile())
        throw failure ("no such file: " + quoted (file));

    if (stream.failedToOpen())
        throw failure ("cannot open " + quoted (file) + ": " + stream.getStatus().getErrorMessage());
}

std::unique_ptr<juce::AudioFormatReader> createReader (const juce::File& file, std::unique_ptr<juce::InputStream> stream)
{
    juce::AudioFormatManager formats;
    registerReadableFormats (formats);
    // Belongs to the manager above, so it is valid only within this function; null when no
    // readable format uses the extension.
    const auto* expected = formats.findFormatForFileExtension (file.getFileExtension());

    // The content decides, whatever the name says; the name only words the message.
    if (auto reader = std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (std::move (stream))))
    {
        SampleFormats::checkDecodable (file, *reader);
        return reader;
    }

    // A text file named x.wav is reported as an invalid WAV file, while an unknown extension gets
    // the list of supported formats.
    if (expected != nullptr)
        throw failure ("cannot read " + quoted (file) + ": not a valid " + expected->getFormatName());

    throw failure ("unsupported format of " + quoted (file) + ": reads " + describeReadableFormats());
}

std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file)
{
    auto stream = std::make_unique<juce::FileInputStream> (file);
    checkReadable (file, *stream);
    // Must run while the stream is still held here, since the next call gives it away.
    SampleDataLayout::find (*stream, file);
    return createReader (file, std::move (stream));
}

void checkWavDestination (const juce::File& destination)
{
    const auto folder = destination.getParentDirectory();

    if (! folder.isDirectory())
        throw failure ("the output folder does not exist: " + quoted (folder));

    if (destination.isDirectory())
        throw failure (quoted (destination) + " is a folder; name a .wav file to write");

    if (! juce::WavAudioFormat().canHandleFile (destination))
        throw usageError ("unsupported output format " + quoted (destination.getFileName()) + ": writes WAV files (.wav)");
}

}

//==============================================================================
WavFileOutput::WavFileOutput (const juce::File& destinationFile, double sampleRate, int numChannels, int bitsPerSample)
    : destination (destinationFile),
      temporary (destinationFile, juce::TemporaryFile::useHiddenFile),
      partial (temporary.getFile(), destinationFile)
{
    AudioFiles::checkWavDestination (destination);

    // JUCE puts the temporary file beside the destination, so the final move stays on one volume.
    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());

    if (! stream->openedOk())
        throw failure ("cannot write into " + quoted (destination.getParentDirectory()) + ": "
                       + stream->getStatus().getErrorMessage());

    // When no writer can be made, JUCE returns null and leaves the stream to the caller. The
    // unique_ptr therefore keeps it until the writer exists.
    writer.reset (juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels,
                                                          bitsPerSample, {}, 0));

    if (writer == nullptr)
        throw failure ("cannot write a WAV file with " + juce::String (numChannels) + " channels at "
                       + juce::String (sampleRate) + " Hz and " + juce::String (bitsPerSample) + " bits");

    stream.release();  // the writer owns it now
}

juce::Array<int> WavFileOutput::getPossibleBitDepths()
{
    return juce::WavAudioFormat().getPossibleBitDepths();
}

void WavFileOutput::checkRoomFor (juce::int64 numFrames) const
{
    // Stereo at 24 bits takes 2 * 24 / 8 = 6 bytes per frame, so 48000 frames need 288000 bytes
    // plus the header allowance, 292096 in all.
    const auto frameSize = (juce::int64) writer->getNumChannels() * writer->getBitsPerSample() / 8;
    const auto needed = numFrames * frameSize + headerAllowance;
    const auto available = temporary.getFile().getBytesFreeOnVolume();

    if (needed > available)
        throw failure ("not enough space for " + quoted (destination) + ": it takes "
                       + juce::File::descriptionOfSizeInBytes (needed) + ", and its disk has "
                       + juce::File::descriptionOfSizeInBytes (available) + " free");
}

void WavFileOutput::write (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    // JUCE's writer would copy from a null block.
    if (numSamples == 0)
        return;

    if (! (writer->isFloatingPoint() ? writer->writeFromAudioSampleBuffer (buffer, startSample, numSamples)
                                     : writeIntegers (buffer, startSample, numSamples)))
        throw failure ("cannot write " + quoted (destination) + " (is the disk full?)");

    // Counted only after a successful write; commit() compares the total with the length in the
    // finished file.
    samplesWritten += numSamples;
}

// The sample buffers are members, so later blocks can reuse their memory. The outer vector gets
// its size before the loop, and each channel's before its pointer is taken, so the collected
// pointers stay valid.
bool WavFileOutput::writeIntegers (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    integerSamples.resize ((size_t) buffer.getNumChannels());
    std::vector<const int*> channels;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto& channelSamples = integerSamples[(size_t) channel];
        channelSamples.resize ((size_t) numSamples);
        toIntegerSamples (buffer.getReadPointer (channel, startSample), channelSamples.data(), numSamples,
                          (int) writer->getBitsPerSample());
        channels.push_back (channelSamples.data());
    }

    // JUCE's writer takes a list of channels that ends with a null pointer.
    channels.push_back (nullptr);
    return writer->write (channels.data(), numSamples);
}

// Ends the object's use for writing: the writer is gone afterwards, so neither write() nor
// commit() may follow.
void WavFileOutput::commit()
{
    // Read before the reset, which destroys the writer; that completes the header and closes the
    // file, so it can be read back.
    const auto numChannels = (int) writer->getNumChannels();
    writer.reset();

    // The header is written last; read it back before the file takes the destination's place.
    const auto written = std::unique_ptr<juce::AudioFormatReader> (
        juce::WavAudioFormat().createReaderFor (temporary.getFile().createInputStream().release(), true));

    // An unreadable header gives null, and lost audio shows as a length that differs from the
    // count kept by write(). Either way the temporary file is not moved.
    if (written == nullptr || written->lengthInSamples != samplesWritten || (int) written->numChannels != numChannels)
        throw failure ("cannot complete " + quoted (destination) + " (is the disk full?)");

    if (! partial.moveIntoPlace ([this] { return temporary.overwriteTargetFileWithTemporary(); }))
        throw failure ("cannot replace " + quoted (destination));
}
