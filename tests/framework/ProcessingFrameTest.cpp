/*
 * Drives a RecordingEffect through the calls a host makes and checks what its hooks received, what
 * came back in the buffer, and the latency and rate it reports. Most tests call prepare(), may
 * choose an oversampling factor, and then send blocks with process() or processSilence(). The
 * effect logs buffer lengths, sample pairs and the 1-based sample before which PreCalculate ran,
 * and its respond function lets a test replace the per-sample result. Lengths and sample counts
 * seen by the hooks are at the oversampled rate, so 256 host samples at 2x appear as 512.
 */
#include "support/AllocationCounter.h"
#include "support/RecordingEffect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
using StereoSample = RecordingEffect::StereoSample;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::NanSensitiveFloatEq;

// fillWithSine() derives its phase from this rate too, so a test that prepared another rate would
// get a different frequency than it asked for.
constexpr double hostRate = 48000.0;
constexpr int hostBlockSize = 256;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

struct FactorLatency
{
    int factor;
    int latency;
};

// Whole host samples of delay the oversampler adds at each supported factor, cut toward
// zero (59.5 at 4x, 64.25 at 8x, 66.125 at 16x).
constexpr std::array<FactorLatency, 5> oversamplerLatencies { { { 1, 0 }, { 2, 49 }, { 4, 59 }, { 8, 64 }, { 16, 66 } } };

// An unknown factor records a failure and returns -1, which no latency in the table equals, so the
// caller's comparison fails as well.
int latencyAt (int factor)
{
    for (const auto& entry : oversamplerLatencies)
        if (entry.factor == factor)
            return entry.latency;

    ADD_FAILURE() << "no latency known for factor " << factor;
    return -1;
}

// Returns void because ASSERT_TRUE can be used only in such functions. A failed assertion leaves
// this helper but not the test that called it.
void prepare (RecordingEffect& effect, int numInputs, int numOutputs, int blockSize = hostBlockSize)
{
    ASSERT_TRUE (effect.setChannelCounts (numInputs, numOutputs));
    // prepareToPlay() does not by itself store the rate and block size in the JUCE base class, so
    // both calls are made, in the order a host makes them.
    effect.setRateAndBufferSizeDetails (hostRate, blockSize);
    effect.prepareToPlay (hostRate, blockSize);
}

void process (RecordingEffect& effect, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    effect.processBlock (buffer, midi);
}

// Splits the silence into blocks and shortens the last one: 2500 samples in blocks of 1000 go out
// as 1000, 1000 and 500.
void processSilence (RecordingEffect& effect, int numSamples, int blockSize)
{
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (auto done = 0; done < numSamples; done += blockSize)
    {
        // The final true avoids reallocating, so a shorter last block reuses the memory allocated
        // above.
        buffer.setSize (2, juce::jmin (blockSize, numSamples - done), false, false, true);
        // Needed on every round, since the effect writes its output into this same buffer.
        buffer.clear();
        process (effect, buffer);
    }
}

/** A stereo block whose channels carry the given values, one sample per entry. */
juce::AudioBuffer<float> makeBlock (const std::vector<float>& left, const std::vector<float>& right)
{
    // An empty right channel makes the block mono. Otherwise right must be at least as long as
    // left, because left's length drives the loop.
    juce::AudioBuffer<float> buffer (right.empty() ? 1 : 2, (int) left.size());

    for (size_t i = 0; i < left.size(); ++i)
    {
        buffer.setSample (0, (int) i, left[i]);

        if (! right.empty())
            buffer.setSample (1, (int) i, right[i]);
    }

    return buffer;
}

// Takes the absolute position of the first sample so that consecutive blocks join without a phase
// jump: block 1 of 256 samples starts at 256, not at 0. The channels all get the same signal.
void fillWithSine (juce::AudioBuffer<float>& buffer, int64_t firstSample, float amplitude, double frequency)
{
    for (auto i = 0; i < buffer.getNumSamples(); ++i)
    {
        // Computed in double, because at large sample positions a float phase would lose the
        // precision the sine needs.
        const auto phase = juce::MathConstants<double>::twoPi * frequency * (double) (firstSample + i) / hostRate;

        for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample (channel, i, amplitude * (float) std::sin (phase));
    }
}

