#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** The sample formats that JUCE's readers decode. Its WAV and AIFF readers open a file of
    any sample size that its header gives and copy nothing for the sizes they do not know,
    which would render silence, or spin for good where a frame is larger than their buffer.
*/
namespace SampleFormats
{
    /** Throws a ToolError that names the file and what its header says unless the reader
        decodes its samples.
    */
    void checkDecodable (const juce::File& file, const juce::AudioFormatReader& reader);
}
