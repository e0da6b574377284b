#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

#include "SmoothedGain.h"

/** Plays a long input history back through taps set at musical distances around one
    beat of the host tempo. Reporting one beat as latency puts the middle tap on time;
    the others sound a beat or one or two grid steps (a beat over the time-signature
    numerator) early or late. A newly selected tap takes over at the next grid step of
    the host position, crossfaded with constant summed power.

    Everything here runs on the audio thread; the history is allocated once, up front.
*/
class TapEngine
{
public:
    struct StereoFrame
    {
        float left;
        float right;
    };

    /** The user's choices, as normalised parameter values. */
    struct Controls
    {
        float timeOffset;
        int timeOffsetModeCount;  // below 2, the offset always selects the first tap
        float crossfade;
    };

    static constexpr int historyLength = 1 << 18;
    static constexpr int numTaps = 9;
    static constexpr int onTimeTap = 3;

    // The crossfade control spans these times on a logarithmic scale.
    static constexpr float shortestCrossfadeSeconds = 0.00010001f;
    static constexpr float longestCrossfadeSeconds = 0.20001f;

    TapEngine();

    /** Stores the input pair in the history and returns the mix of the sounding taps. */
    StereoFrame recordAndMix (StereoFrame input) noexcept;

    /** The input pair recorded the given number of samples ago (0: the newest). Delays
        beyond the history wrap around it, as the taps' do.
    */
    StereoFrame recorded (int samplesAgo) const noexcept;

    /** Follows one host position: updates the beat length and crossfade time, and on a
        crossed grid step hands over to the selected tap. Returns the latency to report.
    */
    int followPosition (const juce::AudioPlayHead::PositionInfo& position,
                        float processingRate,
                        const Controls& controls) noexcept;

    /** The tap that a time-offset value selects among modeCount modes. */
    static int selectedTap (float timeOffset, int modeCount) noexcept;

    /** The crossfade time in seconds for a normalised crossfade value. */
    static float crossfadeSecondsFor (float crossfade) noexcept;

    int getTapDelay (int tap) const noexcept                { return tapDelays[(size_t) tap]; }
    const SmoothedGain& getTap (int tap) const noexcept     { return taps[(size_t) tap]; }
    int getHistoryWriteIndex() const noexcept               { return historyWriteIndex; }
    int getBeatLatency() const noexcept                     { return beatLatency; }
    float getCrossfadeSeconds() const noexcept              { return crossfadeSeconds; }
    double getSamplesPerBeat() const noexcept               { return samplesPerBeat; }
    double getSamplesPerGridStep() const noexcept           { return samplesPerGridStep; }

private:
    void switchTaps (float processingRate, const Controls& controls) noexcept;
    void placeTaps() noexcept;

    juce::HeapBlock<float> historyLeft, historyRight;
    std::array<int32_t, numTaps> tapDelays { -1, 0, 0, 0, 0, 0, 0, 0, 0 };
    std::array<SmoothedGain, numTaps> taps;
    int32_t historyWriteIndex = 0;
    int32_t beatLatency = 0;
    float crossfadeSeconds = 0.0f;
    double samplesPerBeat = 40000.0;
    double samplesPerGridStep = 10000.0;
    double previousGridPhase = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapEngine)
};
