// A host hands the effect one position per block, so a new mode takes over at the first
// block that starts past a grid step, however long the blocks are: longer than a grid step,
// several grid steps long, or just short of one. The blocks are worked out by hand.

#include "EffectControls.h"
#include "support/HostedFormat.h"
#include "support/PluginUnderTest.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace
{

struct SwitchCase
{
    const char* id;
    double sampleRate;
    double bpm;
    int numerator;
    int denominator;
    int blockSize;
    int numBlocks;
    std::vector<int> switchBlocks;
};


// A grid step is a beat over the numerator. At the shortest crossfade a switch comes
// 0.00010001 s × beats per second grid steps early, about a sample. Grid step k then falls
// at sample (k - lead) × grid step, and the switch lands on the first block starting there
// or later; one block past several grid steps switches once.
const SwitchCase switchCases[] {
    // 6000-sample steps, lead 1.2 samples: 5998.8 / 512 = 11.7, 11998.8 / 512 = 23.4, ...
    { "At120BpmIn4_4Blocks512", 48000.0, 120.0, 4, 4, 512, 48, { 12, 24, 36, 47 } },
    // 4090.9-sample steps: every block of 4096 passes one.
    { "At176BpmIn4_4BlocksJustLongerThanAStep", 48000.0, 176.0, 4, 4, 4096, 9, { 1, 2, 3, 4, 5, 6, 7, 8 } },
    // 1500-sample steps: every block of 4096 passes two or three.
    { "At120BpmIn16_16BlocksOfSeveralSteps", 48000.0, 120.0, 16, 16, 4096, 9, { 1, 2, 3, 4, 5, 6, 7, 8 } },
    // 4571.4-sample steps in blocks of 16384.
    { "At180BpmIn7_8At96kHzBlocksOf3_6Steps", 96000.0, 180.0, 7, 8, 16384, 9, { 1, 2, 3, 4, 5, 6, 7, 8 } },
    // 1500-sample steps, lead 0.3 samples: 1499.7, 2999.7, 4499.7, ... over blocks of 1000.
    { "At120BpmIn16_16BlocksOfTwoThirdsOfAStep", 48000.0, 120.0, 16, 16, 1000, 10, { 2, 3, 5, 6, 8, 9 } },
    // 2205-sample steps, lead 0.37 samples: step 14 at 30869.6 falls past block 15's start
    // at 30720, so block 15 passes none.
    { "At100BpmIn12_8At44k1BlocksJustShorterThanAStep", 44100.0, 100.0, 12, 8, 2048, 17,
      { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16 } },
};

class HostedGridSteps : public testing::TestWithParam<std::tuple<HostedFormat, SwitchCase>> {};

TEST_P (HostedGridSteps, ANewModeTakesOverOnTheFirstBlockPastEachGridStep)
{
    const auto& format = std::get<0> (GetParam());
    const auto& c = std::get<1> (GetParam());
    PluginUnderTest plugin (c.sampleRate, c.blockSize, format.getBundle());
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

    auto& transport = plugin.getPlayHead();
    transport.bpm = c.bpm;
    transport.numerator = c.numerator;
    transport.denominator = c.denominator;
    ASSERT_TRUE (plugin.prepare());

    auto& instance = plugin.getInstance();
    auto* timeOffset = parameterNamed (instance, "Time offset");
    parameterNamed (instance, "Crossfade")->setValue (0.0f);

    // The input counts its samples, so each output sample tells how late the tap playing it
    // is; the shortest crossfade has settled long before a block ends.
    constexpr float countStep = 1.0f / (1 << 24);
    juce::AudioBuffer<float> block (2, c.blockSize);
    juce::int64 start = 0;

    const auto delayAt = [&] (int i) -> std::optional<juce::int64>
    {
        const auto output = block.getSample (0, i);

        if (juce::exactlyEqual (output, 0.0f))
            return {};

        return start + i + 1 - (juce::int64) (output / countStep);
    };

    /** Plays the next block of the count; whether another tap plays at its end than at its start. */
    const auto playSwitches = [&]
    {
        for (int i = 0; i < c.blockSize; ++i)
            for (int channel = 0; channel < 2; ++channel)
                block.setSample (channel, i, (float) (start + i + 1) * countStep);

        plugin.process (block);
        const auto switches = delayAt (0) != delayAt (c.blockSize - 1);
        start += c.blockSize;
        return switches;
    };

    // Two beats with the transport stopped fill the history, so that every tap has input.
    transport.isPlaying = false;

    for (juce::int64 preRoll = 0; preRoll < (juce::int64) (2.0 * 60.0 / c.bpm * c.sampleRate); preRoll += c.blockSize)
        ASSERT_FALSE (playSwitches());

    transport.isPlaying = true;

    // Every switch brings the other of two modes, so that each one shows.
    const float now = EffectControls::TimeOffset::valueOf ("now"), oneGridStepLate = EffectControls::TimeOffset::valueOf ("+1 beat");
    auto requested = now;
    timeOffset->setValue (requested);
    std::vector<int> switchBlocks;

    for (int b = 0; b < c.numBlocks; ++b)
    {
        if (playSwitches())
        {
            switchBlocks.push_back (b);
            requested = juce::exactlyEqual (requested, now) ? oneGridStepLate : now;
            timeOffset->setValue (requested);
        }
    }

    EXPECT_THAT (switchBlocks, testing::ElementsAreArray (c.switchBlocks));
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, HostedGridSteps,
                          testing::Combine (testing::ValuesIn (hostedFormats()), testing::ValuesIn (switchCases)),
                          [] (const auto& paramInfo)
                          {
                              return std::string (std::get<0> (paramInfo.param).name) + "_" + std::get<1> (paramInfo.param).id;
                          });

} // namespace
