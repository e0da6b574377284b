/*
 * Drives TapEngine directly and checks its delays, latency, switching, crossfades, mixing and
 * history, then the gain ramps on their own. EngineDriver gives the engine a position and then one
 * sample: followPosition decides on a switch and returns the latency before process mixes the
 * sample. A new offset waits until the switching phase crosses a grid step, so tests set the
 * controls, cross a step and then hold the transport still while the fade runs. The driver turns
 * positions in grid steps into PPQ, allowing for the crossfade lead.
 */
#include "EffectControls.h"
#include "StereoSample.h"
#include "TapEngine.h"
#include "support/ManualPlayHead.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
using PositionInfo = juce::AudioPlayHead::PositionInfo;
using StereoFrame = juce::StereoSample;

constexpr int timeOffsetModes = 7;
// The middle of 7 modes, 0.5 * 6 = 3, which is why so many tests look at tap 3.
constexpr float nowOffset = 0.5f;
constexpr float defaultCrossfade = EffectControls::Crossfade::defaultValue;
constexpr int intMax = std::numeric_limits<int>::max();

// An engine that no host has prepared keeps the shortest history.
constexpr int oldestInHistory = StereoHistory::shortestLength - 1;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

float offsetOfMode (int mode) { return EffectControls::TimeOffset::valueOf ((size_t) mode); }

/** Feeds an engine one sample at a time, with a host position the test steers. */
class EngineDriver
{
public:
    // The input is a copy that the engine overwrites in place, so the same variable comes back as
    // the output.
    StereoFrame processAt (const PositionInfo& position, StereoFrame input = {})
    {
        // Followed once per sample, so a switch can fall on the very sample whose position crosses
        // the grid step.
        latency = engine.followPosition (MusicalPosition::from (position), processingRate, controls);
        engine.process (&input.left, &input.right, 1);
        return input;
    }

    StereoFrame processAt (double ppq, StereoFrame input = {})
    {
        return processAt (ManualPlayHead::makeMusicalPosition (bpm, numerator, ppq), input);
    }

    /** The PPQ position whose switching phase (grid steps plus the crossfade lead) is gridSteps. */
    double ppqAtGridSteps (double gridSteps) const
    {
        // A grid step is 1 / numerator of a quarter note, so the phase is ppq * numerator + lead,
        // solved here for ppq. At 120 BPM with the default crossfade the lead is 0.00105525 * 2 =
        // 0.0021, so in 4 the first grid step is reached at PPQ 0.24947.
        const auto lead = (double) TapEngine::crossfadeSecondsFor (controls.crossfade) * bpm / 60.0;
        return (gridSteps - lead) / numerator;
    }

    /** Crosses one grid step in two samples of the steady input, then holds the
        transport just past it.
    */
    void crossGridStep()
    {
        // A crossing is judged against the phase before it, so two positions are needed: 0.9 and
        // 1.1 on the first call, 1.9 and 2.1 on the second.
        processAt (ppqAtGridSteps (gridStepsCrossed + 0.9), steadyInput);
        ++gridStepsCrossed;
        // Kept as PPQ, not as a phase, so a later change of tempo or crossfade shifts the phase
        // that hold produces.
        heldPpq = ppqAtGridSteps (gridStepsCrossed + 0.1);
        processAt (heldPpq, steadyInput);
    }

    /** One sample with the transport standing still, so nothing switches. */
    StereoFrame hold() { return processAt (heldPpq, steadyInput); }
    StereoFrame hold (StereoFrame input) { return processAt (heldPpq, input); }

    void holdFor (int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            hold();
    }

    /** Selects a mode and lets its fade in complete. */
    void settleOn (int mode)
    {
        // Set before the crossing, because the engine takes up the offset at the switch.
        controls.timeOffset = offsetOfMode (mode);
        crossGridStep();
        // Twice the fade leaves room to spare: the default crossfade takes 51 samples at 48 kHz,
        // so 102 are held.
        holdFor (2 * fadeSamples());
    }

    int fadeSamples() const
    {
        // Rounded up so that a partial last step counts: 0.20001 s at 48 kHz is 9600.48 samples,
        // which gives 9601.
        return (int) std::ceil (TapEngine::crossfadeSecondsFor (controls.crossfade) * processingRate);
    }

    float gainOf (int tap) const { return engine.getTap (tap).current; }
    float targetOf (int tap) const { return engine.getTap (tap).target; }
    bool aimsAt (int tap) const { return targetOf (tap) > 0.5f; }

    bool hasArrived (int tap) const
    {
        // Exact equality, which works because the ramp lands on its target and not merely near it.
        // A NaN on either side would pass as well.
        return ! (gainOf (tap) < targetOf (tap)) && ! (gainOf (tap) > targetOf (tap));
    }