// Gives one entry per ProcessPerBuffer call in call order, so a block that was cut into pieces
// shows up as several entries.
std::vector<int> bufferCallLengths (const RecordingEffect& effect)
{
    std::vector<int> lengths;

    for (const auto& call : effect.bufferCalls)
        lengths.push_back (call.numSamples);

    return lengths;
}

/** Index of the first sample where two buffers differ, or -1 when they match exactly. */
int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // The size of a sets the bounds, so b must be at least as large. The comparison has no
    // tolerance, and a NaN counts as a difference because it is not equal to itself.
    for (auto i = 0; i < a.getNumSamples(); ++i)
        for (auto channel = 0; channel < a.getNumChannels(); ++channel)
            if (! juce::exactlyEqual (a.getSample (channel, i), b.getSample (channel, i)))
                return i;

    return -1;
}

//==============================================================================
struct ClampCase
{
    // The input pair and the pair the hook should see. The output expected in the buffer is ten
    // times the latter.
    float left, right;
    float expectedLeft, expectedRight;
};

class ProcessingFrameClamp : public testing::TestWithParam<ClampCase> {};

TEST_P (ProcessingFrameClamp, HookGetsTheClampedPairAndItsUnclampedResultIsWrittenBack)
{
    const auto& param = GetParam();
    RecordingEffect effect;
    prepare (effect, 2, 2);
    // Multiplying by ten pushes results past the limits: an input of 25 reaches the hook as 20 and
    // must leave as 200, which shows that the output is not clamped again.
    effect.respond = [] (StereoSample input) { return StereoSample { input.left * 10.0f, input.right * 10.0f }; };

    auto buffer = makeBlock ({ param.left }, { param.right });
    process (effect, buffer);

    ASSERT_EQ (effect.inputs.size(), 1u);
    // Treats two NaNs as equal, which the last row of the table needs; an ordinary comparison
    // would fail there.
    EXPECT_THAT (effect.inputs[0].left, NanSensitiveFloatEq (param.expectedLeft));
    EXPECT_THAT (effect.inputs[0].right, NanSensitiveFloatEq (param.expectedRight));
    EXPECT_THAT (buffer.getSample (0, 0), NanSensitiveFloatEq (param.expectedLeft * 10.0f));
    EXPECT_THAT (buffer.getSample (1, 0), NanSensitiveFloatEq (param.expectedRight * 10.0f));
}

// The channels have different lower limits: left is held to -30 to 20, right to -20 to 20. So -25
// passes on the left but becomes -20 on the right. Infinities land on the limits, values exactly
// on a limit stay, and NaN goes through unchanged.
INSTANTIATE_TEST_SUITE_P (Table, ProcessingFrameClamp, testing::Values (
    ClampCase { -25.0f, -25.0f, -25.0f, -20.0f },
    ClampCase { 25.0f, 25.0f, 20.0f, 20.0f },
    ClampCase { -40.0f, -40.0f, -30.0f, -20.0f },
    ClampCase { -30.0f, -20.0f, -30.0f, -20.0f },
    ClampCase { 20.0f, 20.0f, 20.0f, 20.0f },
    ClampCase { 0.25f, -0.5f, 0.25f, -0.5f },
    ClampCase { infinity, -infinity, 20.0f, -20.0f },
    ClampCase { nan, nan, nan, nan }));

//==============================================================================
TEST (ProcessingFrame, HandsDenormalsToTheHookAsTheyCame)
{
    // They lie within the limits, and holding a value there must not flush it.
    constexpr float denormal = 1.0e-40f;
    // The smallest normal float is about 1.18e-38, so this value is denormal. The checks below
    // compare exactly, since a tolerance would accept zero in its place.
    RecordingEffect effect;
    prepare (effect, 2, 2);

    auto buffer = makeBlock ({ denormal }, { -denormal });
    process (effect, buffer);

    ASSERT_EQ (effect.inputs.size(), 1u);
    EXPECT_EQ (effect.inputs[0].left, denormal);
    EXPECT_EQ (effect.inputs[0].right, -denormal);
}

