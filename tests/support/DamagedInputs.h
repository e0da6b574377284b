#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

/** Audio files as interrupted downloads, full disks and broken recorders leave them, made
    from one second of a stereo 16-bit signal at 48 kHz: the render tests run the renderer
    on them and the input fuzzer starts from them.
*/
namespace DamagedInputs
{
    constexpr double sampleRate = 48000.0;
    constexpr int numChannels = 2;
    constexpr int bitsPerSample = 16;
    constexpr int frameSize = numChannels * bitsPerSample / 8;
    constexpr int numFrames = 48000;

    struct File
    {
        const char* name;  // with the extension that names its format
        juce::MemoryBlock bytes;
    };

    /** The whole file in a format ("WAV", "AIFF" or "FLAC"). */
    juce::MemoryBlock encode (const juce::String& formatName);

    /** Healthy files of every format and the damaged ones, each named for its damage. */
    std::vector<File> makeAll();
}
