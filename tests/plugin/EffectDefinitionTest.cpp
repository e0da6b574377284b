/*
 * Pins down the parameters the effect offers: their order, ids, ranges, defaults and the text
 * shown for their values. A table with one row per parameter drives the first test; the other two
 * check the mode names and the duration texts through the processor's own parameter members.
 * Values passed in are normalised from 0 to 1, while minimum and maximum are in the parameter's
 * unit.
 */
#include "EffectControls.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
using juce::ValueTranslation;

// Seven names lie on six equal steps, so index k belongs to the value k / 6: "now" is index 3, at
// 0.5.
const std::vector<std::string> modeNames { "-1 bar", "-2 beats", "-1 beat", "now", "+1 beat", "+2 beats", "+1 bar" };

struct ParameterCase
{
    const char* id;
    const char* name;
    float defaultValue;
    ValueTranslation translation;
    float minimum;
    float maximum;
    const char* unit;
    // 0 for a parameter without named modes.
    int modeCount;
    const char* defaultText;
};

const std::array<ParameterCase, 2> parameterCases {{
    { "offset", "Time offset", 0.5f, ValueTranslation::Modes, 0.0f, 1.0f, "", 7, "now" },
    { "xfade", "Crossfade", 0.31f, ValueTranslation::LogDuration, 0.00010001f, 0.20001f, "s", 0, "1 ms" },
}};

TEST (EffectDefinition, OffersTimeOffsetThenCrossfade)
{
    KelvaroAudioProcessor processor;
    const auto& parameters = processor.getParameters();

    ASSERT_EQ (parameters.size(), (int) parameterCases.size());
    EXPECT_EQ (parameters[0], processor.timeOffsetParameter);
    EXPECT_EQ (parameters[1], processor.crossfadeParameter);

    for (size_t i = 0; i < parameterCases.size(); ++i)
    {
        const auto& c = parameterCases[i];
        SCOPED_TRACE (c.id);

        const auto* hostView = parameters[(int) i];
        // The cast reaches the effect's own fields; the values are read through the host's base
        // class view.
        const auto* parameter = dynamic_cast<const juce::AudioParameterFloatKelvaro*> (hostView);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), c.id);
        // 64 is a length limit, larger than either name, so nothing is cut off.
        EXPECT_EQ (parameter->getName (64), c.name);
        EXPECT_EQ (hostView->getValue(), c.defaultValue);
        EXPECT_EQ (hostView->getDefaultValue(), c.defaultValue);
        EXPECT_EQ (parameter->translation, c.translation);
        EXPECT_EQ (parameter->minimum, c.minimum);
        EXPECT_EQ (parameter->maximum, c.maximum);
        EXPECT_EQ (parameter->unit, c.unit);
        EXPECT_EQ (parameter->modeCount, c.modeCount);
        EXPECT_EQ (parameter->GetValueAsText (hostView->getValue()), c.defaultText);
    }

    EXPECT_EQ (processor.timeOffsetParameter->modes, modeNames);
}

TEST (EffectDefinition, TimeOffsetNamesItsSevenModesAtEachSixth)
{
    KelvaroAudioProcessor processor;

    for (size_t k = 0; k < modeNames.size(); ++k)
        EXPECT_EQ (processor.timeOffsetParameter->GetValueAsText (EffectControls::TimeOffset::valueOf (k)), modeNames[k]) << k;
}

TEST (EffectDefinition, CrossfadeShowsItsRangeAsDurations)
{
    struct Case { float value; const char* text; };

    KelvaroAudioProcessor processor;

    // The middle case fixes the curve: a linear scale from 100 micros to 200 ms would show about
    // 62 ms at 0.31.
    for (const auto c : { Case { 0.0f, "100 micros" }, Case { 0.31f, "1 ms" }, Case { 1.0f, "200 ms" } })
        EXPECT_EQ (processor.crossfadeParameter->GetValueAsText (c.value), c.text) << c.value;
}

} // namespace