TEST (ProcessingFrame, MonoHandsTheSampleTwiceAndKeepsOnlyTheLeftResult)
{
    RecordingEffect effect;
    prepare (effect, 1, 1);
    // Different factors per side show which result is kept: -25 gives -50 on the left, and the -75
    // from the right is dropped.
    effect.respond = [] (StereoSample input) { return StereoSample { input.left * 2.0f, input.right * 3.0f }; };

    auto buffer = makeBlock ({ -25.0f, -40.0f, 3.0f }, {});
    process (effect, buffer);

    ASSERT_EQ (effect.inputs.size(), 3u);
    EXPECT_EQ (effect.inputs[0].left, -25.0f);
    // The right side gets the left channel's clamped value. Had the right limit been applied, this
    // would be -20.
    EXPECT_EQ (effect.inputs[0].right, -25.0f);
    EXPECT_EQ (effect.inputs[1].left, -30.0f);
    EXPECT_EQ (effect.inputs[1].right, -30.0f);
    EXPECT_THAT (std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + 3),
                 ElementsAre (-50.0f, -60.0f, 6.0f));
}

TEST (ProcessingFrame, OutputWithoutInputIsClearedBeforeTheBlockAndThenOverwritten)
{
    RecordingEffect effect;
    prepare (effect, 1, 2);
    effect.respond = [] (StereoSample input) { return StereoSample { input.left, input.right + 3.0f }; };

    // The 7s stand for whatever a host left in an output that has no input. If they survived, the
    // hook would return 10 instead of 3.
    auto buffer = makeBlock ({ 0.5f, 0.5f }, { 7.0f, 7.0f });
    process (effect, buffer);

    ASSERT_EQ (effect.bufferCalls.size(), 1u);
    // The buffer as ProcessPerBuffer saw it, before the per-sample results were written over it.
    const auto& seen = effect.bufferCalls[0].contents;
    EXPECT_EQ (seen.getSample (0, 0), 0.5f);
    EXPECT_EQ (seen.getSample (1, 0), 0.0f);
    EXPECT_EQ (seen.getSample (1, 1), 0.0f);

    ASSERT_EQ (effect.inputs.size(), 2u);
    EXPECT_EQ (effect.inputs[0].right, 0.0f);
    EXPECT_EQ (buffer.getSample (1, 0), 3.0f);
    EXPECT_EQ (buffer.getSample (1, 1), 3.0f);
}

TEST (ProcessingFrame, BlockWithoutChannelsOnlyReachesProcessPerBuffer)
{
    // The buses start disabled, so a host may send blocks with no channels at all.
    RecordingEffect effect;
    // There is no prepare() here, as the test is about the state before a channel layout is set.
    juce::AudioBuffer<float> buffer (0, 64);

    process (effect, buffer);

    EXPECT_THAT (bufferCallLengths (effect), ElementsAre (64));
    EXPECT_EQ (effect.numSamplesProcessed, 0);
    EXPECT_EQ (effect.numPreCalculates, 0);
}

class ProcessingFrameEmptyBlock : public testing::TestWithParam<int> {};

TEST_P (ProcessingFrameEmptyBlock, ReachesProcessPerBufferWithZeroAndNoOtherHook)
{
    RecordingEffect effect;
    prepare (effect, 2, 2);
    // Set before the empty block, so at factor 2 that block is also the first one after a change
    // of factor.
    effect.setOversamplingFactor (GetParam());

    juce::AudioBuffer<float> empty (2, 0);
    process (effect, empty);

    EXPECT_THAT (bufferCallLengths (effect), ElementsAre (0));
    EXPECT_EQ (effect.numSamplesProcessed, 0);
    EXPECT_EQ (effect.numPreCalculates, 0);

    // The pending recalculation still runs before the first real sample.
    processSilence (effect, 1, 1);
    // Had the empty block used up the pending request, nothing would be recorded here. At factor 2
    // the one host sample becomes two processed samples, and the recalculation still runs just
    // once.
    EXPECT_THAT (effect.preCalculateSamples, ElementsAre (1));
}

