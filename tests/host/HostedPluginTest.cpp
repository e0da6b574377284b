#include "support/PluginUnderTest.h"

#include <gmock/gmock.h>

#include <array>
#include <ostream>

namespace
{

class HostedPluginTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    }

    PluginUnderTest plugin;
};

//==============================================================================
TEST (HostedPluginScan, FindsOneEffectWithTheProductIdentity)
{
    const auto descriptions = HostedPlugin::scanBundle (PluginUnderTest::getBundle());
    ASSERT_EQ (descriptions.size(), 1);

    const auto& description = *descriptions.getFirst();
    EXPECT_EQ (description.name, "Kelvaro Zanther");
    EXPECT_EQ (description.manufacturerName, "Kelvaro");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
}

TEST_F (HostedPluginTest, AnswersTheHostsQuestionsAsAnEffectWithoutTailOrMidi)
{
    auto& instance = plugin.getInstance();
    ASSERT_TRUE (plugin.prepare());

    EXPECT_EQ (instance.getName(), "Kelvaro Zanther");
    EXPECT_EQ (instance.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (instance.acceptsMidi());
    EXPECT_FALSE (instance.producesMidi());
}

//==============================================================================
struct ExpectedParameter
{
    const char* name;
    juce::uint32 vst3Id; // what a project stores to find the parameter again
    const char* textAtDefault;
};

// The effect's IDs reach the host as JUCE's hashes of "offset" and "xfade"; the wrapper's bypass is 'byps'.
constexpr std::array<ExpectedParameter, 3> expectedParameters { {
    { "Time offset", 1127703699u, "now" },
    { "Crossfade", 113957620u, "1 ms" },
    { "Bypass", 0x62797073u, "Off" },
} };

TEST_F (HostedPluginTest, ShowsTheEffectsParametersThenTheWrappersBypass)
{
    auto& instance = plugin.getInstance();
    ASSERT_EQ (instance.getParameters().size(), (int) expectedParameters.size());

    for (size_t i = 0; i < expectedParameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.name);

        const auto* parameter = instance.getHostedParameter ((int) i);
        EXPECT_EQ (parameter->getName (128), expected.name);
        EXPECT_EQ (parameter->getParameterID(), juce::String (expected.vst3Id));
    }

    EXPECT_EQ (instance.getBypassParameter(), instance.getParameters().getLast());
}

TEST_F (HostedPluginTest, DisplaysEachParameterAtItsDefault)
{
    const auto& parameters = plugin.getInstance().getParameters();
    ASSERT_EQ (parameters.size(), (int) expectedParameters.size());

    for (size_t i = 0; i < expectedParameters.size(); ++i)
        EXPECT_EQ (parameters[(int) i]->getCurrentValueAsText(), expectedParameters[i].textAtDefault)
            << expectedParameters[i].name;
}

//==============================================================================
struct ExpectedBus
{
    bool isInput;
    const char* name;
};

TEST_F (HostedPluginTest, OffersOneStereoBusEachWayThatTheHostActivates)
{
    auto& instance = plugin.getInstance();
    constexpr std::array<ExpectedBus, 2> expectedBuses { { { true, "Input" }, { false, "Output" } } };

    for (const auto& expected : expectedBuses)
    {
        SCOPED_TRACE (expected.name);
        ASSERT_EQ (instance.getBusCount (expected.isInput), 1);

        const auto* bus = instance.getBus (expected.isInput, 0);
        EXPECT_EQ (bus->getName(), expected.name);
        EXPECT_EQ (bus->getDefaultLayout(), juce::AudioChannelSet::stereo());
        EXPECT_FALSE (bus->isEnabledByDefault());
    }
}

struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool accepted;
};

TEST_F (HostedPluginTest, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;

    const std::array<LayoutCase, 6> layoutCases { {
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "5.1 to 5.1", Set::create5point1(), Set::create5point1(), false },
        { "stereo to 5.1", Set::stereo(), Set::create5point1(), false },
    } };

    for (const auto& layoutCase : layoutCases)
        EXPECT_EQ (plugin.getInstance().checkBusesLayoutSupported (HostedPlugin::makeLayout (layoutCase.input, layoutCase.output)),
                   layoutCase.accepted)
            << layoutCase.name;
}

