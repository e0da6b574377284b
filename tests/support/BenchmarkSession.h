#pragma once

#include "EffectControls.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <optional>

/** The session every speed figure is taken in, so that in-process and hosted figures compare:
    48 kHz stereo noise at 120 BPM in 4/4, one block after another.
*/
namespace benchmarksession
{
    constexpr double sampleRate = 48000.0;
    constexpr double beatsPerMinute = 120.0;
    constexpr int numerator = 4;
    constexpr int numChannels = 2;
    constexpr std::array<int, 4> blockSizes { 32, 64, 512, 4096 };

    // Normalised "Time offset" values: on time, and one grid step early or late.
    constexpr float onTime = 0.5f;
    constexpr float oneGridStepEarly = EffectControls::TimeOffset::valueOf ("-1 beat");
    constexpr float oneGridStepLate = EffectControls::TimeOffset::valueOf ("+1 beat");

    // The longest crossfade (9600 samples here) outlasts a grid step (6000 samples).
    constexpr float defaultCrossfade = EffectControls::Crossfade::defaultValue;
    constexpr float longestCrossfade = 1.0f;
    constexpr int samplesPerGridStep = 6000;

    // Enough audio for the first grid step to pass and its crossfade to settle.
    constexpr int warmUpSamples = 2 * 48000;

    inline void fillWithNoise (juce::AudioBuffer<float>& buffer)
    {
        juce::Random random (1);

        for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (auto i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);
    }

    /** What each block's input is: fresh noise, as a host hands a plug-in new audio, or the
        same block of noise every time, which stays in the cache.
    */
    enum class Input
    {
        fresh,
        repeated
    };

    inline const char* nameOf (Input input)
    {
        return input == Input::fresh ? "fresh" : "repeated";
    }

    /** Noise handed in as every block's input. Processing one buffer in place over and over
        would feed each output back in, and the summed taps of a crossfade would drift up to
        the limits the input is held to, so every block is copied in. Fresh input plays as
        many pairs of noise as the history holds, block after block.
    */
    class NoiseInput
    {
    public:
        NoiseInput (int blockSize, Input input)
            : noise (numChannels, input == Input::fresh ? blockSize * juce::jmax (1, freshNoiseSamples / blockSize) : blockSize)
        {
            fillWithNoise (noise);
        }

        void copyNextTo (juce::AudioBuffer<float>& buffer)
        {
            const auto blockSize = buffer.getNumSamples();

            for (auto channel = 0; channel < numChannels; ++channel)
                buffer.copyFrom (channel, 0, noise, channel, start, blockSize);

            start = (start + blockSize) % noise.getNumSamples();
        }

    private:
        static constexpr int freshNoiseSamples = 1 << 18;

        juce::AudioBuffer<float> noise;
        int start = 0;
    };

    /** Keeps a crossfade under way for good: at the longest crossfade, a new "Time offset"
        for every grid step re-aims each fade before it ends.
    */
    class EndlessCrossfade
    {
    public:
        /** The "Time offset" to set before the next block, when it is time for a new one. */
        std::optional<float> nextOffset (int blockSize) noexcept
        {
            const auto gridStep = samplesDone / samplesPerGridStep;
            samplesDone += blockSize;

            if (gridStep == lastGridStep)
                return {};

            lastGridStep = gridStep;
            return gridStep % 2 == 0 ? oneGridStepEarly : oneGridStepLate;
        }

    private:
        juce::int64 samplesDone = 0;
        juce::int64 lastGridStep = -1;
    };

    enum class Scenario
    {
        steady,     // "now", settled: no crossfade running
        crossfade   // a crossfade always under way
    };

    inline const char* nameOf (Scenario scenario)
    {
        return scenario == Scenario::steady ? "steady" : "crossfade";
    }
}