INSTANTIATE_TEST_SUITE_P (Factors, ProcessingFrameEmptyBlock, testing::Values (1, 2));

//==============================================================================
TEST (ProcessingFrame, PreCalculateRunsFirstThenEvery262143Samples)
{
    RecordingEffect effect;
    prepare (effect, 2, 2);

    // The period counts across blocks: 1 + 262143 = 262144 falls inside a block of 1000, and the
    // next run is at 524287. The one after that would be at 786430, past the end.
    processSilence (effect, 600000, 1000);

    EXPECT_THAT (effect.preCalculateSamples, ElementsAre (1, 262144, 524287));
}

TEST (ProcessingFrame, RequestRunsPreCalculateBeforeTheNextSampleAndRestartsThePeriod)
{
    RecordingEffect effect;
    prepare (effect, 2, 2);
    // The hook's count already includes the sample in hand, so the request is made while sample
    // 300000 is processed and is served before 300001.
    effect.respond = [&effect] (StereoSample input)
    {
        if (effect.numSamplesProcessed == 300000)
            effect.RequestPreCalculate();

        return input;
    };

    processSilence (effect, 1000, 1000);
    // Made between blocks, after 1000 samples, so it is served before sample 1001. From there the
    // period leads to 1001 + 262143 = 263144.
    effect.RequestPreCalculate();
    processSilence (effect, 599000, 1000);

    // Between blocks, in the middle of one (from the hook at sample 300000), and the
    // unrequested runs 262143 samples after each.
    EXPECT_THAT (effect.preCalculateSamples, ElementsAre (1, 1001, 263144, 300001, 562144));
}

/** An effect that takes whole runs, noting each run's length, and asks for a recalculation
    from inside the run that it is told to.
*/
class RunRecordingEffect : public RecordingEffect
{
public:
    // Sends the run through ProcessPerSample so that the inherited counters keep working. Only the
    // left result is stored, which is enough for the silent input used here, and the return value
    // reports the full length as done.
    int ProcessRun (float* left, float* right, int numSamples) override
    {
        // Recorded before the comparison below, which makes the size the 1-based number of the
        // current run.
        runLengths.push_back (numSamples);

        if (runLengths.size() == requestInRun)
            RequestPreCalculate();

        for (int i = 0; i < numSamples; ++i)
            left[i] = ProcessPerSample ({ left[i], right[i] }).left;

        return numSamples;
    }

    std::vector<int> runLengths;
    // Counted from 1. The size is at least 1 when compared, so 0 means that no request is made.
    size_t requestInRun = 0;
};

TEST (ProcessingFrame, RunsEndOnlyWherePreCalculateFallsDue)
{
    RunRecordingEffect effect;
    prepare (effect, 2, 2);
    effect.requestInRun = 5;

    // The third block is split by the due recalculation: 262143 - 200000 = 62143 samples before it
    // and 300000 - 262143 = 37857 after it. At factor 1 these blocks stay whole although they far
    // exceed the prepared size.
    processSilence (effect, 600000, 100000);

    // PreCalculate runs before samples 1 and 262144; a request made inside the fifth run (the
    // fourth block) is served before the next run, at sample 400001, and restarts the period.
    EXPECT_THAT (effect.runLengths, ElementsAre (100000, 100000, 62143, 37857, 100000, 100000, 100000));
    EXPECT_THAT (effect.preCalculateSamples, ElementsAre (1, 262144, 400001));
}

TEST (ProcessingFrame, PrepareToPlayRequestsARecalculation)
{
    RecordingEffect effect;
    prepare (effect, 2, 2);
    processSilence (effect, 10, 10);

    // Without the request this makes, the next run would come at sample 262144 instead of at 11.
    effect.prepareToPlay (hostRate, hostBlockSize);
    processSilence (effect, 10, 10);

    EXPECT_THAT (effect.preCalculateSamples, ElementsAre (1, 11));
}