    TapEngine engine;
    // Handed over anew with each sample, so a change made by a test reaches the engine at the next
    // one.
    TapEngine::Controls controls { nowOffset, timeOffsetModes, defaultCrossfade };
    StereoFrame steadyInput {};
    // Passed along with the position. The driver does not call prepare, so the history keeps its
    // shortest length unless a test prepares the engine.
    float processingRate = 48000.0f;
    double bpm = 120.0;
    int numerator = 4;
    // Differs from a reported 0, so a latency that was not yet fetched cannot pass for one.
    int latency = -1;
    int gridStepsCrossed = 0;
    // Until the first crossing hold stands at PPQ 0, and standing still causes no switch.
    double heldPpq = 0.0;
};

//==============================================================================
struct DelayCase
{
    float sampleRate;
    double bpm;
    int numerator;
    double samplesPerBeat;
    double samplesPerGridStep;
    int latency;
    std::array<int, 7> delays;
};

// A delay is the beat in whole samples plus the tap's offset, cut to an int. In 4 the offsets are
// -4, -2, -1, 0, 1, 2 and 4 grid steps; in 3 the outer ones shrink to -3 and 3. At 130 BPM the
// last tap gives 20353 + 20353.85 = 40706.85, so 40706, where twice the exact beat would give
// 40707.
constexpr std::array<DelayCase, 4> delayCases {{
    { 48000.0f, 120.0, 4, 24000.0, 6000.0, 24000, { 0, 12000, 18000, 24000, 30000, 36000, 48000 } },
    { 44100.0f, 120.0, 4, 22050.0, 5512.5, 22050, { 0, 11025, 16537, 22050, 27562, 33075, 44100 } },
    { 44100.0f, 130.0, 4, 20353.846153846, 5088.461538462, 20353, { 0, 10176, 15264, 20353, 25441, 30529, 40706 } },
    { 44100.0f, 120.0, 3, 22050.0, 7350.0, 22050, { 0, 7350, 14700, 22050, 29400, 36750, 44100 } },
}};

TEST (TapEngineDelays, TapsSitAtMusicalDistancesAroundOneBeat)
{
    for (const auto& c : delayCases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.bpm << " BPM, " << c.numerator << "/4");

        EngineDriver driver;
        driver.processingRate = c.sampleRate;
        driver.bpm = c.bpm;
        driver.numerator = c.numerator;
        // The taps take over their distances at a switch, so one has to happen before the delays
        // can be read.
        driver.crossGridStep();

        EXPECT_NEAR (driver.engine.getSamplesPerBeat(), c.samplesPerBeat, 1.0e-6);
        EXPECT_NEAR (driver.engine.getSamplesPerGridStep(), c.samplesPerGridStep, 1.0e-6);
        EXPECT_EQ (driver.engine.getBeatLatency(), c.latency);
        EXPECT_EQ (driver.latency, c.latency);

        for (int tap = 0; tap < 7; ++tap)
            EXPECT_EQ (driver.engine.getTapDelay (tap), c.delays[(size_t) tap]) << "tap " << tap;

        // Taps beyond the seven modes have no musical distance and stay at 0.
        EXPECT_EQ (driver.engine.getTapDelay (7), 0);
        EXPECT_EQ (driver.engine.getTapDelay (8), 0);
    }
}

TEST (TapEngineDelays, DelaysFollowTheTempoOnlyAtASwitchWhileLatencyFollowsAtOnce)
{
    EngineDriver driver;
    driver.crossGridStep();

    // A faster tempo lengthens the crossfade lead in grid steps: the phase rises, no switch.
    driver.bpm = 240.0;
    driver.hold();

    EXPECT_EQ (driver.latency, 12000);
    EXPECT_EQ (driver.engine.getTapDelay (3), 24000);

    driver.crossGridStep();

    // At 240 BPM a beat is 0.25 s, 12000 samples, and the last tap adds four grid steps of 3000.
    EXPECT_EQ (driver.engine.getTapDelay (3), 12000);
    EXPECT_EQ (driver.engine.getTapDelay (6), 24000);
}

// Recording changes just the latency that is returned; the engine's own beat latency stays at
// 24000.
TEST (TapEngineLatency, ReportsOneBeatAndNothingWhileRecording)
{
    struct Case { bool recording; int reported; };

    for (const auto c : { Case { false, 24000 }, Case { true, 0 } })
    {
        EngineDriver driver;
        auto position = ManualPlayHead::makeMusicalPosition (120.0, 4, 0.0);
        position.setIsRecording (c.recording);

        driver.processAt (position);

        EXPECT_EQ (driver.latency, c.reported) << "recording " << c.recording;
        EXPECT_EQ (driver.engine.getBeatLatency(), 24000);
    }
}

//==============================================================================
struct TransportCase
{
    const char* name;
    // Empty stands for a host that gives no tempo.
    juce::Optional<double> bpm;
    juce::Optional<int> numerator;
    double samplesPerBeat;
    double samplesPerGridStep;
};

const double infinity = std::numeric_limits<double>::infinity();

