/*
 * Compares two pictures pixel by pixel, counting the mismatches and painting a picture of where
 * they are. The exact comparison is the shifted one with a shift of 0, so both follow the same
 * rules for tolerance and size.
 */
#include "PictureComparison.h"

#include <cstdlib>

namespace
{
    const juce::Colour differingColour (0xffff0000);
    constexpr float fadedReferenceBrightness = 0.35f;

    // The worst channel decides, not the sum: differences of 0, 4, 0 and 9 give 9.
    int largestChannelDifference (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                           std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
    }

    // Searches a square around the pixel, 9 candidates for a shift of 1 and just the pixel itself
    // for 0. Candidates outside the reference are skipped, and a difference equal to the tolerance
    // still matches.
    bool matchesNearby (juce::Colour actual, const juce::Image& reference, int x, int y, int tolerance, int shift)
    {
        for (int dy = -shift; dy <= shift; ++dy)
            for (int dx = -shift; dx <= shift; ++dx)
                if (reference.getBounds().contains (x + dx, y + dy)
                    && largestChannelDifference (actual, reference.getPixelAt (x + dx, y + dy)) <= tolerance)
                    return true;

        return false;
    }
}

PictureDifference comparePictures (const juce::Image& actual, const juce::Image& reference, int tolerance)
{
    return comparePicturesAllowingShift (actual, reference, tolerance, 0);
}

PictureDifference comparePicturesAllowingShift (const juce::Image& actual, const juce::Image& reference,
                                                int tolerance, int shift)
{
    // Covers both pictures, so a difference in size counts: 100 x 50 against 80 x 60 is compared
    // over 100 x 60, where at least 2000 of the 6000 pixels differ.
    const auto area = actual.getBounds().getUnion (reference.getBounds());
    PictureDifference difference { 0, juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true) };

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto inBoth = actual.getBounds().contains (x, y) && reference.getBounds().contains (x, y);
            const auto expected = reference.getPixelAt (x, y);

            if (inBoth && matchesNearby (actual.getPixelAt (x, y), reference, x, y, tolerance, shift))
            {
                // Matching pixels are dimmed, with white becoming 35 % grey, so that the red ones
                // stand out.
                difference.picture.setPixelAt (x, y, juce::Colour::greyLevel (expected.getPerceivedBrightness()
                                                                              * fadedReferenceBrightness));
                continue;
            }

            ++difference.differingPixels;
            difference.picture.setPixelAt (x, y, differingColour);
        }
    }

    return difference;
}