//==============================================================================
TEST (ProcessingFrame, ProcessingRateKeepsTheLastRateInsideTheWindow)
{
    // The rows depend on one another, so reordering them changes what is expected. Both ends of
    // the window, 1000 and 10000000000, are accepted, while zero, negative rates, NaN and infinity
    // leave the previous rate in place.
    struct RateCase
    {
        double hostRate;
        float expected;
    };

    // Applied in order: a rejected rate keeps whatever was accepted before it.
    constexpr std::array<RateCase, 12> cases { {
        { 0.0, 96000.0f },
        { std::numeric_limits<double>::quiet_NaN(), 96000.0f },
        { 999.0, 96000.0f },
        { 1000.0, 1000.0f },
        { 999.0, 1000.0f },
        { -48000.0, 1000.0f },
        { 44100.0, 44100.0f },
        { 10000000000.0, 10000000000.0f },
        { 10000000001.0, 10000000000.0f },
        { std::numeric_limits<double>::infinity(), 10000000000.0f },
        { 192000.0, 192000.0f },
        { 0.0, 192000.0f },
    } };

    RecordingEffect effect;
    EXPECT_EQ (effect.GetProcessingRate(), 96000.0f) << "before any host rate";

    for (const auto& rateCase : cases)
    {
        // Only the rate is announced, with no prepareToPlay(), so the processing rate has to
        // follow from this call alone.
        effect.setRateAndBufferSizeDetails (rateCase.hostRate, hostBlockSize);
        EXPECT_EQ (effect.GetProcessingRate(), rateCase.expected) << "host rate " << rateCase.hostRate;
    }
}

//==============================================================================
class ProcessingFrameFactorOne : public testing::TestWithParam<int> {};

TEST_P (ProcessingFrameFactorOne, ProcessesTheHostBlockDirectlyWithoutLatency)
{
    const auto numSamples = GetParam();
    RecordingEffect effect;
    prepare (effect, 2, 2);

    juce::AudioBuffer<float> buffer (2, numSamples);
    fillWithSine (buffer, 0, 0.5f, 1000.0);
    // Copies the samples before processing, since process() overwrites buffer in place.
    const juce::AudioBuffer<float> input (buffer);
    process (effect, buffer);

    EXPECT_THAT (bufferCallLengths (effect), ElementsAre (numSamples));
    EXPECT_EQ (effect.numSamplesProcessed, numSamples);
    EXPECT_EQ (effect.getLatencySamples(), 0);
    EXPECT_EQ (effect.GetProcessingRate(), (float) hostRate);
    EXPECT_EQ (firstDifference (buffer, input), -1);
}

// 480 and 4096 exceed the prepared 256 samples and must still arrive as a single call.
INSTANTIATE_TEST_SUITE_P (BlockLengths, ProcessingFrameFactorOne, testing::Values (1, 64, 480, 4096));

//==============================================================================
class ProcessingFrameOversampling : public testing::TestWithParam<int> {};

TEST_P (ProcessingFrameOversampling, TakesEffectAtTheNextBlockWithTheOversamplersLatency)
{
    const auto factor = GetParam();
    RecordingEffect effect;
    prepare (effect, 2, 2);
    processSilence (effect, hostBlockSize, hostBlockSize);

    // The rate and the latency change at different moments. At 4x the reported rate is 192000 at
    // once, but the latency stays 0 until the next block, when it becomes 59.
    effect.setOversamplingFactor (factor);
    EXPECT_EQ (effect.getLatencySamples(), 0) << "nothing is rebuilt before the next block";
    EXPECT_EQ (effect.GetProcessingRate(), (float) hostRate * (float) factor);

    processSilence (effect, hostBlockSize, hostBlockSize);

    EXPECT_THAT (bufferCallLengths (effect), ElementsAre (hostBlockSize, hostBlockSize * factor));
    EXPECT_EQ (effect.numSamplesProcessed, hostBlockSize + hostBlockSize * factor);
    EXPECT_EQ (effect.getLatencySamples(), latencyAt (factor));

    // Going back to 1 must also remove the latency again, or a host would keep compensating for a
    // delay that is gone.
    effect.setOversamplingFactor (1);
    processSilence (effect, hostBlockSize, hostBlockSize);

    EXPECT_EQ (bufferCallLengths (effect).back(), hostBlockSize);
    EXPECT_EQ (effect.getLatencySamples(), 0);
}

