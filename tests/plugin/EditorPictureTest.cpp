/*
 * Paints a newly made editor and compares it pixel by pixel with a reference picture read from
 * disk, then checks the comparison itself on small images with known differences. When a pixel
 * differs too much, the first test leaves the actual picture and the picture of differences in the
 * output folder and fails with their paths. Both tests pass the same channelTolerance, so the
 * second one checks the very limit that the first relies on.
 */
#include "PluginEditor.h"
#include "support/EditorProbes.h"
#include "support/EditorPromises.h"
#include "support/PictureComparison.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// No pixel may go beyond it.
constexpr int channelTolerance = glyphRasterisationTolerance;

const juce::File reference (KELVARO_EDITOR_REFERENCE);
const juce::File outputFolder (KELVARO_TEST_OUTPUT_DIR);

bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to a file that exists, so without this the new PNG would land
    // behind the old one's bytes.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

//==============================================================================
TEST (EditorPicture, MatchesTheReviewedRendering)
{
    const auto actualFile = outputFolder.getChildFile ("editor-actual.png");
    const auto differenceFile = outputFolder.getChildFile ("editor-difference.png");
    // Pictures from an earlier failure go first, so that after a pass none is left that seems to
    // belong to this run.
    actualFile.deleteFile();
    differenceFile.deleteFile();

    const auto expected = juce::ImageFileFormat::loadFrom (reference);
    ASSERT_TRUE (expected.isValid()) << "cannot read the reference picture " << reference.getFullPathName();

    // As a freshly opened window shows it, which is also how the reference is rendered.
    KelvaroAudioProcessor processor;
    ZantherAudioProcessorEditor editor (processor);
    const auto actual = paintToImage (editor);
    const auto difference = comparePictures (actual, expected, channelTolerance);

    if (difference.differingPixels == 0)
        return;

    ASSERT_TRUE (writePng (actual, actualFile) && writePng (difference.picture, differenceFile))
        << "cannot write into " << outputFolder.getFullPathName();

    FAIL() << difference.differingPixels << " pixels of the editor differ from " << reference.getFullPathName()
           << " by more than " << channelTolerance << " in a channel.\n"
           << "  actual:     " << actualFile.getFullPathName() << "\n"
           << "  difference: " << differenceFile.getFullPathName() << " (differing pixels in red)\n"
           << "If the change is intended, review the actual picture and make it the reference with\n"
           << "  cmake --build <build folder> --target editor-reference";
}

//==============================================================================
struct ComparisonCase
{
    const char* what;
    juce::Rectangle<int> actualSize;
    int channelChange;
    int changedPixels;
    int expectedDiffering;
};

TEST (PictureComparison, CountsOnlyPixelsBeyondTheTolerance)
{
    const auto base = EditorPromises::background;
    // A pixel that one of the two pictures lacks counts as differing: 9 x 4 against 8 x 4 gives
    // the 4 of the extra column, 8 x 3 the 8 of the missing row.
    const std::array cases {
        ComparisonCase { "identical", { 8, 4 }, 0, 32, 0 },
        ComparisonCase { "every pixel within the tolerance", { 8, 4 }, channelTolerance, 32, 0 },
        ComparisonCase { "three pixels beyond it", { 8, 4 }, channelTolerance + 1, 3, 3 },
        ComparisonCase { "a column more than the reference", { 9, 4 }, 0, 0, 4 },
        ComparisonCase { "a row less than the reference", { 8, 3 }, 0, 0, 8 },
    };

    juce::Image expected (juce::Image::ARGB, 8, 4, false);
    expected.clear (expected.getBounds(), base);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Image actual (juce::Image::ARGB, c.actualSize.getWidth(), c.actualSize.getHeight(), false);
        actual.clear (actual.getBounds(), base);

        // Changes green alone, so one channel beyond the tolerance must be enough. The cast to
        // uint8 wraps above 255, so the base colour's green needs room for the largest
        // channelChange.
        const auto changed = juce::Colour::fromRGB (base.getRed(), (juce::uint8) (base.getGreen() + c.channelChange), base.getBlue());

        for (int i = 0; i < c.changedPixels; ++i)
            actual.setPixelAt (i % 8, i / 8, changed);

        const auto difference = comparePictures (actual, expected, channelTolerance);

        EXPECT_EQ (difference.differingPixels, c.expectedDiffering);
        // The difference picture covers both sizes, so that an extra or missing row or column can
        // be shown in it.
        EXPECT_EQ (difference.picture.getBounds(), actual.getBounds().getUnion (expected.getBounds()));
    }
}
} // namespace
