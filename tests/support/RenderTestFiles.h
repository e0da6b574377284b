#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** A folder of its own for one test, removed with everything in it afterwards. */
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();

    const juce::File& getFolder() const noexcept                 { return folder; }
    juce::File operator/ (const juce::String& name) const        { return folder.getChildFile (name); }

    /** Every file in it, hidden ones included, by name. */
    juce::StringArray listFiles() const;

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
};

//==============================================================================
/** Audio as a file holds it. */
struct AudioFile
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    bool isFloatingPoint = false;
    juce::String formatName;
};

/** Writes a file in the named format ("WAV", "AIFF" or "FLAC"). */
void writeAudioFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                     int bitsPerSample, const juce::String& formatName = "WAV");

/** Reads a whole file; fails the test if it cannot. */
AudioFile readAudioFile (const juce::File& file);
