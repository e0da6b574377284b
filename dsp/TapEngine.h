#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <limits>

#include "EffectControls.h"
#include "MusicalPosition.h"
#include "SmoothedGain.h"
#include "StereoHistory.h"
#include "VectorUnit.h"

/** Plays a long input history back through taps set at musical distances around one
    beat of the host tempo. Reporting one beat as latency puts the middle tap on time;
    the others sound a beat or one or two grid steps (a beat over the time-signature
    numerator) early or late. A newly selected tap takes over at the next grid step of
    the host position, crossfaded with constant summed power.

    The engine works a run of samples at a time: a host holds one position for a whole
    block, so the position is followed once, before the run. Everything but prepare runs
    on the audio thread; the history is allocated up front and grows only in prepare.
    Where a beat is so long that the distances would reach past the history, they and the
    latency stop at its oldest sample.
*/
class TapEngine
{
public:
    /** The user's choices, as normalised parameter values. */
    struct Controls
    {
        float timeOffset;
        int timeOffsetModeCount;  // below 2, the offset always selects the first tap
        float crossfade;
    };

    // A tap for each time-offset mode, and two spare ones that no mode selects: they take part
    // in every switch, aiming at silence, and stay silent.
    static constexpr int numSelectableTaps = (int) EffectControls::TimeOffset::modes.size();
    static constexpr int numTaps = numSelectableTaps + 2;

    TapEngine() = default;

    /** Makes the history long enough for this processing rate. Allocates: never call it
        on the audio thread.
    */
    void prepare (float processingRate);

    /** Records a run of input, held to the frame's InputRange, and replaces it, in place,
        with the mix of the sounding taps. In mono, left and right are the same channel.
    */
    void process (float* left, float* right, int numSamples) noexcept;

    /** Records a run of input and replaces it with the input as it was `delay` samples
        earlier, while the taps' gains move on as they do in process.
    */
    void processBypassed (float* left, float* right, int numSamples, int delay) noexcept;

    /** Follows the host's position (MusicalPosition::from reads it) that holds for the
        samples processed next: updates the beat length and crossfade time and returns the
        latency to report. On a crossed grid step the selected tap takes over after the next
        processed sample.
    */
    int followPosition (const MusicalPosition& position,
                        float processingRate,
                        const Controls& controls) noexcept;

    /** One beat at the last tempo followed (120 BPM before any), in samples at the given
        processing rate, as far as the history reaches: the latency to report before the
        next position arrives.
    */
    int beatLatencyAt (float processingRate) const noexcept;

    /** The tap that a time-offset value selects among modeCount modes. */
    static int selectedTap (float timeOffset, int modeCount) noexcept;

    /** The crossfade time in seconds for a normalised crossfade value. */
    static float crossfadeSecondsFor (float crossfade) noexcept;

    /** The delays of the selectable taps, in samples, for a latency, beat and grid step,
        none longer than longestDelay.
    */
    static std::array<int32_t, numSelectableTaps> delaysFor (int32_t latency, double beat, double gridStep,
                                                             int32_t longestDelay) noexcept;

    //==============================================================================
    // For the engine's own tests alone, which hold its delays, gains and ring against figures
    // worked out by hand; the plug-in and its hosted tests see only the output and latency.
    int getTapDelay (int tap) const noexcept                { return tapDelays[(size_t) tap]; }
    const SmoothedGain& getTap (int tap) const noexcept     { return taps[(size_t) tap]; }
    int getHistoryWriteIndex() const noexcept               { return history.getWriteIndex(); }
    int getHistoryLength() const noexcept                   { return history.getLength(); }
    int getBeatLatency() const noexcept                     { return beatLatency; }
    double getSamplesPerBeat() const noexcept               { return samplesPerBeat; }
    double getSamplesPerGridStep() const noexcept           { return samplesPerGridStep; }

private:
    /** What a crossed grid step asks for, carried out once the next sample is processed. */
    struct Handover
    {
        bool isDue = false;
        int tap = 0;
        float processingRate = 0.0f;
    };

    /** What the beat and grid step lengths and the latency were worked out from. */
    struct BeatSource
    {
        float processingRate = std::numeric_limits<float>::quiet_NaN();  // none before the first position
        double beatsPerSecond = 0.0;
        double numerator = 0.0;

        bool isSameAs (const BeatSource& other) const noexcept
        {
            return juce::exactlyEqual (processingRate, other.processingRate)
                && juce::exactlyEqual (beatsPerSecond, other.beatsPerSecond)
                && juce::exactlyEqual (numerator, other.numerator);
        }
    };

    // Samples whose ramps are advanced ahead of being mixed.
    static constexpr int rampStretch = 256;

    enum class Output
    {
        tapMix,
        input
    };

    /** What a piece mixes while every ramp stands on its target: the sounding taps in mixing
        order, and the longest piece they allow. Worked out once the taps settle, so that a
        steady piece scans none of them.
    */
    struct SettledMix
    {
        bool isKnown = false;
        int numSounding = 0;
        std::array<int32_t, numTaps> delays {};
        std::array<float, numTaps> amplitudes {};
        int longestPiece = 0;
    };

    void processRun (float* left, float* right, int numSamples, Output output, int inputDelay) noexcept;
    void processPieces (float* left, float* right, int numSamples, Output output, int inputDelay) noexcept;
    int longestPiece (Output output, int inputDelay) const noexcept;

    void mixTaps (float* left, float* right, int numSamples) noexcept;
    int mixWhileRamping (float* left, float* right, int numSamples) noexcept;
    void settle() noexcept;
    void mixSettled (float* left, float* right, int numSamples) const noexcept;

    /** Whether a piece of this length plays one settled tap at full gain, recorded no later
        than the piece starts, so that it can be recorded and played back in one pass.
    */
    bool playsOneTapAsItIs (int numSamples) const noexcept;
    void playBack (float* left, float* right, int numSamples, int delay) const noexcept;
    void advanceGains (int numSamples) noexcept;

    void handOver (const std::array<int32_t, numSelectableTaps>& delays) noexcept;
    bool handoverMovesTaps (const std::array<int32_t, numSelectableTaps>& delays) const noexcept;
    float handoverTargetOf (size_t tap) const noexcept;
    std::array<int32_t, numSelectableTaps> handoverDelays() const noexcept;
    bool isRamping() const noexcept;
    bool sounds (size_t tap) const noexcept;
    bool isLive (size_t tap) const noexcept;

    StereoHistory history;
    // A negative delay switches a tap off: the first tap's, until the first grid step places it.
    static constexpr int32_t unplaced = -1;
    std::array<int32_t, numTaps> tapDelays { unplaced, 0, 0, 0, 0, 0, 0, 0, 0 };
    std::array<SmoothedGain, numTaps> taps;
    int32_t beatLatency = 0;
    float crossfadeSeconds = 0.0f;
    float crossfadeSecondsSource = std::numeric_limits<float>::quiet_NaN();  // the control value it was taken from
    double samplesPerBeat = 40000.0;
    double samplesPerGridStep = 10000.0;
    double previousGridPhase = 0.0;
    double previousGridSteps = std::numeric_limits<double>::quiet_NaN();  // none before the first position
    double lastBeatsPerSecond = MusicalPosition::defaultBeatsPerSecond;
    Handover handover;
    BeatSource beatSource;
    SettledMix settledMix;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapEngine)
};
