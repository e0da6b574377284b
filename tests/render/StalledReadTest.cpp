// A reader that goes round without reading is stopped with a message, whatever file or
// format makes it do so: here JUCE's own AIFF reader, given a frame larger than its buffer
// without the renderer's checks before it.

#include "support/DamagedInputs.h"
#include "support/RenderTestFiles.h"
#include "ToolError.h"
#include "WatchedFileStream.h"

#include <gtest/gtest.h>

namespace
{

TEST (StalledRead, EndsWithAMessageInsteadOfSpinning)
{
    const ScratchFolder scratch;
    const auto file = scratch / "huge-samples.aif";

    for (const auto& damaged : DamagedInputs::makeAll())
        if (file.getFileName() == damaged.name)
            file.replaceWithData (damaged.bytes.getData(), damaged.bytes.getSize());

    std::unique_ptr<juce::AudioFormatReader> reader (juce::AiffAudioFormat().createReaderFor (new WatchedFileStream (file), true));
    ASSERT_NE (reader, nullptr);

    juce::AudioBuffer<float> buffer ((int) reader->numChannels, 16);

    try
    {
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        FAIL() << "the read came back";
    }
    catch (const ToolError& error)
    {
        EXPECT_TRUE (juce::String (error.what()).contains ("'" + file.getFullPathName() + "': reading it makes no progress"))
            << error.what();
    }
}

} // namespace
