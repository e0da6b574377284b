// The distances of the modes at high sample rates and slow tempos: the history holds two
// beats down to about 22 BPM at every rate a host prepares, and below that every distance
// and the reported latency stop at the oldest sample it holds, never reading audio of the
// wrong age. Figures worked out by hand.

#include "EffectControls.h"
#include "support/HostedFormat.h"
#include "support/PluginUnderTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace
{

struct DistanceCase
{
    double sampleRate;
    double bpm;
    const char* mode;
    int latency;      // the one beat reported, in samples
    int heardOffset;  // where a click is heard after the host removes the latency
};

void PrintTo (const DistanceCase& c, std::ostream* out)
{
    *out << c.sampleRate << " Hz, " << c.bpm << " BPM, " << c.mode;
}

// The history holds 2^18 samples up to 48 kHz, 2^19 up to 96 kHz and 2^20 up to 192 kHz.
constexpr int oldestAt48kHz = (1 << 18) - 1;
constexpr int oldestAt96kHz = (1 << 19) - 1;
constexpr int oldestAt192kHz = (1 << 20) - 1;

const DistanceCase distanceCases[] {
    // "+1 bar" plays a beat late: 60 / BPM seconds.
    { 44100.0,  30.0, "+1 bar",  88200,  88200 },
    { 44100.0,  40.0, "+1 bar",  66150,  66150 },
    { 44100.0,  80.0, "+1 bar",  33075,  33075 },
    { 44100.0, 120.0, "+1 bar",  22050,  22050 },
    { 48000.0,  30.0, "+1 bar",  96000,  96000 },
    { 48000.0,  40.0, "+1 bar",  72000,  72000 },
    { 48000.0,  80.0, "+1 bar",  36000,  36000 },
    { 48000.0, 120.0, "+1 bar",  24000,  24000 },
    { 96000.0,  30.0, "+1 bar", 192000, 192000 },
    { 96000.0,  40.0, "+1 bar", 144000, 144000 },
    { 96000.0,  80.0, "+1 bar",  72000,  72000 },
    { 96000.0, 120.0, "+1 bar",  48000,  48000 },
    { 192000.0,  30.0, "+1 bar", 384000, 384000 },
    { 192000.0,  40.0, "+1 bar", 288000, 288000 },
    { 192000.0,  80.0, "+1 bar", 144000, 144000 },
    { 192000.0, 120.0, "+1 bar",  96000,  96000 },
    // The other modes at 192 kHz, 80 BPM in 4/4: a grid step of 36000 samples.
    { 192000.0,  80.0, "-1 bar",   144000, -144000 },
    { 192000.0,  80.0, "-2 beats", 144000,  -72000 },
    { 192000.0,  80.0, "now",      144000,       0 },
    { 192000.0,  80.0, "+1 beat",  144000,   36000 },
    { 192000.0,  80.0, "+2 beats", 144000,   72000 },
    // Below the limit. At 20 BPM a beat late would be 288000 samples ago.
    { 48000.0,  20.0, "+1 beat",  144000,   36000 },
    { 48000.0,  20.0, "+1 bar",   144000,   oldestAt48kHz - 144000 },
    { 96000.0,  20.0, "+1 bar",   288000,   oldestAt96kHz - 288000 },
    // At 10 BPM even the beat of latency is longer than the history: the latency stops at
    // its oldest sample, the early taps keep their distance from it, the late ones play on time.
    { 48000.0,  10.0, "now",      oldestAt48kHz,  0 },
    { 48000.0,  10.0, "-1 beat",  oldestAt48kHz, -72000 },
    { 48000.0,  10.0, "+1 bar",   oldestAt48kHz,  0 },
    { 48000.0,  10.0, "-1 bar",   oldestAt48kHz, -oldestAt48kHz },
    { 192000.0,  5.0, "+2 beats", oldestAt192kHz, 0 },
    { 192000.0,  5.0, "-1 beat",  oldestAt192kHz, -576000 },
};

class HostedDistance : public testing::TestWithParam<std::tuple<HostedFormat, DistanceCase>> {};

TEST_P (HostedDistance, TheClickComesOutAtTheModesDistance)
{
    const auto& format = std::get<0> (GetParam());
    const auto& c = std::get<1> (GetParam());
    constexpr int blockSize = 4096;
    constexpr float clickLevel = 0.75f;

    PluginUnderTest plugin (c.sampleRate, blockSize, format.getBundle());
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    plugin.getPlayHead().bpm = c.bpm;
    ASSERT_TRUE (plugin.prepare());

    auto& instance = plugin.getInstance();
    parameterNamed (instance, "Time offset")->setValue (EffectControls::TimeOffset::valueOf (c.mode));
    parameterNamed (instance, "Crossfade")->setValue (0.0f);

    // Two beats in, the mode has long taken over.
    const auto clickAt = (juce::int64) std::llround (2.0 * 60.0 / c.bpm * c.sampleRate);
    const auto length = clickAt + 2 * (juce::int64) c.latency + 2 * blockSize;

    juce::AudioBuffer<float> block (2, blockSize);
    std::vector<juce::int64> heard;

    for (juce::int64 start = 0; start < length; start += blockSize)
    {
        block.clear();

        if (clickAt >= start && clickAt < start + blockSize)
            for (int channel = 0; channel < 2; ++channel)
                block.setSample (channel, (int) (clickAt - start), clickLevel);

        plugin.process (block);

        for (int i = 0; i < blockSize; ++i)
            if (! juce::exactlyEqual (block.getSample (0, i), 0.0f))
            {
                EXPECT_EQ (block.getSample (0, i), clickLevel) << "at " << start + i;
                heard.push_back (start + i - c.latency - clickAt);
            }
    }

    EXPECT_TRUE (HostedPlugin::dispatchMessagesUntil ([&] { return instance.getLatencySamples() == c.latency; }))
        << "latency " << instance.getLatencySamples();
    EXPECT_EQ (heard, std::vector<juce::int64> { c.heardOffset });
}

INSTANTIATE_TEST_SUITE_P (RatesAndTempos, HostedDistance,
                          testing::Combine (testing::ValuesIn (hostedFormats()), testing::ValuesIn (distanceCases)),
                          [] (const auto& paramInfo)
                          {
                              return std::string (std::get<0> (paramInfo.param).name) + "_"
                                     + std::to_string (paramInfo.index % std::size (distanceCases));
                          });

} // namespace