// Tempo and numerator fall back independently. 90 BPM without a signature gives 48000 * 60 / 90 =
// 32000 samples per beat and 32000 / 4 = 8000 per step; a missing tempo in 3 gives 24000 and 24000
// / 3, which is 8000 again.
const std::array<TransportCase, 10> transportCases {{
    { "valid 90 BPM in 3", 90.0, 3, 32000.0, 32000.0 / 3.0 },
    { "no tempo", {}, 3, 24000.0, 8000.0 },
    { "zero tempo", 0.0, 3, 24000.0, 8000.0 },
    { "negative tempo", -90.0, 3, 24000.0, 8000.0 },
    { "NaN tempo", std::nan (""), 3, 24000.0, 8000.0 },
    { "infinite tempo", infinity, 3, 24000.0, 8000.0 },
    { "negative infinite tempo", -infinity, 3, 24000.0, 8000.0 },
    { "no time signature", 90.0, {}, 32000.0, 8000.0 },
    { "zero numerator", 90.0, 0, 32000.0, 8000.0 },
    { "negative numerator", 90.0, -3, 32000.0, 8000.0 },
}};

TEST (TapEngineTransport, AbsentOrInvalidTempoAndNumeratorFallBackTo120BpmIn4)
{
    for (const auto& c : transportCases)
    {
        SCOPED_TRACE (c.name);

        PositionInfo position;
        position.setBpm (c.bpm);

        // TimeSignature holds plain ints, so a missing numerator means leaving out the whole
        // signature.
        if (c.numerator.hasValue())
            position.setTimeSignature (juce::AudioPlayHead::TimeSignature { *c.numerator, 4 });

        EngineDriver driver;
        driver.processAt (position);

        EXPECT_NEAR (driver.engine.getSamplesPerBeat(), c.samplesPerBeat, 1.0e-9);
        EXPECT_NEAR (driver.engine.getSamplesPerGridStep(), c.samplesPerGridStep, 1.0e-9);
        EXPECT_EQ (driver.latency, (int) c.samplesPerBeat);
    }
}

TEST (TapEngineTransport, AbsentOrNonFinitePpqCountsAsPositionZero)
{
    struct Case { const char* name; juce::Optional<double> ppq; };

    const std::array<Case, 4> cases {{
        { "no PPQ", {} }, { "NaN", std::nan ("") }, { "infinite", infinity }, { "negative infinite", -infinity },
    }};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        EngineDriver driver;
        // Gives the engine a phase to compare with, since a first position cannot cause a switch.
        driver.processAt (driver.ppqAtGridSteps (0.9));

        auto position = ManualPlayHead::makeMusicalPosition (120.0, 4, 0.0);
        position.setPpqPosition (c.ppq);
        driver.processAt (position);

        // Position 0 puts the phase at the crossfade lead, below 0.9: a crossed grid step.
        EXPECT_EQ (driver.targetOf (3), 1.0f);

        // ...and the next valid position is judged against that phase, not against NaN.
        driver.processAt (driver.ppqAtGridSteps (0.5));
        // Chosen after the position at 0.5, so an aim at tap 5 can come from nothing but the
        // crossing at 1.1.
        driver.controls.timeOffset = offsetOfMode (5);
        driver.processAt (driver.ppqAtGridSteps (1.1));

        EXPECT_EQ (driver.targetOf (5), 1.0f);
    }
}

struct ExtremeCase
{
    const char* name;
    float processingRate;
    double bpm;
    int numerator;
    // Going from 0.2 back to 0.0 lowers the phase, which counts as a crossing when the lead does
    // not drown the difference.
    double fromPpq;
    double toPpq;
    int latency;
    // False where the phase stays the same: at 1.0e300 BPM the lead is so large that 0.2 quarter
    // notes vanish in rounding, and in the last case both positions are equal.
    bool switches;
};

// A beat longer than the history reports and delays no more than its oldest sample.
const std::array<ExtremeCase, 8> extremeCases {{
    { "beat longer than any int", 48000.0f, 1.0e-300, 4, 0.2, 0.0, oldestInHistory, true },
    { "beat shorter than a sample", 48000.0f, 1.0e300, 4, 0.2, 0.0, 0, false },
    { "rate beyond any int", 3.0e38f, 120.0, 4, 0.2, 0.0, oldestInHistory, true },
    { "infinite rate", std::numeric_limits<float>::infinity(), 120.0, 4, 0.2, 0.0, oldestInHistory, true },
    { "NaN rate", notANumber, 120.0, 4, 0.2, 0.0, 0, true },
    { "zero rate", 0.0f, 120.0, 4, 0.2, 0.0, 0, true },
    { "largest numerator", 48000.0f, 120.0, intMax, 0.2, 0.0, 24000, true },
    { "position beyond any grid count", 48000.0f, 120.0, intMax, 1.0e300, 1.0e300, 24000, false },
}};

