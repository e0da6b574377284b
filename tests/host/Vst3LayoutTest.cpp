// JUCE's VST3 host asks the plug-in which layouts it takes; its LV2 host offers only the
// channels of the bundle's fixed ports.

#include "support/PluginUnderTest.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool accepted;
};

TEST (Vst3Layouts, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;

    const PluginUnderTest plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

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

} // namespace
