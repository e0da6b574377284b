/*
 * Checks what a host learns of the plug-in without playing audio through it: its identity on a
 * scan, its tail and MIDI answers, its parameters and its buses. Each test runs once for every
 * hosted format. Expectations that depend on the format come from its HostedFormat entry, and
 * those shared by all formats are written out here. The fixture loads the bundle for each test but
 * leaves it unprepared, so a test that needs a prepared instance calls prepare itself.
 */
#include "support/HostedFormat.h"
#include "support/PluginUnderTest.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace
{

class HostedPluginTest : public testing::TestWithParam<HostedFormat>
{
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so the tests can use the
    // instance without checking again that it loaded.
    void SetUp() override
    {
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    }

    // Has to stay above plugin, whose initializer reads it: members are initialized in the order
    // of their declaration.
    const HostedFormat& format = GetParam();
    PluginUnderTest plugin { 48000.0, 512, format.getBundle() };
};

//==============================================================================
TEST_P (HostedPluginTest, IsFoundOnScanAsOneEffectWithTheProductIdentity)
{
    // Scans the bundle anew instead of asking the loaded instance. The size is asserted first
    // because getFirst is dereferenced below, and because a second plug-in in the bundle would be
    // an error too.
    const auto descriptions = HostedPlugin::scanBundle (format.getBundle());
    ASSERT_EQ (descriptions.size(), 1);

    const auto& description = *descriptions.getFirst();
    EXPECT_EQ (description.fileOrIdentifier, format.identifier);
    EXPECT_EQ (description.name, "Kelvaro Zanther");
    EXPECT_EQ (description.manufacturerName, "Kelvaro");
    EXPECT_EQ (description.category, format.category);
    EXPECT_EQ (description.version, format.version);
    EXPECT_EQ (description.pluginFormatName, format.name);
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, format.channelsOnScan);
    EXPECT_EQ (description.numOutputChannels, format.channelsOnScan);
}

TEST_P (HostedPluginTest, AnswersTheHostsQuestionsAsAnEffectWithoutTailOrMidi)
{
    auto& instance = plugin.getInstance();
    ASSERT_TRUE (plugin.prepare());

    EXPECT_EQ (instance.getName(), "Kelvaro Zanther");
    EXPECT_EQ (instance.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (instance.acceptsMidi());
    EXPECT_FALSE (instance.producesMidi());
}

//==============================================================================
TEST_P (HostedPluginTest, ListsTheEffectsParametersAndTheHostsBypassByTheirIds)
{
    const auto& instance = plugin.getInstance();
    // Equal counts make every index below valid and catch a parameter the format does not list.
    // The loop then compares position by position, so a change in the order of the parameters
    // fails as well.
    ASSERT_EQ (instance.getParameters().size(), (int) format.parameters.size());

    for (size_t i = 0; i < format.parameters.size(); ++i)
    {
        const auto& expected = format.parameters[i];
        SCOPED_TRACE (expected.name);

        const auto* parameter = instance.getHostedParameter ((int) i);
        EXPECT_EQ (parameter->getName (128), expected.name);
        EXPECT_EQ (parameter->getParameterID(), expected.id);
    }

    // Compares pointers: the parameter the host is given as its bypass must be the very one listed
    // under that name, not another with the same value.
    EXPECT_EQ (instance.getBypassParameter(), parameterNamed (instance, "Bypass"));
}

struct ExpectedDefault
{
    const char* name;
    // Normalized from 0 to 1, as the host sees it: the middle one of seven modes has index 3 of 0
    // to 6, hence 3 / 6 = 0.5.
    float value;
};

// "now" is the middle one of seven modes; "Crossfade" starts at about 1 ms.
constexpr std::array<ExpectedDefault, 3> expectedDefaults { {
    { "Time offset", 0.5f },
    { "Crossfade", 0.31f },
    { "Bypass", 0.0f },
} };

TEST_P (HostedPluginTest, ShowsEachParameterAtItsDefault)
{
    const auto& instance = plugin.getInstance();

    for (const auto& expected : expectedDefaults)
    {
        SCOPED_TRACE (expected.name);
        const auto* parameter = parameterNamed (instance, expected.name);
        ASSERT_NE (parameter, nullptr);
        // The tolerance leaves room for float rounding on the way through the host, yet is far
        // smaller than the step of 1 / 6 between two modes.
        EXPECT_NEAR (parameter->getValue(), expected.value, 1.0e-6);
    }

    // The texts are checked over the format's own list, since the wording a host shows for a
    // default is kept per format, unlike the values above.
    for (const auto& expected : format.parameters)
        EXPECT_EQ (parameterNamed (instance, expected.name)->getCurrentValueAsText(), expected.textAtDefault) << expected.name;
}

//==============================================================================
struct ExpectedBus
{
    bool isInput;
    const char* name;
};

TEST_P (HostedPluginTest, OffersOneStereoBusEachWayThatTheHostActivates)
{
    auto& instance = plugin.getInstance();
    constexpr std::array<ExpectedBus, 2> expectedBuses { { { true, "Input" }, { false, "Output" } } };

    for (const auto& expected : expectedBuses)
    {
        SCOPED_TRACE (expected.name);
        // Asserted before bus 0 is fetched and dereferenced; it also rules out a further bus, such
        // as a sidechain.
        ASSERT_EQ (instance.getBusCount (expected.isInput), 1);

        const auto* bus = instance.getBus (expected.isInput, 0);
        EXPECT_EQ (bus->getName(), expected.name);
        EXPECT_EQ (bus->getDefaultLayout(), juce::AudioChannelSet::stereo());
        // Stereo is the layout on offer, but the bus starts disabled, and it is up to the host to
        // switch it on.
        EXPECT_FALSE (bus->isEnabledByDefault());
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPluginTest, testing::ValuesIn (hostedFormats()),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

} // namespace
