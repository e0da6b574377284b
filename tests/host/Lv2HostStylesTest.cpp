#include "EffectControls.h"
#include "support/HostStyles.h"
#include "support/PluginUnderTest.h"
#include "support/HostileRuns.h"
#include "support/TestSignal.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

namespace
{
constexpr int numModes = 7;
constexpr int64_t clickEvery = 7919;
constexpr int64_t modeChangeEvery = 40000;
constexpr int64_t numClicks = TestSong::length / clickEvery;

// The longest tap delay at 90 BPM: two beats. Clicks later than that before the end come out
// after it.
constexpr int64_t longestDelay = 64000;

// One beat at 90 BPM and 48 kHz, where the song ends.
constexpr float latencyAtTheEnd = 32000.0f;

// One beat at 120 BPM and 48 kHz, where the song starts, and the whole blocks that cover it.
constexpr int64_t latencyAtTheStart = 24000;
constexpr int64_t latencyPreroll = (latencyAtTheStart + TestSong::blockSize - 1) / TestSong::blockSize * TestSong::blockSize;

/** The first output sample that a host of the style plays: before the song's first frame
    where it runs the plug-in for its latency first.
*/
int64_t firstSampleOf (const HostStyle& style)
{
    return style.prerollsLatency ? -latencyPreroll : 0;
}

/** The first click at or after a sample, also before the song. */
int64_t firstClickFrom (int64_t sample)
{
    return sample >= 0 ? (sample + clickEvery - 1) / clickEvery * clickEvery : -(-sample / clickEvery * clickEvery);
}

/** Hosts one build of the plug-in, sets its mode and hands it the song's transport. */
class SongPlayer
{
public:
    virtual ~SongPlayer() = default;

    virtual void selectMode (int mode) = 0;

    /** Processes the block that starts at the output sample in place. */
    virtual void process (juce::AudioBuffer<float>& block, int64_t sample) = 0;
};

class Vst3SongPlayer final : public SongPlayer
{
public:
    Vst3SongPlayer()
    {
        EXPECT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
        EXPECT_TRUE (plugin.prepare());
    }

    void selectMode (int mode) override
    {
        plugin.selectMode ((size_t) mode);
    }

    // A VST3 host tells the position at every block's start from its tempo map, also before
    // the song's start, where Ardour counts the quarter notes up to it.
    void process (juce::AudioBuffer<float>& block, int64_t sample) override
    {
        const auto start = TestSong::at (TestSong::frameAt (sample));
        auto& transport = plugin.getPlayHead();
        transport.ppqPosition = start.quarters;
        transport.bpm = start.bpm;
        transport.numerator = start.numerator;
        transport.denominator = start.denominator;
        plugin.process (block);
    }

private:
    PluginUnderTest plugin { TestSong::sampleRate, TestSong::blockSize };
};

class Lv2SongPlayer final : public SongPlayer
{
public:
    explicit Lv2SongPlayer (const HostStyle& style) : transport (style)
    {
        EXPECT_TRUE (host.isLoaded()) << host.getLoadError();
    }

    void selectMode (int mode) override
    {
        host.sendParameter (KELVARO_LV2_URI ":offset", EffectControls::TimeOffset::valueOf ((size_t) mode));
    }

    void process (juce::AudioBuffer<float>& block, int64_t sample) override
    {
        transport.queueBlock (host, sample, block.getNumSamples());
        host.process (block);
    }

    float getLatency() const { return host.getLatency(); }

private:
    LilvHost host { juce::File (KELVARO_LV2_BUNDLE_PATH), KELVARO_LV2_URI, TestSong::sampleRate, TestSong::blockSize };
    HostTransport transport;
};

/** Plays the song from an output sample on, with a click every clickEvery samples, moving
    "Time offset" on to the next mode every modeChangeEvery samples from the song's start;
    lists every output sample that is not silent.
*/
std::vector<HostileRuns::Heard> playSong (SongPlayer& player, int firstMode, int64_t firstSample)
{
    juce::AudioBuffer<float> block (2, TestSong::blockSize);
    std::vector<HostileRuns::Heard> heard;
    player.selectMode (firstMode);

    for (int64_t start = firstSample; start < TestSong::length; start += TestSong::blockSize)
    {
        if (start > 0 && start % modeChangeEvery < TestSong::blockSize)
            player.selectMode ((int) (firstMode + start / modeChangeEvery) % numModes);

        block.clear();

        for (auto click = firstClickFrom (start); click < start + TestSong::blockSize; click += clickEvery)
        {
            block.setSample (0, (int) (click - start), HostileRuns::clickLeft);
            block.setSample (1, (int) (click - start), HostileRuns::clickRight);
        }

        player.process (block, start);

        for (int i = 0; i < TestSong::blockSize; ++i)
            if (! TestSignal::same (block.getSample (0, i), 0.0f) || ! TestSignal::same (block.getSample (1, i), 0.0f))
                heard.push_back ({ start + i, block.getSample (0, i), block.getSample (1, i) });
    }

    return heard;
}

const std::vector<HostileRuns::Heard>& vst3Clicks (int firstMode, int64_t firstSample)
{
    static std::map<std::pair<int, int64_t>, std::vector<HostileRuns::Heard>> played;
    const auto key = std::make_pair (firstMode, firstSample);

    if (played.count (key) == 0)
    {
        Vst3SongPlayer player;
        played[key] = playSong (player, firstMode, firstSample);
    }

    return played[key];
}

//==============================================================================
using StyleCase = std::tuple<const HostStyle*, int>;

class Lv2HostStyleTest : public testing::TestWithParam<StyleCase> {};

// Across a change of tempo and metre (into 7/8, whose bar numbers no longer count the song's
// quarter notes), a locate back before it and a new mode every 40000 samples; for Ardour's
// export, from its run for the latency before the start on.
TEST_P (Lv2HostStyleTest, ClicksComeOutWhereTheVst3BuildPutsThem)
{
    const auto& [style, firstMode] = GetParam();
    const auto firstSample = firstSampleOf (*style);
    const auto& expected = vst3Clicks (firstMode, firstSample);

    // Only the clicks before the first grid step, and those delayed past the end, go unheard.
    ASSERT_GE ((int64_t) expected.size(), numClicks - 1 - longestDelay / clickEvery);

    Lv2SongPlayer player (*style);
    EXPECT_EQ (playSong (player, firstMode, firstSample), expected);
    EXPECT_EQ (player.getLatency(), latencyAtTheEnd);
}

INSTANTIATE_TEST_SUITE_P (Hosts, Lv2HostStyleTest,
                          testing::Combine (testing::Values (&ardourStyle, &ardourExportStyle, &jalvStyle, &carlaStyle, &qtractorStyle),
                                            testing::Range (0, numModes)),
                          [] (const auto& paramInfo)
                          {
                              return std::string (std::get<0> (paramInfo.param)->name)
                                     + "_fromMode" + std::to_string (std::get<1> (paramInfo.param));
                          });

} // namespace