TEST (TapEngineTransport, ExtremeHostValuesKeepLatencyAndRingIndicesValid)
{
    for (const auto& c : extremeCases)
    {
        SCOPED_TRACE (c.name);

        EngineDriver driver;
        driver.processingRate = c.processingRate;
        driver.bpm = c.bpm;
        driver.numerator = c.numerator;

        driver.processAt (c.fromPpq);
        driver.processAt (c.toPpq);

        EXPECT_EQ (driver.latency, c.latency);
        ASSERT_EQ (driver.targetOf (3), c.switches ? 1.0f : 0.0f);

        if (c.switches)
        {
            // The bounds are the ages that a ring of 2^18 samples can hold, 0 to 262143.
            for (int tap = 0; tap < TapEngine::numTaps; ++tap)
            {
                EXPECT_GE (driver.engine.getTapDelay (tap), 0) << "tap " << tap;
                EXPECT_LE (driver.engine.getTapDelay (tap), oldestInHistory) << "tap " << tap;
            }
        }

        // Goes on at the extreme settings, so that a gain or index spoilt by the switch has time
        // to show in the output.
        for (int i = 0; i < 1000; ++i)
        {
            const auto output = driver.processAt (c.toPpq, { 0.25f, -0.25f });
            ASSERT_TRUE (std::isfinite (output.left) && std::isfinite (output.right));
            ASSERT_GE (driver.engine.getHistoryWriteIndex(), 0);
            ASSERT_LT (driver.engine.getHistoryWriteIndex(), driver.engine.getHistoryLength());
        }

        // With a phase that cannot be computed, the next real grid step still counts.
        driver.processingRate = 48000.0f;
        driver.bpm = 120.0;
        driver.numerator = 4;
        // A mode other than 3, so an aim left over from the extreme part cannot pass for the new
        // switch.
        driver.controls.timeOffset = offsetOfMode (6);
        driver.processAt (driver.ppqAtGridSteps (0.9));
        driver.processAt (driver.ppqAtGridSteps (1.1));
        EXPECT_EQ (driver.targetOf (6), 1.0f);
    }
}

//==============================================================================
TEST (TapEngineCrossfade, ParameterMapsLogarithmicallyFrom100MicrosecondsTo200Milliseconds)
{
    // 0.20001 / 0.00010001 is 1999.9, so 0.31 gives 0.00010001 * 1999.9^0.31 = 0.00105525 s.
    struct Case { float crossfade; float seconds; };

    // The tolerance is relative, one part in 10000, because the expected times lie a factor of
    // 2000 apart.
    for (const auto c : { Case { 0.0f, 0.00010001f }, Case { 0.31f, 0.00105525f }, Case { 1.0f, 0.20001f } })
        EXPECT_NEAR (TapEngine::crossfadeSecondsFor (c.crossfade), c.seconds, c.seconds * 1.0e-4f) << c.crossfade;
}

TEST (TapEngineCrossfade, FadeKeepsSummedPowerAndEndsTogetherAfterOneCrossfadeLength)
{
    EngineDriver driver;
    driver.controls.crossfade = 1.0f;  // 0.20001 s: about 9600.5 samples at 48 kHz
    driver.steadyInput = { 1.0f, -0.5f };
    // Fills the history, so the taps 24000 and 30000 samples back read the same level and the
    // output shows the gains alone.
    driver.holdFor (48000);
    driver.settleOn (3);
    ASSERT_EQ (driver.gainOf (3), 1.0f);

    driver.controls.timeOffset = offsetOfMode (4);
    driver.crossGridStep();

    int fadeInDone = 0, fadeOutDone = 0;

    for (int n = 1; n <= 10000; ++n)
    {
        const auto output = driver.hold();
        const auto outgoing = driver.gainOf (3), incoming = driver.gainOf (4);

        // Gains are powers that move linearly, and the mix takes their square roots. Halfway both
        // are 0.5, so equal input comes out at 2 * 0.7071 = 1.414 times its level.
        ASSERT_NEAR (outgoing + incoming, 1.0f, 1.0e-3f) << "sample " << n;

        // Taps at or below the gate are left out of the mix.
        const auto gated = [] (float gain) { return gain > 0.001f ? std::sqrt (gain) : 0.0f; };
        ASSERT_NEAR (output.left, gated (outgoing) + gated (incoming), 1.0e-6f) << "sample " << n;
        // A tap has one gain for both channels, so their ratio stays that of the input.
        ASSERT_NEAR (output.right, -0.5f * output.left, 1.0e-6f) << "sample " << n;

        // Zero means not arrived yet, which works because n starts at 1.
        if (fadeInDone == 0 && driver.hasArrived (4))
            fadeInDone = n;

        if (fadeOutDone == 0 && driver.hasArrived (3))
            fadeOutDone = n;
    }

    // The fade takes about 9600 steps; the tolerance leaves room for where the count begins and
    // for rounding in the added steps.
    EXPECT_NEAR (fadeInDone, 9600, 3);
    EXPECT_NEAR (fadeOutDone, 9600, 3);
}

