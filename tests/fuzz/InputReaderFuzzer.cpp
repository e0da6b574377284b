// Feeds each input to the renderer's reading layer as an input file, then reads it as the
// renderer does and checks what the renderer relies on: the file's audio never reaches past
// its header's promise, and every sample past the audio that it holds is silence.

#include "AudioInput.h"
#include "ToolError.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
    constexpr int blockSize = 4096;
    // A few kilobytes of FLAC can promise, and even decode, hours; a second is plenty to read.
    constexpr juce::int64 longestRead = 48000;

    void require (bool kept, const char* promise)
    {
        if (! kept)
        {
            std::fprintf (stderr, "Broken promise of the input reader: %s\n", promise);
            std::abort();
        }
    }

    const juce::File& getInputFile()
    {
        static const juce::TemporaryFile temporary ("kelvaro-fuzz-input");
        return temporary.getFile();
    }

    void readAsTheRendererDoes (AudioInput& input)
    {
        input.checkRenderable();
        juce::AudioBuffer<float> buffer ((int) input.getFormat().numChannels, blockSize);

        for (juce::int64 start = 0; start < std::min (input.getLength(), longestRead); start += blockSize)
        {
            input.read (buffer, start, blockSize);
            require (input.getLength() <= input.getPromisedLength(), "the audio held is within the header's promise");

            const auto held = (int) juce::jlimit ((juce::int64) 0, (juce::int64) blockSize, input.getLength() - start);

            for (auto i = held; i < blockSize; ++i)
                for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                    require (juce::exactlyEqual (buffer.getSample (channel, i), 0.0f), "past the audio held there is silence");
        }
    }
}

// libFuzzer's entry point; it declares no header for it.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto& file = getInputFile();
    file.replaceWithData (data, size);

    try
    {
        AudioInput input (file);
        require (input.getLength() >= 0 && input.getLength() <= input.getPromisedLength(),
                 "the audio held is within the header's promise");
        readAsTheRendererDoes (input);
    }
    catch (const ToolError&)
    {
        // Refused with a message, as the renderer would refuse it.
    }

    return 0;
}