TEST_P (ProcessingFrameOversampling, SinePassesAtItsAmplitude)
{
    constexpr float amplitude = 0.5f;
    constexpr int numBlocks = 100;
    RecordingEffect effect;
    prepare (effect, 2, 2);
    // This test reads only the output buffer, so it needs none of the effect's recorded lists.
    effect.keepsDetails = false;
    effect.setOversamplingFactor (GetParam());

    juce::AudioBuffer<float> buffer (2, hostBlockSize);
    float peak = 0.0f;

    for (auto block = 0; block < numBlocks; ++block)
    {
        // The cast comes before the multiplication, so the sample position is computed in 64 bits.
        fillWithSine (buffer, (int64_t) block * hostBlockSize, amplitude, 1000.0);
        process (effect, buffer);

        // The filters settle within the first half.
        if (block >= numBlocks / 2)
            peak = juce::jmax (peak, buffer.getMagnitude (0, hostBlockSize));
    }

    // At 1000 Hz a cycle has 48 samples, 7.5 degrees apart, so some sample lies within 3.75
    // degrees of a crest and reads at least 0.4989. The tolerance therefore covers the sampling
    // grid as well as the filters' ripple.
    EXPECT_NEAR (peak, amplitude, 0.005f);
}

INSTANTIATE_TEST_SUITE_P (Factors, ProcessingFrameOversampling, testing::Values (2, 4, 8, 16));

struct FactorCase
{
    int requested;
    int used;
};

class ProcessingFrameUnsupportedFactor : public testing::TestWithParam<FactorCase> {};

// Checks the reported rate, the processed count and the latency, so a factor that was rounded in
// one place but not in another would be caught. A request for 6 is used as 4: 64 host samples give
// 256 processed ones.
TEST_P (ProcessingFrameUnsupportedFactor, RoundsDownToAPowerOfTwoFromOneTo16)
{
    constexpr int numSamples = 64;
    const auto& param = GetParam();
    RecordingEffect effect;
    prepare (effect, 2, 2);
    effect.keepsDetails = false;
    effect.setOversamplingFactor (param.requested);

    EXPECT_EQ (effect.GetProcessingRate(), (float) hostRate * (float) param.used);

    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    process (effect, buffer);

    EXPECT_EQ (effect.numSamplesProcessed, numSamples * param.used);
    EXPECT_EQ (effect.getLatencySamples(), latencyAt (param.used));
}

// The two int extremes would expose a conversion that overflows while it searches for the power of
// two.
INSTANTIATE_TEST_SUITE_P (Table, ProcessingFrameUnsupportedFactor, testing::Values (
    FactorCase { INT_MIN, 1 },
    FactorCase { -4, 1 },
    FactorCase { 0, 1 },
    FactorCase { 3, 2 },
    FactorCase { 6, 4 },
    FactorCase { 12, 8 },
    FactorCase { 17, 16 },
    FactorCase { INT_MAX, 16 }));

TEST (ProcessingFrame, WiderBufferThanTheOversamplerWasBuiltForIsProcessedInFull)
{
    constexpr int numSamples = 256;
    RecordingEffect effect;
    prepare (effect, 1, 1);
    effect.setOversamplingFactor (2);

    juce::AudioBuffer<float> mono (1, numSamples);
    mono.clear();
    process (effect, mono);

    // The channel count changes without another prepareToPlay(), so the oversampler built for one
    // channel by the mono block meets a stereo buffer.
    ASSERT_TRUE (effect.setChannelCounts (2, 2));
    juce::AudioBuffer<float> stereo (2, numSamples);
    juce::FloatVectorOperations::fill (stereo.getWritePointer (0), 0.5f, numSamples);
    juce::FloatVectorOperations::fill (stereo.getWritePointer (1), -0.5f, numSamples);
    process (effect, stereo);

    EXPECT_EQ (effect.numSamplesProcessed, 4 * numSamples);
    // A constant signal needs no phase alignment: 256 samples are well past the 49 samples of
    // delay at 2x, so the last input should have settled near 0.5.
    EXPECT_NEAR (effect.inputs.back().left, 0.5f, 0.01f);
    EXPECT_NEAR (effect.inputs.back().right, -0.5f, 0.01f);
    EXPECT_NEAR (stereo.getSample (1, numSamples - 1), -0.5f, 0.01f);
}

