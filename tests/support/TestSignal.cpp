/*
 * Supplies a test signal that depends on nothing but the stream time, so a block of any size can
 * be filled or checked without state from the blocks before it. The checks compare exactly, with
 * no tolerance.
 */
#include "TestSignal.h"

#include <cmath>

namespace TestSignal
{

// Silent before time 0, so a delayed output is expected to start with zeros.
float at (int64_t t)
{
    constexpr double radiansPerSample = 0.0123;
    return t < 0 ? 0.0f : 0.5f * (float) std::sin (radiansPerSample * (double) t);
}

void fill (juce::AudioBuffer<float>& block, int numChannels, int64_t start)
{
    for (auto channel = 0; channel < numChannels; ++channel)
        for (auto i = 0; i < block.getNumSamples(); ++i)
            block.setSample (channel, i, at (start + i));
}

// Output at time t must equal the input at t - delay: with start 0 and delay 100, samples 0 to 99
// must be zero. Time is the outer loop, so the earliest mismatch in any channel is reported; an
// empty string means none.
std::string firstMismatch (const juce::AudioBuffer<float>& block, int numChannels, int64_t start, int delay)
{
    for (auto i = 0; i < block.getNumSamples(); ++i)
    {
        for (auto channel = 0; channel < numChannels; ++channel)
        {
            const auto expected = at (start + i - delay);
            const auto actual = block.getSample (channel, i);

            if (! same (actual, expected))
                return "channel " + std::to_string (channel) + " at stream time " + std::to_string (start + i)
                       + ": " + std::to_string (actual) + " instead of " + std::to_string (expected);
        }
    }

    return {};
}

// NaN never equals itself, so a pair of NaNs is accepted explicitly.
bool same (float a, float b)
{
    return (std::isnan (a) && std::isnan (b)) || juce::exactlyEqual (a, b);
}

bool isFinite (const juce::AudioBuffer<float>& block)
{
    for (auto channel = 0; channel < block.getNumChannels(); ++channel)
        for (auto i = 0; i < block.getNumSamples(); ++i)
            if (! std::isfinite (block.getSample (channel, i)))
                return false;

    return true;
}

bool isSilent (const juce::AudioBuffer<float>& block, int numChannels)
{
    for (auto channel = 0; channel < numChannels; ++channel)
        for (auto i = 0; i < block.getNumSamples(); ++i)
            if (! same (block.getSample (channel, i), 0.0f))
                return false;

    return true;
}

} // namespace TestSignal
