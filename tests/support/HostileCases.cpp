/*
 * Supplies tables of odd host input to the robustness tests, with the expected result beside each
 * row except for the block shapes. The results are fixed numbers, built on a beat of 24000 samples
 * and the history's length, so a change to the effect's limits or fallbacks must be carried over
 * here. The sample rates form one sequence, in which invalid steps rely on earlier ones.
 * positionAt() turns a transport row into what the play head reports at a sample.
 */
#include "HostileCases.h"

#include "HostileRuns.h"

#include <limits>

namespace HostileCases
{

namespace
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr int intMax = std::numeric_limits<int>::max();
    constexpr int silent = HostileRuns::silent;

    // 120 BPM is two quarter notes a second, so the PPQ gains 1/24000 a sample, whatever tempo a
    // row reports.
    constexpr double actualQuarterNotesPerSample = 2.0 / 48000.0;

    // At 48 kHz, 120 BPM in 4/4: the latency and the delay of the "+1 beat" tap.
    constexpr int beat = 24000;
    // A beat and a quarter of it, 24000 + 24000 / 4. The step follows the numerator: 90 BPM in 3
    // expects 32000 + 32000 / 3, cut to 42666, and int max leaves no step beyond the beat.
    constexpr int beatAndGridStep = 30000;

    // A beat of 2.88e12 samples stops the latency and every late tap at the oldest sample
    // of the 2^18-sample history that 48 kHz is prepared with.
    constexpr int oldestInHistory = (1 << 18) - 1;

    // Prepared for 10 GHz, the history is as long as it grows: 2^22 samples.
    constexpr int oldestInLongestHistory = (1 << 22) - 1;

    const juce::Optional<double> noTempo, noPpq;
    const juce::Optional<int> noNumerator;

   #if JUCE_USE_SSE_INTRINSICS || JUCE_USE_ARM_NEON || (JUCE_64BIT && JUCE_ARM)
    // JUCE can have the processor flush denormals to zero on these targets; elsewhere the table
    // expects them back unchanged.
    constexpr bool flushesDenormals = true;
   #else
    constexpr bool flushesDenormals = false;
   #endif

    constexpr float denormal = 1.0e-40f;
    constexpr float heardDenormal = flushesDenormals ? 0.0f : denormal;
    constexpr float floatNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float floatInfinity = std::numeric_limits<float>::infinity();
}

const std::vector<TransportCase>& transports()
{
    using T = Transport;

    // Tempos that are not finite and positive expect the latency of 120 BPM, while 1e9 and 1e-6
    // are taken at their word. A PPQ of 1e12 still moves, since doubles there lie about 0.00012
    // apart and 512 samples add 0.021; at 1e300 the addition changes nothing.
    static const std::vector<TransportCase> cases {
        { "valid 120 BPM in 4",              T::position, 120.0, 4, 0.0, false,             beat, beatAndGridStep },
        { "valid 90 BPM in 3",               T::position, 90.0, 3, 0.0, false,              32000, 42666 },
        { "no play head",                    T::noPlayHead, noTempo, noNumerator, noPpq, false, beat, silent },
        { "play head without a position",    T::playHeadWithoutPosition, noTempo, noNumerator, noPpq, false, beat, silent },
        { "position without any field",      T::position, noTempo, noNumerator, noPpq, false, beat, silent },
        { "no tempo",                        T::position, noTempo, 4, 0.0, false,           beat, beatAndGridStep },
        { "tempo 0",                         T::position, 0.0, 4, 0.0, false,               beat, beatAndGridStep },
        { "negative tempo",                  T::position, -90.0, 4, 0.0, false,             beat, beatAndGridStep },
        { "NaN tempo",                       T::position, nan, 4, 0.0, false,               beat, beatAndGridStep },
        { "infinite tempo",                  T::position, infinity, 4, 0.0, false,          beat, beatAndGridStep },
        { "tempo 1e9",                       T::position, 1.0e9, 4, 0.0, false,             0, 0 },
        { "tempo 1e-6",                      T::position, 1.0e-6, 4, 0.0, false,            oldestInHistory, oldestInHistory },
        { "no time signature",               T::position, 120.0, noNumerator, 0.0, false,   beat, beatAndGridStep },
        { "numerator 0",                     T::position, 120.0, 0, 0.0, false,             beat, beatAndGridStep },
        { "negative numerator",              T::position, 120.0, -3, 0.0, false,            beat, beatAndGridStep },
        { "numerator int max",               T::position, 120.0, intMax, 0.0, false,        beat, beat },
        { "no PPQ",                          T::position, 120.0, 4, noPpq, false,           beat, silent },
        { "NaN PPQ",                         T::position, 120.0, 4, nan, false,             beat, silent },
        { "infinite PPQ",                    T::position, 120.0, 4, infinity, false,        beat, silent },
        { "negative infinite PPQ",           T::position, 120.0, 4, -infinity, false,       beat, silent },
        { "negative PPQ",                    T::position, 120.0, 4, -7.3, false,            beat, beatAndGridStep },
        { "PPQ 1e12",                        T::position, 120.0, 4, 1.0e12, false,          beat, beatAndGridStep },
        { "PPQ 1e300 too coarse to move",    T::position, 120.0, 4, 1.0e300, false,         beat, silent },
        { "PPQ 1e308 overflowing the grid",  T::position, 120.0, 4, 1.0e308, false,         beat, silent },
        { "recording",                       T::position, 120.0, 4, 0.0, true,              0, beatAndGridStep },
    };

    return cases;
}

