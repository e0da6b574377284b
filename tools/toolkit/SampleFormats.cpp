/*
 * Refuses audio whose samples the WAV and AIFF readers would open without decoding. It compares
 * the depth and float flag that the opened reader reports with the layouts those two readers copy,
 * so it needs a reader but reads no samples itself.
 */
#include "SampleFormats.h"

#include "ToolError.h"

#include <algorithm>

namespace
{
    // What JUCE's WAV and AIFF readers copy; its FLAC reader takes every depth its decoder does.
    constexpr int integerSizes[] { 8, 16, 24, 32 };
    constexpr int floatingPointSize = 32;
    const juce::String decodedFormats = "8-, 16-, 24- and 32-bit integer and 32-bit float";

    bool isCopiedFrame (const juce::AudioFormatReader& reader)
    {
        const auto bits = (int) reader.bitsPerSample;

        // Float has its own test, so 16-bit float is refused although 16 is among the integer
        // sizes.
        if (reader.usesFloatingPointData)
            return bits == floatingPointSize;

        return std::find (std::begin (integerSizes), std::end (integerSizes), bits) != std::end (integerSizes);
    }

    bool isFrameCopyingReader (const juce::AudioFormatReader& reader)
    {
        return reader.getFormatName() == juce::WavAudioFormat().getFormatName()
            || reader.getFormatName() == juce::AiffAudioFormat().getFormatName();
    }
}

namespace SampleFormats
{

void checkDecodable (const juce::File& file, const juce::AudioFormatReader& reader)
{
    // A 12-bit FLAC file passes by the first test, while a 12-bit WAV file fails both.
    if (! isFrameCopyingReader (reader) || isCopiedFrame (reader))
        return;

    throw failure (quoted (file) + " has " + juce::String (reader.bitsPerSample) + "-bit "
                   + (reader.usesFloatingPointData ? "float " : "") + "samples; the renderer reads "
                   + decodedFormats + " audio");
}

}
