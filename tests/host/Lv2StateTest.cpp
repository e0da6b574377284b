// The document is the same in both formats, so a project can carry it from one to the other.

#include "EffectControls.h"
#include "support/DocumentInHostState.h"
#include "support/PluginUnderTest.h"

#include <gmock/gmock.h>

namespace
{
const float plusOneBeat = EffectControls::TimeOffset::valueOf ("+1 beat");
constexpr float crossfadeQuarter = 0.25f;

juce::File lv2Bundle() { return juce::File (KELVARO_LV2_BUNDLE_PATH); }

void prepare (PluginUnderTest& plugin)
{
    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare());
}

/** Prepares the instance, moves both parameters as host automation and lets one block
    carry them to the plug-in.
*/
void prepareWithBothParametersMoved (PluginUnderTest& plugin)
{
    // Without this stop, a bundle that failed to load would be used below with no instance behind
    // it.
    ASSERT_NO_FATAL_FAILURE (prepare (plugin));
    parameterNamed (plugin.getInstance(), "Time offset")->setValueNotifyingHost (plusOneBeat);
    parameterNamed (plugin.getInstance(), "Crossfade")->setValueNotifyingHost (crossfadeQuarter);
    plugin.processSilence (1);
}

/** The parameter values that a document holds, as its settings attributes. */
std::pair<juce::String, juce::String> valuesIn (const juce::MemoryBlock& document)
{
    if (const auto settings = juce::AudioProcessor::getXmlFromBinary (document.getData(), (int) document.getSize()))
        return { settings->getStringAttribute ("offset"), settings->getStringAttribute ("xfade") };

    // Bytes that JUCE can't read as a document give two empty strings, so a comparison with
    // movedValues fails instead of reading through null.
    return {};
}

// Compared as text, so the four decimals have to match exactly: "0.25" would not equal "0.2500".
const std::pair<juce::String, juce::String> movedValues { "0.6667", "0.2500" };

void restore (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    instance.setStateInformation (state.getData(), (int) state.getSize());
}

juce::MemoryBlock savedLv2Document (const PluginUnderTest& plugin)
{
    juce::MemoryBlock lv2State;
    plugin.getInstance().getStateInformation (lv2State);
    return documentInLv2State (lv2State);
}

//==============================================================================
TEST (Lv2State, ADocumentSavedByTheVst3LoadsInTheLv2)
{
    // The VST3 takes the default arguments, the same 48 kHz and 512 samples, so rate and block
    // size don't differ.
    PluginUnderTest vst3, lv2 (48000.0, 512, lv2Bundle());
    ASSERT_NO_FATAL_FAILURE (prepareWithBothParametersMoved (vst3));
    ASSERT_NO_FATAL_FAILURE (prepare (lv2));

    const auto document = documentInVst3ComponentState (vst3.getComponentState());
    // Checked before the transfer, so that a failure at the end points to loading and not to
    // saving.
    ASSERT_EQ (valuesIn (document), movedValues);

    juce::MemoryBlock lv2State;
    // The LV2's own state is the base that the VST3's document is put into; the other direction
    // needs no such base.
    lv2.getInstance().getStateInformation (lv2State);
    restore (lv2.getInstance(), lv2StateWithDocument (lv2State, document));

    EXPECT_EQ (valuesIn (savedLv2Document (lv2)), movedValues);
}

TEST (Lv2State, ADocumentSavedByTheLv2LoadsInTheVst3)
{
    PluginUnderTest lv2 (48000.0, 512, lv2Bundle()), vst3;
    ASSERT_NO_FATAL_FAILURE (prepareWithBothParametersMoved (lv2));
    ASSERT_NO_FATAL_FAILURE (prepare (vst3));

    restore (vst3.getInstance(), vst3StateWithDocument (savedLv2Document (lv2)));

    EXPECT_NEAR (parameterNamed (vst3.getInstance(), "Time offset")->getValue(), plusOneBeat, 1.0e-4);
    EXPECT_NEAR (parameterNamed (vst3.getInstance(), "Crossfade")->getValue(), crossfadeQuarter, 1.0e-4);
    // The host's parameter values alone would not show that the plug-in took the document, so its
    // component state is read as well.
    EXPECT_EQ (valuesIn (documentInVst3ComponentState (vst3.getComponentState())), movedValues);
}

} // namespace