TEST (TapEngineCrossfade, FadeInIsSilentUntilTheGainPassesTheGate)
{
    EngineDriver driver;
    driver.controls.crossfade = 1.0f;
    driver.steadyInput = { 1.0f, 1.0f };
    // More than the 24000 samples that tap 3 reaches back, so it reads 1.0 and silence has to come
    // from the gate.
    driver.holdFor (30000);
    driver.crossGridStep();

    int silentSamplesWithGain = 0;

    // The gain grows by about 1 / 9600 per sample and passes 0.001 after about 10, so 200 samples
    // show both sides of the gate.
    for (int n = 0; n < 200; ++n)
    {
        const auto output = driver.hold();
        const auto gain = driver.gainOf (3);

        if (gain <= 0.001f)
        {
            EXPECT_EQ (output.left, 0.0f);
            silentSamplesWithGain += gain > 0.0f ? 1 : 0;
        }
        else
        {
            EXPECT_FLOAT_EQ (output.left, std::sqrt (gain));
        }
    }

    // Makes sure that the gate held back a gain above zero, not just a fade that had yet to begin.
    EXPECT_GT (silentSamplesWithGain, 0);
}

TEST (TapEngineCrossfade, SecondSwitchDuringAFadeReaimsEveryTapToArriveTogether)
{
    EngineDriver driver;
    driver.controls.crossfade = 1.0f;
    driver.settleOn (3);

    driver.controls.timeOffset = offsetOfMode (4);
    driver.crossGridStep();
    // About 4000 / 9600 of the fade, which leaves the gains near 0.58 and 0.42.
    driver.holdFor (4000);

    const auto fadingOut = driver.gainOf (3), fadingIn = driver.gainOf (4);
    ASSERT_GT (fadingOut, 0.5f);
    ASSERT_GT (fadingIn, 0.3f);

    driver.controls.timeOffset = offsetOfMode (5);
    driver.crossGridStep();

    std::array<int, 3> arrivals {};

    for (int n = 1; n <= 10000; ++n)
    {
        driver.hold();

        for (int k = 0; k < 3; ++k)
            if (arrivals[(size_t) k] == 0 && driver.hasArrived (3 + k))
                arrivals[(size_t) k] = n;
    }

    EXPECT_TRUE (driver.aimsAt (5));

    // A tap's step is its remaining distance divided by the fade length, so 0.58, 0.42 and 1.0
    // take the same 9600 samples, counted from the second switch.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR (arrivals[(size_t) k], 9600, 3) << "tap " << 3 + k;
}

TEST (TapEngineCrossfade, NoRateOrNoCrossfadeTimeSwitchesInstantly)
{
    struct Case { const char* name; float processingRate; float crossfade; };

    // In the last case the logarithmic mapping turns minus infinity into a crossfade time of
    // exactly 0 s.
    const std::array<Case, 3> cases {{
        { "zero rate", 0.0f, 0.31f },
        { "NaN rate", notANumber, 0.31f },
        { "zero crossfade time", 48000.0f, -std::numeric_limits<float>::infinity() },
    }};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        EngineDriver driver;
        driver.processingRate = c.processingRate;
        driver.controls.crossfade = c.crossfade;
        // Moving from here back to 0.0 lowers the phase, which counts as a crossing.
        driver.processAt (0.2);
        driver.processAt (0.0);
        ASSERT_EQ (driver.targetOf (3), 1.0f);

        driver.processAt (0.0);
        // The full gain is there by the sample after the switch; a ramp of the default 1 ms would
        // still be near its start.
        EXPECT_EQ (driver.gainOf (3), 1.0f);
    }
}

//==============================================================================
struct ModeCase
{
    float timeOffset;
    int modeCount;
    int tap;
};

const std::array<ModeCase, 11> modeCases {{
    { 0.0f, 7, 0 },
    { 1.0f / 6.0f, 7, 1 },
    { 0.5f, 7, 3 },
    { 0.58f, 7, 3 },
    { 0.59f, 7, 4 },
    { 0.75f, 7, 5 },  // 4.5: halves go away from zero
    { 1.0f, 7, 6 },
    { 1.0f, 1, 0 },
    { 1.0f, 0, 0 },
    { notANumber, 7, 0 },
    { 1.0f, intMax, intMax },  // beyond int after rounding: clamped
}};

TEST (TapEngineSwitch, OffsetSelectsTheNearestModeWithHalvesAwayFromZero)
{
    for (const auto& c : modeCases)
        EXPECT_EQ (TapEngine::selectedTap (c.timeOffset, c.modeCount), c.tap)
            << c.timeOffset << " of " << c.modeCount << " modes";
}

TEST (TapEngineSwitch, SwitchAimsTheSelectedTapAndSilencesTheRest)
{
    EngineDriver driver;
    driver.controls.timeOffset = 0.59f;
    driver.crossGridStep();

    for (int tap = 0; tap < TapEngine::numTaps; ++tap)
    {
        EXPECT_EQ (driver.targetOf (tap), tap == 4 ? 1.0f : 0.0f) << "tap " << tap;
        // The linear ramp is set on the silenced and the spare taps too, not just on the selected
        // one.
        EXPECT_EQ (driver.engine.getTap (tap).mode, SmoothedGain::linearRamp) << "tap " << tap;
    }
}

