#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

class WatchedFileStream;

/** An audio file as far as it really holds audio. JUCE's readers hand back silence for
    whatever their header promises beyond the data in the file; this tells the two apart.
    A WAV or AIFF file's frames are counted from its size before anything is read; a FLAC
    file's end is found at the first read that its decoder cannot serve, or at the first in
    which the file states another format than its header did.
*/
class AudioInput
{
public:
    /** What the header says of the audio, as the reader had it when the file was opened. */
    struct Format
    {
        static Format of (const juce::AudioFormatReader& reader);

        bool operator== (const Format& other) const noexcept;
        bool operator!= (const Format& other) const noexcept    { return ! operator== (other); }

        double sampleRate;
        unsigned int numChannels;
        unsigned int bitsPerSample;
        bool usesFloatingPointData;
        juce::int64 lengthInSamples;
    };

    /** Opens a file; throws a ToolError as AudioFiles::open() does. */
    explicit AudioInput (const juce::File& file);
    ~AudioInput();

    /** The sample rate, channels and sample format. */
    const Format& getFormat() const noexcept                    { return format; }

    /** Throws a ToolError unless the input is mono or stereo at a rate that the tools take. */
    void checkRenderable() const;

    /** The samples that the header promises. */
    juce::int64 getPromisedLength() const noexcept              { return format.lengthInSamples; }

    /** The samples that the file holds as far as it has been read: all that the header
        promises until a read finds the end earlier.
    */
    juce::int64 getLength() const noexcept                      { return length; }

    bool isShort() const noexcept                               { return length < getPromisedLength(); }

    /** The length in seconds, as "0.12 s". */
    juce::String describeDuration() const;

    /** "'take.flac' ends after 0.12 s of the 44130.75 s its header promises" */
    juce::String describeShortfall() const;

    /** Fills the first numSamples of the buffer with the input from a sample on, and with
        silence from the end of the audio that the file holds. Reads follow each other.
    */
    void read (juce::AudioBuffer<float>& buffer, juce::int64 start, int numSamples);

private:
    struct Opened;
    static Opened openFile (const juce::File& file);

    /** The first sample in a range that the decoder cannot serve, read again from the start. */
    juce::int64 findEndWithin (juce::int64 start, int numSamples) const;

    const juce::File file;
    WatchedFileStream* stream;  // owned by the reader
    std::unique_ptr<juce::AudioFormatReader> reader;
    Format format;
    juce::int64 length = 0;

    JUCE_DECLARE_NON_COPYABLE (AudioInput)
};
