#pragma once

namespace juce
{

/** One pair of samples, left then right. */
struct StereoSample
{
    float left;
    float right;
};

} // namespace juce