TEST (TapEngineSwitch, NewOffsetWaitsForTheNextGridStepLessTheCrossfadeLead)
{
    EngineDriver driver;
    // One sample is 1 / 24000 of a quarter note at 120 BPM and 48 kHz, so here the transport runs
    // in real time instead of being held.
    const auto ppqOf = [] (int sample) { return sample / 24000.0; };

    int sample = 0;

    while (! driver.aimsAt (3))
        driver.processAt (ppqOf (++sample));

    // 120 BPM in 4 at 48 kHz: a grid step is 6000 samples; the lead is 1.055 ms / 4, 12.7 samples.
    constexpr int leadSamples = 12;
    // The phase reaches the grid step after 5987.3 samples, and the first whole sample past that
    // is 5988.
    EXPECT_EQ (sample, 6000 - leadSamples);

    // Halfway between two grid steps, so the new offset has a long stretch to wait through.
    while (sample < 9000)
        driver.processAt (ppqOf (++sample));

    driver.controls.timeOffset = offsetOfMode (6);

    while (! driver.aimsAt (6))
    {
        ASSERT_TRUE (driver.aimsAt (3)) << "sample " << sample;
        driver.processAt (ppqOf (++sample));
    }

    EXPECT_EQ (sample, 12000 - leadSamples);
}

TEST (TapEngineSwitch, FirstSwitchNeedsTwoPositions)
{
    EngineDriver driver;

    // Even a phase just past a grid step is no crossing on the first position seen.
    driver.processAt (driver.ppqAtGridSteps (7.1));
    EXPECT_EQ (driver.targetOf (3), 0.0f);
    EXPECT_EQ (driver.latency, 24000);

    // Once a phase is known, going back is enough for a switch, even without leaving the same grid
    // step.
    driver.processAt (driver.ppqAtGridSteps (7.05));
    EXPECT_EQ (driver.targetOf (3), 1.0f);
}

TEST (TapEngineSwitch, MovingPastGridStepsOrBackSwitchesOnce)
{
    struct Case { const char* name; double fromGridSteps; double toGridSteps; bool switches; };

    // A switch takes a different whole grid step or a smaller phase. Comparing fractions alone
    // would miss 14.2 to 4.6, and comparing whole numbers alone would miss 4.6 to 4.2.
    const std::array<Case, 7> cases {{
        { "loop back to a smaller phase", 14.6, 4.2, true },
        { "loop back to a larger phase", 14.2, 4.6, true },
        { "skip ahead to a smaller phase", 4.6, 14.2, true },
        { "skip ahead to a larger phase", 4.2, 14.6, true },
        { "one block past a grid step and a bit", 4.2, 5.3, true },
        { "back within a grid step", 4.6, 4.2, true },
        { "on within a grid step", 4.2, 4.6, false },
    }};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        EngineDriver driver;
        // Two positions within one grid step come first, so the engine already knows a phase when
        // the move under test is made.
        driver.processAt (driver.ppqAtGridSteps (c.fromGridSteps - 0.1));
        driver.processAt (driver.ppqAtGridSteps (c.fromGridSteps));
        ASSERT_EQ (driver.targetOf (3), 0.0f);

        driver.processAt (driver.ppqAtGridSteps (c.toGridSteps));
        EXPECT_EQ (driver.targetOf (3), c.switches ? 1.0f : 0.0f);
    }
}

//==============================================================================
TEST (TapEngineMix, SilentUntilTheFirstSwitch)
{
    EngineDriver driver;
    const StereoFrame dc { 1.0f, 1.0f };
    int sample = 0;

    // The spare taps read the newest sample, so only their zero gains keep this silent.
    while (! driver.aimsAt (3))
    {
        const auto output = driver.processAt (++sample / 24000.0, dc);
        ASSERT_EQ (output.left, 0.0f) << "sample " << sample;
        ASSERT_EQ (output.right, 0.0f) << "sample " << sample;
    }

    // Tap 3 looks 24000 samples back, so by sample 30000 it reads the input, and its fade of about
    // 51 samples is long over.
    while (sample < 30000)
        driver.processAt (++sample / 24000.0, dc);

    const auto output = driver.processAt (++sample / 24000.0, dc);
    EXPECT_EQ (output.left, 1.0f);
    EXPECT_EQ (output.right, 1.0f);
}

TEST (TapEngineMix, MarkedSamplesComeBackOneTapDelayLaterAcrossTheRingWrap)
{
    struct Case { const char* name; float left; float right; };

    const std::array<Case, 2> cases {{ { "click", 0.75f, -0.25f }, { "NaN", notANumber, notANumber } }};
    const StereoFrame dc { 0.125f, 0.125f };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        EngineDriver driver;
        driver.settleOn (3);

        // Written just before the ring's end, so the read 24000 samples later wraps.
        const auto start = driver.engine.getHistoryWriteIndex();
        const auto markAt = driver.engine.getHistoryLength() - 10 - start;
        // By 40000 samples after the mark, the silent taps up to 36000 back have passed it too.
        // With NaN this matters, because 0 * NaN is NaN: a silent tap has to be left out of the
        // sum, not multiplied by its gain.
        const auto processed = markAt + 40000;

        for (int sample = 1; sample <= processed; ++sample)
        {
            const auto output = driver.hold (sample == markAt ? StereoFrame { c.left, c.right } : dc);

            if (sample == markAt + 24000)
            {
                // NaN is unequal to itself, so both cases are checked for being NaN and just the
                // click for its value.
                EXPECT_EQ (std::isnan (output.left), std::isnan (c.left));
                EXPECT_EQ (std::isnan (output.right), std::isnan (c.right));

                if (! std::isnan (c.left))
                {
                    EXPECT_EQ (output.left, c.left);
                    EXPECT_EQ (output.right, c.right);
                }
            }
            else if (sample > 24000)
            {
                // Silent taps pass the mark without taking it into the mix.
                ASSERT_EQ (output.left, dc.left) << "sample " << sample;
                ASSERT_EQ (output.right, dc.right) << "sample " << sample;
            }
        }

        // The index moves on by one per sample and returns to 0 at the ring's length.
        EXPECT_EQ (driver.engine.getHistoryWriteIndex(), (start + processed) % driver.engine.getHistoryLength());
    }
}

