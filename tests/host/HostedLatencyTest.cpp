/*
 * Checks the latency that a host reads from the plug-in in each hosted format: one beat at the
 * current tempo, and zero during recording where the format can tell the plug-in about it. The
 * tests set the play head, process one silent block so that the plug-in gets to see the transport,
 * and only then compare the latency in samples.
 */
#include "support/HostedFormat.h"
#include "support/PluginUnderTest.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>

namespace
{

struct BeatLatencyCase
{
    // Ends up in the generated test name, where GoogleTest takes only letters, digits and
    // underscores, and has to be unique among the cases.
    const char* name;
    double sampleRate;
    double bpm;
    int numerator;
    int latency;
};

// A beat lasts sampleRate × 60 / bpm samples: 48000 × 60 / 120 = 24000, 44100 × 60 / 90 = 29400
// and 96000 × 60 / 60 = 96000. The numerator varies as well but does not enter the expected
// latency.
constexpr std::array<BeatLatencyCase, 3> beatLatencyCases { {
    { "At48kHz120BpmIn4", 48000.0, 120.0, 4, 24000 },
    { "At44k1Hz90BpmIn3", 44100.0, 90.0, 3, 29400 },
    { "At96kHz60BpmIn7", 96000.0, 60.0, 7, 96000 },
} };

class HostedLatencyTest : public testing::TestWithParam<std::tuple<HostedFormat, BeatLatencyCase>> {};

TEST_P (HostedLatencyTest, ReportsOneBeatOnceTheTransportRuns)
{
    const auto& format = std::get<0> (GetParam());
    const auto& beat = std::get<1> (GetParam());
    PluginUnderTest plugin (beat.sampleRate, 512, format.getBundle());
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

    plugin.getPlayHead().bpm = beat.bpm;
    plugin.getPlayHead().numerator = beat.numerator;
    ASSERT_TRUE (plugin.prepare());
    plugin.processSilence (1);

    EXPECT_TRUE (latencyReachesTheHost (format, plugin.getInstance(), beat.latency))
        << "latency is " << plugin.getInstance().getLatencySamples();
}

INSTANTIATE_TEST_SUITE_P (BeatsAtHostRates, HostedLatencyTest,
                          testing::Combine (testing::ValuesIn (hostedFormats()), testing::ValuesIn (beatLatencyCases)),
                          [] (const auto& paramInfo)
                          {
                              return std::string (std::get<0> (paramInfo.param).name) + "_" + std::get<1> (paramInfo.param).name;
                          });

//==============================================================================
class HostedRecordingLatencyTest : public testing::TestWithParam<HostedFormat> {};

TEST_P (HostedRecordingLatencyTest, ReportsNoLatencyWhileTheHostRecordsWhereItCanSaySo)
{
    const auto& format = GetParam();
    PluginUnderTest plugin (48000.0, 512, format.getBundle());
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare());

    auto& instance = plugin.getInstance();
    auto& transport = plugin.getPlayHead();

    constexpr int oneBeatAt48kHz120Bpm = 24000;
    // A format that cannot say when the host records is still tested: there the latency has to
    // stay at 48000 × 60 / 120 = 24000 samples throughout.
    const auto latencyWhileRecording = format.tellsWhenItRecords ? 0 : oneBeatAt48kHz120Bpm;

    // The order matters, as one instance goes through all three steps: the last one shows that the
    // beat comes back when recording ends and that the zero does not stick.
    const std::array<std::pair<bool, int>, 3> recordingThenLatency { {
        { false, oneBeatAt48kHz120Bpm },
        { true, latencyWhileRecording },
        { false, oneBeatAt48kHz120Bpm },
    } };

    for (const auto& [recording, latency] : recordingThenLatency)
    {
        transport.isRecording = recording;
        plugin.processSilence (1);
        EXPECT_TRUE (latencyReachesTheHost (format, instance, latency))
            << (recording ? "recording" : "playing") << ": latency is " << instance.getLatencySamples();
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedRecordingLatencyTest, testing::ValuesIn (hostedFormats()),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

} // namespace
