/*
 * Gives render tests a scratch folder on disk and real audio files to put in it. Writing and
 * reading go through one shared format manager; writing picks the format by the file's extension
 * and then checks it against the name the test asked for. Problems are reported as GoogleTest
 * failures and not as return values, so a test that cannot go on has to look for them itself.
 */
#include "RenderTestFiles.h"

#include <gtest/gtest.h>

namespace
{
    juce::AudioFormatManager& getFormats()
    {
        static juce::AudioFormatManager formats;

        // The manager outlives each call, so the formats are registered on the first one only;
        // registering again would add duplicates.
        if (formats.getNumKnownFormats() == 0)
            formats.registerBasicFormats();

        return formats;
    }
}

// Tests run in parallel processes: a random name keeps two of them out of one folder,
// where a name that is merely free now could be taken by both.
ScratchFolder::ScratchFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("kelvaro-render-test-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())))
{
    folder.createDirectory();
}

ScratchFolder::~ScratchFolder()
{
    folder.deleteRecursively();
}

juce::StringArray ScratchFolder::listFiles() const
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());

    names.sort (false);
    return names;
}

//==============================================================================
void writeAudioFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                     int bitsPerSample, const juce::String& formatName)
{
    auto* format = getFormats().findFormatForFileExtension (file.getFileExtension());
    ASSERT_NE (format, nullptr) << file.getFileName();
    // JUCE's names carry a suffix, so "WAV file" is cut at the first space to "WAV" before the
    // comparison.
    ASSERT_EQ (format->getFormatName().upToFirstOccurrenceOf (" ", false, false), formatName);

    // JUCE's file output stream appends to an existing file, so an old one has to go first.
    file.deleteFile();
    auto stream = file.createOutputStream();
    ASSERT_NE (stream, nullptr);

    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), sampleRate,
                                                                              (unsigned int) audio.getNumChannels(),
                                                                              bitsPerSample, {}, 0));
    ASSERT_NE (writer, nullptr) << formatName << " " << bitsPerSample << " bits";
    // The writer owns the stream once it exists, so the unique_ptr must let go or the stream would
    // be deleted twice. Until this point it still frees the stream if no writer was made.
    stream.release();
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

AudioFile readAudioFile (const juce::File& file)
{
    AudioFile result;
    std::unique_ptr<juce::AudioFormatReader> reader (getFormats().createReaderFor (file));

    if (reader == nullptr)
    {
        // ASSERT macros need a void function, so this records the failure and returns an empty
        // result with a sample rate of 0.
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
        return result;
    }

    result.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (result.audio.getArrayOfWritePointers(), result.audio.getNumChannels(), 0, result.audio.getNumSamples());
    result.sampleRate = reader->sampleRate;
    result.bitsPerSample = (int) reader->bitsPerSample;
    result.isFloatingPoint = reader->usesFloatingPointData;
    result.formatName = reader->getFormatName();
    return result;
}