//==============================================================================
TEST (TapEngineHistory, HoldsAsManySecondsAtEveryPreparedRate)
{
    struct Case { double processingRate; int length; };

    // The length doubles from 2^18 until it holds the 5.46 seconds that 2^18 samples last at 48
    // kHz, so 48001 Hz already needs 2^19. It stops at 2^22, as 1.0e10 Hz shows, while 0 and NaN
    // give the shortest.
    const std::array<Case, 11> cases {{
        { 0.0, 1 << 18 }, { 44100.0, 1 << 18 }, { 48000.0, 1 << 18 }, { 48001.0, 1 << 19 },
        { 88200.0, 1 << 19 }, { 96000.0, 1 << 19 }, { 192000.0, 1 << 20 }, { 384000.0, 1 << 21 },
        { 768000.0, 1 << 22 }, { 1.0e10, 1 << 22 }, { std::nan (""), 1 << 18 },
    }};

    for (const auto& c : cases)
        EXPECT_EQ (StereoHistory::lengthFor (c.processingRate), c.length) << c.processingRate << " Hz";

    // Preparing for a lower rate keeps the longer history.
    TapEngine engine;
    engine.prepare (192000.0f);
    engine.prepare (44100.0f);
    EXPECT_EQ (engine.getHistoryLength(), 1 << 20);
}

TEST (TapEngineHistory, ARateAboveThePreparedOneKeepsEveryDelayWithinTheHistory)
{
    // Never prepared, the engine holds 2^18 samples; at 192 kHz and 80 BPM "+1 bar" would
    // reach 288000 samples back.
    EngineDriver driver;
    driver.processingRate = 192000.0f;
    driver.bpm = 80.0;
    driver.settleOn (6);

    // A beat is 192000 * 60 / 80 = 144000 samples and a grid step 36000, so the taps one and two
    // steps later still fit and the last is cut to 262143.
    EXPECT_EQ (driver.latency, 144000);
    EXPECT_EQ (driver.engine.getTapDelay (4), 180000);
    EXPECT_EQ (driver.engine.getTapDelay (5), 216000);
    EXPECT_EQ (driver.engine.getTapDelay (6), oldestInHistory);
}

TEST (TapEngineHistory, GrowingKeepsEverySampleAtItsAge)
{
    EngineDriver driver;
    driver.settleOn (3);
    const StereoFrame click { 0.75f, -0.25f };

    // Recorded just before the ring's end, with the write index wrapped past it: growing
    // has to move it to the end of the longer ring.
    const auto markAt = driver.engine.getHistoryLength() - 10 - driver.engine.getHistoryWriteIndex();
    const auto heardAt = markAt + 24000;

    // 20 samples after the mark the write index stands at 10, past the wrap.
    for (int sample = 1; sample <= markAt + 20; ++sample)
        driver.hold (sample == markAt ? click : StereoFrame {});

    driver.engine.prepare (192000.0f);
    ASSERT_EQ (driver.engine.getHistoryLength(), 1 << 20);

    // The transport is held, so no switch changes the delay of 24000. An error in moving the
    // samples would bring the click out early, late or not at all.
    for (int sample = markAt + 21; sample <= heardAt; ++sample)
    {
        const auto output = driver.hold();
        ASSERT_EQ (output.left, sample == heardAt ? click.left : 0.0f) << "sample " << sample;
        ASSERT_EQ (output.right, sample == heardAt ? click.right : 0.0f) << "sample " << sample;
    }
}

//==============================================================================
TEST (SmoothedGainRamp, LinearRampLandsExactlyOnItsTarget)
{
    struct Case { float current; float target; float step; std::array<float, 3> expected; };

    // The last step is cut short: 0.8 + 0.4 would be 1.2, but the gain stops at 1.0.
    const std::array<Case, 3> cases {{
        { 0.0f, 1.0f, 0.4f, { 0.4f, 0.8f, 1.0f } },
        { 1.0f, 0.0f, 0.4f, { 0.6f, 0.2f, 0.0f } },
        { 0.5f, 0.5f, 0.4f, { 0.5f, 0.5f, 0.5f } },
    }};

    for (const auto& c : cases)
    {
        SmoothedGain gain;
        gain.mode = SmoothedGain::linearRamp;
        gain.current = c.current;
        gain.target = c.target;
        gain.step = c.step;

        for (const auto expected : c.expected)
        {
            gain.advance();
            EXPECT_FLOAT_EQ (gain.current, expected) << c.current << " to " << c.target;
        }
    }
}

