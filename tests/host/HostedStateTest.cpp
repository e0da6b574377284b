/*
 * Checks what the plug-in saves in every hosted format and whether another instance can take it
 * over. Before each test, one instance has both parameters moved and a block processed, while the
 * second is only prepared. One test reads the bytes of the saved document; the other hands the
 * first instance's whole host state to the second and compares the document that then comes out.
 */
#include "EffectControls.h"
#include "support/DocumentInHostState.h"
#include "support/HostedFormat.h"
#include "support/PluginUnderTest.h"

#include <gmock/gmock.h>

#include <string>

namespace
{

using testing::EndsWith;
using testing::StartsWith;

const float plusOneBeat = EffectControls::TimeOffset::valueOf ("+1 beat");
constexpr float crossfadeQuarter = 0.25f;

// Stops after xfade, so a document may carry further attributes behind these two.
constexpr const char* settingsOfTheseValues =
    R"(<?xml version="1.0" encoding="UTF-8"?> <settings offset="0.6667" xfade="0.2500" )";

class HostedState : public testing::TestWithParam<HostedFormat>
{
protected:
    void SetUp() override
    {
        for (auto* plugin : { &saved, &restored })
        {
            ASSERT_TRUE (plugin->isLoaded()) << plugin->getLoadError();
            ASSERT_TRUE (plugin->prepare());
        }

        // As host automation, carried to the plug-in by a block.
        parameterNamed (saved.getInstance(), "Time offset")->setValueNotifyingHost (plusOneBeat);
        parameterNamed (saved.getInstance(), "Crossfade")->setValueNotifyingHost (crossfadeQuarter);
        saved.processSilence (1);
    }

    // Has to stand before the two instances, whose initialisers read it: members are initialised
    // in order of declaration.
    const HostedFormat& format = GetParam();
    PluginUnderTest saved { 48000.0, 512, format.getBundle() };
    PluginUnderTest restored { 48000.0, 512, format.getBundle() };
};

TEST_P (HostedState, TheSavedDocumentIsOneLineOfSettingsEndedByAZero)
{
    const auto document = format.savedDocument (saved);
    ASSERT_GT (document.getSize(), 9u);

    const auto* bytes = static_cast<const char*> (document.getData());
    EXPECT_EQ (std::string (bytes, 4), "VC2!");

    const auto text = settingsTextOf (document);
    EXPECT_THAT (text, StartsWith (settingsOfTheseValues));
    EXPECT_THAT (text, EndsWith ("/>"));
    EXPECT_EQ (text.find ('\n'), std::string::npos);

    // Eight bytes of header, four of them the mark checked above, then the text and its zero: 100
    // characters of text make 109 bytes.
    ASSERT_EQ (document.getSize(), 8 + text.size() + 1);
    EXPECT_EQ (bytes[document.getSize() - 1], 0);
}

TEST_P (HostedState, ASavedProjectRestoresBothParametersInAnotherInstance)
{
    juce::MemoryBlock project;
    saved.getInstance().getStateInformation (project);
    restored.getInstance().setStateInformation (project.getData(), (int) project.getSize());

    if (format.showsRestoredParameters)
    {
        // Four decimals in the document put a value at most 0.00005 off, inside this tolerance.
        EXPECT_NEAR (parameterNamed (restored.getInstance(), "Time offset")->getValue(), plusOneBeat, 1.0e-4);
        EXPECT_NEAR (parameterNamed (restored.getInstance(), "Crossfade")->getValue(), crossfadeQuarter, 1.0e-4);
    }

    // The restored plug-in, not only the host's side of it, holds the values.
    EXPECT_THAT (settingsTextOf (format.savedDocument (restored)), StartsWith (settingsOfTheseValues));
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedState, testing::ValuesIn (hostedFormats()),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

} // namespace
