#pragma once

#include "PartialFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

/** Reading the audio files that the tools take: WAV and AIFF, and FLAC where this
    build of JUCE has its codec.
*/
namespace AudioFiles
{
    /** The sample rates that the tools work at. */
    constexpr double lowestSampleRate = 8000.0;
    constexpr double highestSampleRate = 768000.0;

    /** "WAV, AIFF or FLAC", as this build reads them. */
    juce::String describeReadableFormats();

    /** Opens a file for reading; throws a ToolError that names the file and the
        problem when it is missing, a folder, unreadable, in another format, in a sample
        format that its reader does not decode, or has a chunk that runs past its end or
        no chunk of samples.
    */
    std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file);

    /** Checks that a file exists and can be opened, as open() does; throws a ToolError if not. */
    void checkReadable (const juce::File& file, const juce::FileInputStream& stream);

    /** The reader of a file's stream, which it takes; throws a ToolError as open() does
        when the stream is in no format that the tools read.
    */
    std::unique_ptr<juce::AudioFormatReader> createReader (const juce::File& file, std::unique_ptr<juce::InputStream> stream);

    /** Checks that a WAV file can be written there: an existing folder, a .wav name. */
    void checkWavDestination (const juce::File& destination);
}

//==============================================================================
/** A WAV file written beside its destination and moved into place only once it is
    complete, so that a failed or interrupted run leaves no partial file behind and
    keeps whatever the destination held before, also where the program has to end from
    another thread (PartialFile::discardAll()).
*/
class WavFileOutput
{
public:
    /** Bit depths 8, 16 and 24 are integer samples; 32 is floating point. */
    WavFileOutput (const juce::File& destination, double sampleRate, int numChannels, int bitsPerSample);

    /** Throws a ToolError when a file of this many frames would not fit into the space
        left on the disk that it is written to.
    */
    void checkRoomFor (juce::int64 numFrames) const;

    void write (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples);

    /** Finishes the file, checks it and replaces the destination with it. */
    void commit();

    static juce::Array<int> getPossibleBitDepths();

private:
    bool writeIntegers (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples);

    juce::File destination;
    juce::TemporaryFile temporary;
    PartialFile partial;
    std::unique_ptr<juce::AudioFormatWriter> writer;  // destroyed first: it closes the file
    juce::int64 samplesWritten = 0;
    std::vector<std::vector<int>> integerSamples;

    JUCE_DECLARE_NON_COPYABLE (WavFileOutput)
};