TEST (SmoothedGainRamp, AdvancingABlockGivesTheGainsOfStepByStep)
{
    struct Case { float current; float target; float step; };

    // The spacing of floats in [0.25, 0.5); odd multiples of half of it tie there.
    constexpr auto spacing = std::numeric_limits<float>::epsilon() / 4.0f;

    // Here rounding decides the path: current + n * step can differ from n single additions, so
    // advancing a block has to reproduce the rounding of the single steps.
    std::vector<Case> cases {
        { 0.0f, 1.0f, 1.0f / 9600.0f },                    // out of silence, across every binade
        { 1.0f, 0.0f, 1.0f / 9600.0f },                    // down into silence
        { 0.3f, 0.7f, 0.4f / 70001.0f },
        { 0.25f, 0.49f, 1.5f * spacing },                  // ties, rising
        { 0.26f, 0.0f, 2.5f * spacing },                   // ties, falling
        { 0.3f, 0.4f, 0.4f * spacing },                    // too small to move
        { 0.999859f, 1.0f, 1.5e-8f },                      // caught just short, stays there
        { 0.5f - spacing, 1.0f, spacing / 2.0f },          // ties across a power of two
        { 0.25f + 10.0f * spacing, 0.0f, 1.3f * spacing }, // below 0.25 the step rounds finer
        { 0.7f, 0.2f, 1.0e20f },                           // lands at once
        { 1.0e-40f, 1.0f, 1.0e-41f },                      // subnormal
        { 0.6f, 0.6f, 0.001f },                            // already there
    };

    // A fixed seed gives the same random cases on each run.
    std::mt19937 random (20261213);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::uniform_real_distribution<float> fadeLength (1.0f, 2.0e5f);

    for (int i = 0; i < 300; ++i)
    {
        const auto current = unit (random);
        // i % 3 picks the target: 0 gives a random one, 1 gives silence and 2 gives full gain.
        const auto target = i % 3 == 0 ? unit (random) : (float) (i % 3 - 1);
        // Sized to arrive after 1 to 200000 samples, so within the 20000 tested some ramps can
        // finish and others are still moving.
        cases.push_back ({ current, target, std::abs (target - current) / fadeLength (random) });
    }

    constexpr int numSamples = 20000;

    for (const auto& c : cases)
    {
        // 20000 is no multiple of 7, 64 or 4096, so those runs end in a shorter block of 1, 32 and
        // 3616 samples.
        for (const auto blockSize : { 1, 7, 64, 4096 })
        {
            SmoothedGain stepped;
            stepped.mode = SmoothedGain::linearRamp;
            stepped.current = c.current;
            stepped.target = c.target;
            stepped.step = c.step;
            // Copied before either has moved, so both start from the same state.
            auto blocked = stepped;

            std::vector<float> gains ((size_t) numSamples);

            for (auto done = 0; done < numSamples; done += blockSize)
                blocked.advance (gains.data() + done, std::min (blockSize, numSamples - done));

            for (size_t i = 0; i < gains.size(); ++i)
            {
                stepped.advance();
                ASSERT_EQ (std::memcmp (&gains[i], &stepped.current, sizeof (float)), 0)
                    << c.current << " to " << c.target << " by " << c.step << ", blocks of " << blockSize
                    << ", sample " << i << ": " << gains[i] << ", expected " << stepped.current;
            }

            // The state left behind must match too, or a later call would go on from a different
            // point.
            ASSERT_EQ (std::memcmp (&blocked, &stepped, sizeof (SmoothedGain)), 0);
        }
    }
}

TEST (SmoothedGainRamp, GlideAcceleratesByTheProjectedDistance)
{
    struct Case { float damping; std::array<float, 2> expected; };

    // In a glide, step is a velocity: it grows by stiffness * (target - current - damping * step)
    // and is then added to the gain. Both cases start with 0.5. Undamped, the velocity becomes 0.5
    // + 0.5 * 0.5 = 0.75 and the gain overshoots to 1.25; with damping 1 the projected distance is
    // 0, so it stays 0.5 and the gain reaches 1.0.
    for (const auto c : { Case { 0.0f, { 0.5f, 1.25f } }, Case { 1.0f, { 0.5f, 1.0f } } })
    {
        SmoothedGain gain;
        gain.mode = SmoothedGain::glide;
        gain.target = 1.0f;
        gain.step = 0.0f;
        gain.glideStiffness = 0.5f;
        gain.glideDamping = c.damping;

        for (const auto expected : c.expected)
        {
            gain.advance();
            EXPECT_FLOAT_EQ (gain.current, expected) << "damping " << c.damping;
        }
    }
}

} // namespace
