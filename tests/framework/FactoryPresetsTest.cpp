/*
 * Checks how a processor's preset list is filled, named and selected, and when a selection really
 * loads a preset. A subclass counts calls to the virtual setStateInformation, so each test can
 * tell a load from a selection that merely records the index. Processing one sample between steps
 * matters: a selection loads nothing while an earlier load, or construction itself, has not been
 * followed by a processed sample. The tests therefore alternate setCurrentProgram and
 * processOneSample, then read the load count, both parameters and the carried attributes.
 */
#include "support/SettingsProcessor.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    // Presets are bare attribute text without an enclosing element. Only the high one has a note
    // attribute, so its presence shows which preset was applied last.
    constexpr const char* lowSettings = R"(offset="0.1000" xfade="0.2000")";
    constexpr const char* highSettings = R"(offset="0.9000" xfade="0.8000" note="high")";

    /** Counts the loads that program changes make through the virtual table. */
    class CountingSettingsProcessor : public SettingsProcessor
    {
    public:
        void setStateInformation (const void* data, int sizeInBytes) override
        {
            // Counted before the base class runs, so the count covers calls to this method
            // whatever the base then does with the data.
            ++loads;
            SettingsProcessor::setStateInformation (data, sizeInBytes);
        }

        int loads = 0;
    };

    class FactoryPresetsTest : public testing::Test
    {
    protected:
        // Low lands at index 0 and High at 1, provided nothing has asked the processor for its
        // list before.
        void addLowAndHigh()
        {
            processor.AddPreset ("Low", lowSettings);
            processor.AddPreset ("High", highSettings);
        }

        CountingSettingsProcessor processor;
    };
}

TEST_F (FactoryPresetsTest, FreshProcessorListsOnlyDefault)
{
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (1), "");
    EXPECT_EQ (processor.getProgramName (-1), "");
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Renaming has no effect: the name stays Default and no entry is added.
    processor.changeProgramName (0, "New");

    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getNumPrograms(), 1);
}

TEST_F (FactoryPresetsTest, DefaultIsAddedOnlyWhenTheListIsAskedForWhileEmpty)
{
    addLowAndHigh();

    EXPECT_EQ (processor.getNumPrograms(), 2);
    EXPECT_EQ (processor.getProgramName (0), "Low");
    EXPECT_EQ (processor.getProgramName (1), "High");

    CountingSettingsProcessor askedFirst;
    // Even this ignored rename counts as asking for the list, so Default takes index 0 and Low
    // moves to 1.
    askedFirst.changeProgramName (0, "New");
    askedFirst.AddPreset ("Low", lowSettings);

    EXPECT_EQ (askedFirst.getNumPrograms(), 2);
    EXPECT_EQ (askedFirst.getProgramName (0), "Default");
    EXPECT_EQ (askedFirst.getProgramName (1), "Low");
}

TEST_F (FactoryPresetsTest, EachSelectionAppliesItsPresetOnce)
{
    addLowAndHigh();
    processor.processOneSample();

    processor.setCurrentProgram (1);

    EXPECT_EQ (processor.getCurrentProgram(), 1);
    EXPECT_EQ (processor.loads, 1);
    EXPECT_FLOAT_EQ (processor.offset->getValue(), 0.9f);
    EXPECT_FLOAT_EQ (processor.crossfade->getValue(), 0.8f);
    EXPECT_EQ (processor.carriedAttributes().at ("note"), "high");

    // The manual 0.3 reveals an unwanted reload, which would put 0.9 back. The sample processed
    // next rules out a pending load as the reason why nothing is loaded.
    processor.offset->setValue (0.3f);
    processor.processOneSample();
    processor.setCurrentProgram (1);

    EXPECT_EQ (processor.loads, 1);
    EXPECT_FLOAT_EQ (processor.offset->getValue(), 0.3f);

    processor.processOneSample();
    processor.setCurrentProgram (0);

    EXPECT_EQ (processor.loads, 2);
    EXPECT_FLOAT_EQ (processor.offset->getValue(), 0.1f);
    EXPECT_FLOAT_EQ (processor.crossfade->getValue(), 0.2f);
    EXPECT_EQ (processor.carriedAttributes().count ("note"), 0u) << "applying a preset replaces carried attributes";
}

TEST_F (FactoryPresetsTest, SelectionIsOnlyRecordedUntilAudioHasTakenUpTheLastLoad)
{
    addLowAndHigh();

    processor.setCurrentProgram (1);

    EXPECT_EQ (processor.getCurrentProgram(), 1);
    EXPECT_EQ (processor.loads, 0) << "nothing processed since construction";

    processor.processOneSample();
    // Index 1 is already current but was never applied, so selecting it again after a sample does
    // load it.
    processor.setCurrentProgram (1);

    EXPECT_EQ (processor.loads, 1);
    EXPECT_FLOAT_EQ (processor.offset->getValue(), 0.9f);

    // No sample has followed the last load, so the index moves to 0 while the parameters keep the
    // high values.
    processor.setCurrentProgram (0);

    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.loads, 1) << "the preset just applied is still pending";

    processor.processOneSample();
    processor.setCurrentProgram (0);

    EXPECT_EQ (processor.loads, 2);
    EXPECT_FLOAT_EQ (processor.offset->getValue(), 0.1f);
}

TEST_F (FactoryPresetsTest, PresetLeavesParametersItDoesNotNameAlone)
{
    processor.AddPreset ("Late", R"(offset="1.0000")");
    processor.AddPreset ("Other", lowSettings);
    processor.crossfade->setValue (0.6f);
    processor.processOneSample();

    // A fresh processor already reports index 0 as current, yet the first selection of it still
    // applies the preset.
    processor.setCurrentProgram (0);

    EXPECT_FLOAT_EQ (processor.offset->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (processor.crossfade->getValue(), 0.6f);
}

TEST_F (FactoryPresetsTest, SelectionsThatCannotApplyOnlyRecordTheIndex)
{
    struct Case
    {
        const char* name;
        bool addPresets;
        int index;
    };

    constexpr std::array cases {
        Case { "only Default", false, 0 },
        Case { "index past the list", true, 5 },
        Case { "negative index", true, -1 },
        Case { "settings text that is not XML", true, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CountingSettingsProcessor fresh;

        if (c.addPresets)
        {
            fresh.AddPreset ("Low", lowSettings);
            fresh.AddPreset ("High", highSettings);
            // The missing closing quote makes the text malformed; the preset is still listed, at
            // index 2.
            fresh.AddPreset ("Broken", R"(offset="0.1)");
        }

        // Without this sample every case would pass merely because nothing had been processed
        // since construction.
        fresh.processOneSample();

        fresh.setCurrentProgram (c.index);

        EXPECT_EQ (fresh.getCurrentProgram(), c.index);
        EXPECT_EQ (fresh.loads, 0);
        EXPECT_FLOAT_EQ (fresh.offset->getValue(), SettingsProcessor::defaultOffset);
        EXPECT_TRUE (fresh.carriedAttributes().empty());
        EXPECT_FALSE (fresh.takeRecalculationRequest());
    }
}
