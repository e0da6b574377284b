// The effect works a run of samples at a time. Over long scripted sessions that a host
// could play, it must give exactly what working one sample at a time gives: every output
// bit, the sample of every switch, every reported latency, on every vector unit.

#include "EffectControls.h"
#include "PluginProcessor.h"
#include "VectorUnit.h"
#include "support/ReferenceTapEffect.h"
#include "support/SteeredPlayHead.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <sstream>
#include <tuple>

// At global scope, beside the type, where the test's printer looks for it.
static std::ostream& operator<< (std::ostream& stream, VectorUnit unit)
{
    switch (unit)
    {
        case VectorUnit::baseline:  return stream << "baseline";
        case VectorUnit::avx2:      return stream << "AVX2";
        case VectorUnit::avx512:    return stream << "AVX-512";
    }

    return stream;
}

namespace
{
/** Where a session plays: at ordinary settings, or at the edges of use, with tempos so slow
    that the distances reach past the history, blocks of many grid steps and the highest rates.
*/
enum class Range
{
    ordinary,
    edges
};

// One seeded run. The seed fixes the whole script, so a failing session can be played again from
// its printed values.
struct Session
{
    double sampleRate;
    bool isStereo;
    int seed;
    Range range = Range::ordinary;
};

// GoogleTest prints the parameter of a failing test through this, for example "48000 Hz stereo
// seed 8 at the edges".
std::ostream& operator<< (std::ostream& stream, const Session& session)
{
    return stream << session.sampleRate << " Hz " << (session.isStereo ? "stereo" : "mono") << " seed " << session.seed
                  << (session.range == Range::edges ? " at the edges" : "");
}

constexpr int numBlocks = 12000;
// 2^19 = 524288 samples. The middle block of a session is 1000 samples longer.
constexpr int framePieceSize = 1 << 19;
constexpr std::array<double, 4> sampleRates { 44100.0, 48000.0, 96000.0, 192000.0 };
constexpr std::array<double, 8> tempos { 30.0, 60.0, 97.5, 120.0, 133.33, 180.0, 240.0, 300.0 };
// At 1.0e-6 BPM a beat lasts 60 million seconds, about 2.6e12 samples at 44.1 kHz, which no 32-bit
// int can hold.
constexpr std::array<double, 8> edgeTempos { 1.0e-6, 5.0, 10.0, 15.0, 21.0, 30.0, 176.0, 300.0 };
constexpr std::array<double, 6> edgeSampleRates { 44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 768000.0 };
constexpr int longestEdgeBlock = 32768;
constexpr std::array<int, 7> numerators { 1, 2, 3, 4, 5, 7, 12 };
constexpr std::array<float, 4> crossfades { 0.0f, 0.31f, 0.9f, 1.0f };

// Inputs a host may hand over besides ordinary audio: out of the clamp's range, signed
// zero, denormal, infinite and not a number.
constexpr std::array<float, 8> oddInputs { 25.0f, -40.0f, -25.0f, -0.0f, 1.0e-40f,
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(),
                                           std::numeric_limits<float>::quiet_NaN() };

/** The product and the per-sample reference side by side, fed and steered alike. */
class TwinEffects
{
public:
    explicit TwinEffects (const Session& session)
        : numChannels (session.isStereo ? 2 : 1)
    {
        const auto channels = session.isStereo ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();

        // JUCE expects the bus layout to be set while a processor is not prepared, so this comes
        // before prepare.
        forBoth ([&] (KelvaroAudioProcessor& effect)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (channels);
            layout.outputBuses.add (channels);
            effect.setBusesLayout (layout);
            effect.setPlayHead (&playHead);
        });

        prepare (session.sampleRate);
    }

    // The reference is itself a KelvaroAudioProcessor, so one action serves both. It is called
    // twice and therefore not forwarded: moving from it in the first call could leave nothing for
    // the second.
    template <typename Action>
    void forBoth (Action&& action)
    {
        action (product);
        action (reference);
    }

    void prepare (double rate)
    {
        sampleRate = rate;
        forBoth ([rate] (KelvaroAudioProcessor& effect)
        {
            // The announced block size stays 4096, though edge sessions and the long middle block
            // hand over more than that.
            effect.setRateAndBufferSizeDetails (rate, 4096);
            effect.prepareToPlay (rate, 4096);
        });
    }

    // A pointer to member names the parameter once and finds it in both effects, so they cannot be
    // steered apart.
    void setParameter (juce::AudioParameterFloatKelvaro* KelvaroAudioProcessor::*parameter, float value)
    {
        forBoth ([&] (KelvaroAudioProcessor& effect) { (effect.*parameter)->setValueNotifyingHost (value); });
    }