//==============================================================================
struct OversizedCase
{
    // The block lengths and pieces are in host samples, and the pieces must add up to blockLength.
    int factor;
    int preparedBlockSize;
    int blockLength;
    std::vector<int> pieces;
};

class ProcessingFrameOversizedBlock : public testing::TestWithParam<OversizedCase> {};

// One effect gets the long block, its twin gets the expected pieces as separate blocks. Equal
// lengths and bit-identical output show that cutting a block leaves no trace.
TEST_P (ProcessingFrameOversizedBlock, RunsInPiecesExactlyAsIfSentSeparately)
{
    const auto& param = GetParam();
    RecordingEffect whole, separate;

    for (auto* effect : { &whole, &separate })
    {
        prepare (*effect, 2, 2, param.preparedBlockSize);
        effect->setOversamplingFactor (param.factor);

        // Marks every sample with its ProcessPerBuffer call, so piece boundaries show in the output.
        effect->respond = [effect] (StereoSample input)
        {
            // Adds 0.25 during the first call, 0.5 during the second and so on. Cutting in another
            // place would shift a step and make the outputs differ.
            return StereoSample { input.left + 0.25f * (float) effect->numBufferCalls, input.right };
        };
    }

    juce::AudioBuffer<float> block (2, param.blockLength);
    fillWithSine (block, 0, 0.5f, 1000.0);
    // Copied before the first effect runs, because that one overwrites block in place.
    juce::AudioBuffer<float> expected (block);

    process (whole, block);

    auto start = 0;

    for (const auto length : param.pieces)
    {
        // Refers to the samples of expected without copying them, so the results of the pieces
        // gather in that buffer.
        juce::AudioBuffer<float> piece (expected.getArrayOfWritePointers(), 2, start, length);
        process (separate, piece);
        start += length;
    }

    // Guards the table itself: pieces that do not cover the block would leave a tail unprocessed.
    ASSERT_EQ (start, param.blockLength);

    std::vector<int> expectedCounts;

    for (const auto length : param.pieces)
        expectedCounts.push_back (length * param.factor);

    EXPECT_THAT (bufferCallLengths (whole), ElementsAreArray (expectedCounts));
    EXPECT_THAT (bufferCallLengths (separate), ElementsAreArray (expectedCounts));
    EXPECT_EQ (firstDifference (block, expected), -1);
}

// In the last row the limit is 524288 / 16 = 32768 host samples, which leaves 40000 - 32768 =
// 7232. In the first row the prepared size of 512 plays no part, as the factor is 1.
INSTANTIATE_TEST_SUITE_P (Table, ProcessingFrameOversizedBlock, testing::Values (
    // Beyond 2^19 samples at the processing rate.
    OversizedCase { 1, 512, 2 * 524288 + 1000, { 524288, 524288, 1000 } },
    // Beyond the block size the oversampler was prepared for.
    OversizedCase { 2, 64, 200, { 64, 64, 64, 8 } },
    // A prepared size beyond 2^19 / 16 is held to it.
    OversizedCase { 16, 100000, 40000, { 32768, 7232 } }));

TEST (ProcessingFrame, PreparingAgainResizesAnExistingOversampler)
{
    RecordingEffect effect;
    prepare (effect, 2, 2, 64);
    effect.setOversamplingFactor (2);
    processSilence (effect, 64, 64);

    // The oversampler from the first block was built for 64 samples. If it kept that size, the
    // next block would arrive as eight calls of 128 instead of one of 1024.
    effect.prepareToPlay (hostRate, 512);
    processSilence (effect, 512, 512);

    EXPECT_THAT (bufferCallLengths (effect), ElementsAre (128, 1024));
}

