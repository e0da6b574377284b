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

/** Compares two pictures channel by channel, alpha included. */
PictureDifference comparePictures (const juce::Image& actual, const juce::Image& reference, int tolerance);
