#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where a rendering differs from its reference by more than font rasterisation may. */
struct PictureDifference
{
    /** Pixels with a channel further than the tolerance from the reference, or present in
        only one of the two pictures.
    */
    int differingPixels = 0;

    /** The reference faded to grey, with the differing pixels in red. */
    juce::Image picture;
};

/** Room for another FreeType's anti-aliasing of the same glyphs, not for another colour or
    shape: one changed letter in the editor's title moves no pixel by less than sixteen.
*/
constexpr int glyphRasterisationTolerance = 16;

/** Compares two pictures channel by channel, alpha included. */
PictureDifference comparePictures (const juce::Image& actual, const juce::Image& reference, int tolerance);

/** Like comparePictures, but a pixel also matches the reference's pixels up to the given
    distance away in either direction: where the scale of a window puts edges on fractions
    of a pixel, a window and a snapshot may round them to neighbouring pixels.
*/
PictureDifference comparePicturesAllowingShift (const juce::Image& actual, const juce::Image& reference,
                                                int tolerance, int shift);