//==============================================================================
TEST (ProcessingFrame, FlushesDenormalsToZeroForTheBlockOnly)
{
   #if ! (JUCE_USE_SSE_INTRINSICS || JUCE_USE_ARM_NEON || (JUCE_64BIT && JUCE_ARM))
    GTEST_SKIP() << "no flush-to-zero control on this processor";
   #endif

    const auto tinyProduct = []
    {
        // Volatile keeps the compiler from working out the product in advance, when the
        // processor's mode would have no effect. The exact result, about 1.0e-40, is a denormal
        // float.
        volatile float tiny = 1.0e-20f;
        return tiny * tiny;
    };

    RecordingEffect effect;
    prepare (effect, 2, 2);
    // Neither outcome of the product is -1, so the check also fails if the hook never ran.
    float productInsideTheBlock = -1.0f;
    effect.respond = [&] (StereoSample input)
    {
        productInsideTheBlock = tinyProduct();
        return input;
    };

    processSilence (effect, 1, 1);

    EXPECT_EQ (productInsideTheBlock, 0.0f);
    // The mode belongs to the thread, which in a real program is the host's, so it must be
    // restored when the block ends.
    EXPECT_NE (tinyProduct(), 0.0f);
}

//==============================================================================
// Keeps the compiler from eliding an allocation that is never used.
void* volatile escapedPointer = nullptr;

// Proves that the counter works at all. The steady-state test expects a count of zero, which a
// counter that saw nothing would also report.
TEST (ProcessingFrameAllocations, CounterSeesHeapAllocationsOnThisThread)
{
    const ScopedAllocationCounter counter;

    const std::vector<float> allocated (16);
    escapedPointer = (void*) allocated.data();
    EXPECT_EQ (counter.count(), 1) << "operator new";

   #if defined (__GLIBC__)
    // HeapBlock allocates with malloc instead of operator new. The count is cumulative, so this
    // one adds to the vector's.
    juce::HeapBlock<float> mallocated (16);
    escapedPointer = mallocated.get();
    EXPECT_EQ (counter.count(), 2) << "malloc";
   #endif
}

class ProcessingFrameSteadyState : public testing::TestWithParam<int> {};

TEST_P (ProcessingFrameSteadyState, AllocatesNothingAfterTheFirstBlock)
{
    constexpr int numBlocks = 200;
    const auto factor = GetParam();
    RecordingEffect effect;
    prepare (effect, 2, 2);
    // Must be off here: lists that grow with the processed samples would allocate and spoil the
    // count.
    effect.keepsDetails = false;
    effect.setOversamplingFactor (factor);

    juce::AudioBuffer<float> buffer (2, hostBlockSize);
    fillWithSine (buffer, 0, 0.5f, 1000.0);

    {
        // The extra scope ends this count before the steady-state one begins. For factor 1 nothing
        // is claimed about the first block.
        const ScopedAllocationCounter firstBlock;
        process (effect, buffer);

        if (factor > 1)
        {
            EXPECT_GT (firstBlock.count(), 0) << "the rebuild allocates";
        }
    }

    const ScopedAllocationCounter steadyState;

    for (auto block = 1; block <= numBlocks; ++block)
    {
        // Makes 20 requests over the 200 blocks, so the recalculation path is held to the same
        // rule.
        if (block % 10 == 0)
            effect.RequestPreCalculate();

        fillWithSine (buffer, (int64_t) block * hostBlockSize, 0.5f, 1000.0);
        process (effect, buffer);
    }

    EXPECT_EQ (steadyState.count(), 0);
    // The extra block is the first one: 201 * 256 = 51456 samples at factor 1, twice that at 2. It
    // shows that the blocks were really processed while nothing was allocated.
    EXPECT_EQ (effect.numSamplesProcessed, (int64_t) (numBlocks + 1) * hostBlockSize * factor);
}

INSTANTIATE_TEST_SUITE_P (Factors, ProcessingFrameSteadyState, testing::Values (1, 2));

} // namespace
