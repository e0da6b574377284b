/*
 * Checks what the processor tells a host about its programs and the channel layouts it accepts.
 * The first test changes both parameters and then uses the program calls, which must leave them
 * alone; the second runs a table of bus layouts past the support query.
 */
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

TEST (HostProperties, OffersOneUnnamedProgramThatLoadsNothing)
{
    KelvaroAudioProcessor processor;
    auto& timeOffset = *processor.getParameters()[0];
    auto& crossfade = *processor.getParameters()[1];
    // 1 and 0 differ from the defaults 0.5 and 0.31, so a program load that restored the defaults
    // would show.
    timeOffset.setValueNotifyingHost (1.0f);
    crossfade.setValueNotifyingHost (0.0f);

    processor.changeProgramName (0, "Renamed");
    processor.setCurrentProgram (0);

    // One rather than none, since some hosts cope badly with a plugin that reports no programs.
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getProgramName (1), "");
    EXPECT_EQ (timeOffset.getValue(), 1.0f);
    EXPECT_EQ (crossfade.getValue(), 0.0f);
}

struct LayoutCase
{
    const char* name;
    // One entry per bus. An empty array means no bus at all, while a disabled set is a bus without
    // channels; both must be refused.
    juce::Array<juce::AudioChannelSet> inputs;
    juce::Array<juce::AudioChannelSet> outputs;
    bool accepted;
};

TEST (HostProperties, AcceptsOnlyMonoToMonoAndStereoToStereo)
{
    using Set = juce::AudioChannelSet;

    const std::array<LayoutCase, 9> layoutCases { {
        { "mono to mono", { Set::mono() }, { Set::mono() }, true },
        { "stereo to stereo", { Set::stereo() }, { Set::stereo() }, true },
        { "mono to stereo", { Set::mono() }, { Set::stereo() }, false },
        { "stereo to mono", { Set::stereo() }, { Set::mono() }, false },
        { "5.1 to 5.1", { Set::create5point1() }, { Set::create5point1() }, false },
        { "stereo to 5.1", { Set::stereo() }, { Set::create5point1() }, false },
        { "no input bus to stereo", {}, { Set::stereo() }, false },
        { "stereo to no output bus", { Set::stereo() }, {}, false },
        { "disabled to disabled", { Set::disabled() }, { Set::disabled() }, false },
    } };

    const KelvaroAudioProcessor processor;

    for (const auto& layoutCase : layoutCases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = layoutCase.inputs;
        layout.outputBuses = layoutCase.outputs;

        EXPECT_EQ (processor.isBusesLayoutSupported (layout), layoutCase.accepted) << layoutCase.name;
    }
}

} // namespace