    /** Processes one block in both; a description of the first difference, if any. */
    std::string process (const juce::AudioBuffer<float>& input, bool bypassed)
    {
        juce::AudioBuffer<float> productOutput (input), referenceOutput (input);
        juce::MidiBuffer midi;

        const auto run = [&] (KelvaroAudioProcessor& effect, juce::AudioBuffer<float>& buffer)
        {
            if (bypassed)
                effect.processBlockBypassed (buffer, midi);
            else
                effect.processBlock (buffer, midi);
        };

        run (product, productOutput);
        run (reference, referenceOutput);
        // Moves after both effects have run; moving between the two would show them different
        // positions.
        playHead.advance (input.getNumSamples(), sampleRate);

        for (auto channel = 0; channel < numChannels; ++channel)
        {
            const auto* got = productOutput.getReadPointer (channel);
            const auto* expected = referenceOutput.getReadPointer (channel);

            for (auto i = 0; i < input.getNumSamples(); ++i)
            {
                // Two silent effects would match as well, so the test asks at its end for some
                // output other than zero. Once true it stays true, and NaN counts too.
                heardSomething |= ! juce::exactlyEqual (got[i], 0.0f);

                // Bits are compared, not values: == would take -0.0 for 0.0 and would report a NaN
                // that both produce alike.
                if (std::memcmp (got + i, expected + i, sizeof (float)) != 0)
                {
                    std::ostringstream description;
                    description << "channel " << channel << " sample " << i << ": " << got[i] << ", expected " << expected[i];
                    return description.str();
                }
            }
        }

        if (product.getLatencySamples() != reference.getLatencySamples())
            return "latency " + std::to_string (product.getLatencySamples()) + ", expected " + std::to_string (reference.getLatencySamples());

        return {};
    }

    const int numChannels;
    double sampleRate = 0.0;
    // Declared before the effects, which are given a pointer to it, so it is destroyed after them.
    SteeredPlayHead playHead;
    bool heardSomething = false;

private:
    KelvaroAudioProcessor product;
    ReferenceTapEffect reference;
};

/** Plays a random but repeatable session: tempo, metre and sample-rate changes, loops and
    relocations, stops, recording, a missing play head or position fields, every mode,
    switches during crossfades, every crossfade time, bypass, odd inputs and block sizes
    from 1 to 4096 (at the edges up to 32768), and once a block longer than the frame
    processes in one piece.
*/
class ScriptedSession
{
public:
    ScriptedSession (TwinEffects& twinEffects, int seed, Range rangeToPlay)
        : effects (twinEffects), random (seed), range (rangeToPlay)
    {
    }

    // One roll from 0 to 999 makes at most one change before a block. 173 of the 1000 values lead
    // to a change, so about 2000 fall on 12000 blocks. A relocation draws from 0 up to 8 quarter
    // notes past the present position, so it can loop back or jump ahead. An added or reordered
    // draw alters the rest of the script for the same seed.
    void changeSomething()
    {
        auto& head = effects.playHead;
        const auto roll = random.nextInt (1000);
        const auto atTheEdges = range == Range::edges;

        if (roll < 20)        head.bpm = atTheEdges ? pick (edgeTempos) : pick (tempos);
        else if (roll < 30)   head.numerator = pick (numerators);
        else if (roll < 45)   head.ppqPosition = random.nextDouble() * (head.ppqPosition + 8.0);
        else if (roll < 55)   head.isPlaying = ! head.isPlaying;
        else if (roll < 65)   head.isRecording = ! head.isRecording;
        else if (roll < 70)   head.hasPosition = ! head.hasPosition;
        else if (roll < 75)   head.hasTempo = ! head.hasTempo;
        else if (roll < 80)   head.hasTimeSignature = ! head.hasTimeSignature;
        else if (roll < 85)   head.hasPpq = ! head.hasPpq;
        else if (roll < 90)   togglePlayHead();
        else if (roll < 140)  effects.setParameter (&KelvaroAudioProcessor::timeOffsetParameter,
                                                    random.nextBool() ? pickMode() : random.nextFloat());
        else if (roll < 160)  effects.setParameter (&KelvaroAudioProcessor::crossfadeParameter,
                                                    random.nextBool() ? pick (crossfades) : random.nextFloat());
        else if (roll < 170)  isBypassed = ! isBypassed;
        else if (roll < 173)  effects.prepare (atTheEdges ? pick (edgeSampleRates) : pick (sampleRates));
    }