// Empty both for a missing play head and for one without a position, so a caller that must tell
// them apart has to look at the case's transport.
juce::Optional<juce::AudioPlayHead::PositionInfo> positionAt (const TransportCase& transportCase, int64_t sample)
{
    if (transportCase.transport != Transport::position)
        return {};

    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (transportCase.bpm);
    position.setIsPlaying (true);
    position.setIsRecording (transportCase.isRecording);
    position.setTimeInSamples (sample);

    if (transportCase.numerator.hasValue())
        position.setTimeSignature (juce::AudioPlayHead::TimeSignature { *transportCase.numerator, 4 });

    // Counts on from the row's start: from -7.3, sample 24000 is at -6.3. NaN and infinity survive
    // the addition, so those rows report them throughout the run.
    if (transportCase.ppqAtStart.hasValue())
        position.setPpqPosition (*transportCase.ppqAtStart + (double) sample * actualQuarterNotesPerSample);

    return position;
}

// NaN is unequal even to itself, so the first row's result cannot be checked with ==.
const std::vector<SampleCase>& samples()
{
    // The frame limits the left input to -30..20 and the right to -20..20; NaN passes.
    static const std::vector<SampleCase> cases {
        { "NaN",                  floatNan, floatNan, floatNan },
        { "positive infinity",    floatInfinity, 20.0f, 20.0f },
        { "negative infinity",    -floatInfinity, -30.0f, -20.0f },
        { "1e30",                 1.0e30f, 20.0f, 20.0f },
        { "-1e30",                -1.0e30f, -30.0f, -20.0f },
        { "denormal",             denormal, heardDenormal, heardDenormal },
        { "negative denormal",    -denormal, -heardDenormal, -heardDenormal },
    };

    return cases;
}

const std::vector<ShapeCase>& shapes()
{
    // 524288 samples, which makes the last row 525288 long.
    constexpr int pieceLimit = 1 << 19;

    static const std::vector<ShapeCase> cases {
        { "no samples",                     2, 0 },
        { "one sample",                     2, 1 },
        { "no channels",                    0, 512 },
        { "one channel for two",            1, 512 },
        { "eight channels for two",         8, 512 },
        { "larger than prepared",           2, 8192 },
        { "beyond the frame's piece limit", 2, pieceLimit + 1000 },
    };

    return cases;
}

const std::vector<BypassCase>& bypasses()
{
    // Bypassed blocks follow the reported latency and processed ones the mode's tap, so the two
    // lie one beat apart in the second row and two while recording, where the latency is 0.
    static const std::vector<BypassCase> cases {
        { "now",                            "now", true, false,       beat, beat },
        { "a beat late",                    "+1 bar", true, false,    beat, 2 * beat },
        { "a beat late while recording",    "+1 bar", true, true,     0, 2 * beat },
        { "no position yet",                "now", false, false,      beat, silent },
    };

    return cases;
}

const std::vector<RateStep>& sampleRates()
{
    // Each latency is half a second at the last accepted rate, up to the history's end: 48000 for
    // the initial 96 kHz, 500 for 1000 Hz. Invalid steps expect the latency already standing, as 0
    // Hz does after 44100 with 22050, so reordering the steps changes their results.
    static const std::vector<RateStep> steps {
        { 0.0, 48000 },
        { nan, 48000 },
        { 1.0e12, 48000 },
        { -44100.0, 48000 },
        { 999.0, 48000 },
        { 1000.0, 500 },
        { 44100.0, 22050 },
        { 0.0, 22050 },
        { infinity, 22050 },
        { 1.0e10, oldestInLongestHistory },   // a beat of 5e9 samples
        { 10000000001.0, oldestInLongestHistory },
        { 192000.0, 96000 },
        { nan, 96000 },
    };

    return steps;
}

} // namespace HostileCases
