#include "EffectControls.h"
#include "support/PluginUnderTest.h"

#include <gmock/gmock.h>

#include <string>

namespace
{

using testing::EndsWith;
using testing::StartsWith;

const float plusOneBeat = EffectControls::TimeOffset::valueOf ("+1 beat");
constexpr float crossfadeQuarter = 0.25f;

constexpr const char* settingsOfTheseValues =
    R"(<?xml version="1.0" encoding="UTF-8"?> <settings offset="0.6667" xfade="0.2500" )";

/** Loads an instance, moves both parameters as host automation and lets one block carry them. */
void loadWithParametersMoved (PluginUnderTest& plugin)
{
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare());

    const auto& parameters = plugin.getInstance().getParameters();
    ASSERT_GE (parameters.size(), 2);
    parameters[0]->setValueNotifyingHost (plusOneBeat);
    parameters[1]->setValueNotifyingHost (crossfadeQuarter);

    plugin.processSilence (1);
}

/** The XML text of the state block at the start of a component state, or empty if there is none. */
std::string settingsTextOf (const juce::MemoryBlock& componentState)
{
    constexpr size_t headerSize = 8;

    if (componentState.getSize() <= headerSize)
        return {};

    const auto* bytes = static_cast<const char*> (componentState.getData());
    const auto textLength = juce::jmin ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4),
                                        componentState.getSize() - headerSize);
    return std::string (bytes + headerSize, textLength);
}

//==============================================================================
TEST (HostedState, ASavedProjectRestoresBothParametersInAnotherInstance)
{
    PluginUnderTest saved;
    loadWithParametersMoved (saved);

    juce::MemoryBlock project;
    saved.getInstance().getStateInformation (project);

    PluginUnderTest restored;
    ASSERT_TRUE (restored.isLoaded()) << restored.getLoadError();
    restored.getInstance().setStateInformation (project.getData(), (int) project.getSize());

    const auto& parameters = restored.getInstance().getParameters();
    ASSERT_GE (parameters.size(), 2);
    EXPECT_NEAR (parameters[0]->getValue(), plusOneBeat, 1.0e-4);
    EXPECT_NEAR (parameters[1]->getValue(), crossfadeQuarter, 1.0e-4);

    // The restored component, not only the controller, holds the values.
    EXPECT_THAT (settingsTextOf (restored.getComponentState()), StartsWith (settingsOfTheseValues));
}

TEST (HostedState, TheHostKeepsTheStateBlockFollowedByTheWrappersBypassRecord)
{
    PluginUnderTest plugin;
    loadWithParametersMoved (plugin);

    const auto state = plugin.getComponentState();
    ASSERT_GT (state.getSize(), 9u);

    const auto* bytes = static_cast<const char*> (state.getData());
    const auto textLength = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    const auto blockSize = textLength + 9;
    ASSERT_LE (blockSize, state.getSize());

    EXPECT_EQ (std::string (bytes, 4), "VC2!");

    const auto text = settingsTextOf (state);
    EXPECT_THAT (text, StartsWith (settingsOfTheseValues));
    EXPECT_THAT (text, EndsWith ("/>"));
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_EQ (bytes[blockSize - 1], 0);

    // JUCE's VST3 wrapper appends the bypass state it keeps for the host, marked at its end.
    EXPECT_THAT (std::string (bytes + blockSize, state.getSize() - blockSize), EndsWith ("JUCEPrivateData"));
}

} // namespace