    // Of 100 rolls, ordinary sessions spend 10 on a single sample, 5 on exactly 4096, 10 on up to
    // 4096 and the remaining 75 on up to 512.
    int nextBlockSize()
    {
        const auto roll = random.nextInt (100);

        if (roll < 10)   return 1;
        // Stands before the checks for 15 and 25, so at the edges rolls 10 to 29 end here, with
        // 4097 to 32768 samples.
        if (roll < 30 && range == Range::edges)  return 4097 + random.nextInt (longestEdgeBlock - 4096);
        if (roll < 15)   return 4096;
        if (roll < 25)   return 1 + random.nextInt (4096);
        return 1 + random.nextInt (512);
    }

    // On average one sample in 2000 is odd; the others start at -1 and stay below 1. The channels
    // are drawn separately, so in stereo an exchange of left and right would show.
    juce::AudioBuffer<float> makeInput (int numSamples)
    {
        juce::AudioBuffer<float> input (effects.numChannels, numSamples);

        for (auto channel = 0; channel < effects.numChannels; ++channel)
            for (auto i = 0; i < numSamples; ++i)
                input.setSample (channel, i, random.nextInt (2000) == 0 ? pick (oddInputs) : random.nextFloat() * 2.0f - 1.0f);

        return input;
    }

    bool isBypassed = false;

private:
    // Both effects get a null pointer while the play head is away. Meanwhile process goes on
    // calling advance on the shared one.
    void togglePlayHead()
    {
        hasPlayHead = ! hasPlayHead;
        auto* playHead = hasPlayHead ? &effects.playHead : nullptr;
        effects.forBoth ([playHead] (KelvaroAudioProcessor& effect) { effect.setPlayHead (playHead); });
    }

    // The values must not be empty: nextInt needs a limit above zero and gives 0 to limit - 1.
    template <typename Values>
    typename Values::value_type pick (const Values& values)
    {
        return values[(size_t) random.nextInt ((int) values.size())];
    }

    float pickMode()
    {
        return EffectControls::TimeOffset::valueOf ((size_t) random.nextInt ((int) EffectControls::TimeOffset::modes.size()));
    }

    TwinEffects& effects;
    juce::Random random;
    const Range range;
    bool hasPlayHead = true;
};

/** Runs the product's loops on one vector unit while it lives. */
class ScopedVectorUnit
{
public:
    explicit ScopedVectorUnit (VectorUnit unit)    { chooseVectorUnit (unit); }
    ~ScopedVectorUnit()                             { chooseVectorUnit (previous); }

private:
    const VectorUnit previous = activeVectorUnit();
};

// Each vector unit the loops are compiled for, on this machine where it runs them.
class RunAtATime : public testing::TestWithParam<std::tuple<Session, VectorUnit>> {};

TEST_P (RunAtATime, MatchesTheEffectWorkedOneSampleAtATime)
{
    const auto& [sessionToPlay, unit] = GetParam();

    if (! canRun (unit))
        GTEST_SKIP() << "this machine does not run " << unit;

    const ScopedVectorUnit vectorUnit (unit);
    TwinEffects effects (sessionToPlay);
    ScriptedSession session (effects, sessionToPlay.seed, sessionToPlay.range);

    for (auto block = 0; block < numBlocks; ++block)
    {
        session.changeSomething();

        const auto numSamples = block == numBlocks / 2 ? framePieceSize + 1000 : session.nextBlockSize();
        const auto difference = effects.process (session.makeInput (numSamples), session.isBypassed);
        ASSERT_EQ (difference, "") << "block " << block;
    }

    EXPECT_TRUE (effects.heardSomething);
}

INSTANTIATE_TEST_SUITE_P (Sessions, RunAtATime,
                          testing::Combine (testing::Values (Session { 44100.0, true, 1 },
                                                             Session { 48000.0, true, 2 },
                                                             Session { 96000.0, true, 3 },
                                                             Session { 192000.0, true, 4 },
                                                             Session { 44100.0, false, 5 },
                                                             Session { 48000.0, false, 6 },
                                                             Session { 192000.0, false, 7 },
                                                             Session { 48000.0, true, 8, Range::edges },
                                                             Session { 192000.0, true, 9, Range::edges },
                                                             Session { 44100.0, false, 10, Range::edges }),
                                            testing::Values (VectorUnit::baseline, VectorUnit::avx2, VectorUnit::avx512)));

} // namespace