//==============================================================================
bool latencyBecomes (const juce::AudioPluginInstance& instance, int expected)
{
    return HostedPlugin::dispatchMessagesUntil ([&] { return instance.getLatencySamples() == expected; });
}

struct BeatLatencyCase
{
    double sampleRate;
    double bpm;
    int numerator;
    int latency;
};

void PrintTo (const BeatLatencyCase& beat, std::ostream* out)
{
    *out << beat.sampleRate << " Hz, " << beat.bpm << " bpm, " << beat.numerator << " beats a bar";
}

class HostedLatencyTest : public testing::TestWithParam<BeatLatencyCase> {};

TEST_P (HostedLatencyTest, ReportsOneBeatOnceTheTransportRuns)
{
    const auto& beat = GetParam();
    PluginUnderTest plugin (beat.sampleRate);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

    plugin.getPlayHead().bpm = beat.bpm;
    plugin.getPlayHead().numerator = beat.numerator;
    ASSERT_TRUE (plugin.prepare());
    plugin.processSilence (1);

    EXPECT_TRUE (latencyBecomes (plugin.getInstance(), beat.latency))
        << "latency is " << plugin.getInstance().getLatencySamples();
}

INSTANTIATE_TEST_SUITE_P (BeatsAtHostRates,
                          HostedLatencyTest,
                          testing::Values (BeatLatencyCase { 48000.0, 120.0, 4, 24000 },
                                           BeatLatencyCase { 44100.0, 90.0, 3, 29400 },
                                           BeatLatencyCase { 96000.0, 60.0, 7, 96000 }));

/** Counts the latency changes that the plug-in announces to its host. */
class LatencyChangeCounter final : public juce::AudioProcessorListener
{
public:
    explicit LatencyChangeCounter (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    ~LatencyChangeCounter() override { processor.removeListener (this); }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        changes += details.latencyChanged ? 1 : 0;
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    int changes = 0;

private:
    juce::AudioProcessor& processor;
};

// Hosts take the latency when they activate a plug-in: one beat there means that a
// session at a steady tempo never sees it change once playback has begun.
TEST (HostedActivation, ReportsOneBeatBeforeTheFirstBlockAndKeepsItAtASteadyTempo)
{
    struct Case { double sampleRate; int latency; };

    for (const auto c : { Case { 44100.0, 22050 }, Case { 48000.0, 24000 }, Case { 96000.0, 48000 } })
    {
        SCOPED_TRACE (c.sampleRate);
        PluginUnderTest plugin (c.sampleRate);
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
        ASSERT_TRUE (plugin.prepare());

        auto& instance = plugin.getInstance();
        EXPECT_EQ (instance.getLatencySamples(), c.latency);

        const LatencyChangeCounter counter (instance);
        plugin.processSilence (8);
        HostedPlugin::dispatchMessagesUntil ([] { return false; }, 200);

        EXPECT_EQ (counter.changes, 0);
        EXPECT_EQ (instance.getLatencySamples(), c.latency);
    }
}

TEST (HostedActivation, ReactivationReportsABeatAtTheNewRateAndTheLastTempo)
{
    PluginUnderTest plugin (48000.0);
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    auto& instance = plugin.getInstance();

    plugin.getPlayHead().bpm = 90.0;
    ASSERT_TRUE (plugin.prepare());
    plugin.processSilence (1);
    ASSERT_TRUE (latencyBecomes (instance, 32000));

    instance.releaseResources();
    ASSERT_TRUE (plugin.prepareAt (96000.0, 512));
    EXPECT_EQ (instance.getLatencySamples(), 64000);
}

TEST_F (HostedPluginTest, ReportsNoLatencyWhileTheHostRecords)
{
    auto& instance = plugin.getInstance();
    auto& transport = plugin.getPlayHead();
    ASSERT_TRUE (plugin.prepare());

    constexpr int oneBeatAt48kHz120Bpm = 24000;
    constexpr std::array<std::pair<bool, int>, 3> recordingThenLatency { {
        { false, oneBeatAt48kHz120Bpm },
        { true, 0 },
        { false, oneBeatAt48kHz120Bpm },
    } };

    for (const auto& [recording, latency] : recordingThenLatency)
    {
        transport.isRecording = recording;
        plugin.processSilence (1);
        EXPECT_TRUE (latencyBecomes (instance, latency))
            << (recording ? "recording" : "playing") << ": latency is " << instance.getLatencySamples();
    }
}

} // namespace
