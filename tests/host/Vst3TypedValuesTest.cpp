// A host that lets its user type a value hands the text to the plug-in (VST3
// getParamValueByString). Every text the plug-in shows must come back as a value that
// shows it; what means nothing must leave the value alone. JUCE's LV2 host reads a typed
// text as a bare number itself, asking the plug-in nothing.

#include "support/PluginUnderTest.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

constexpr int longestText = 128;

juce::AudioProcessorParameter& hostedParameter (PluginUnderTest& plugin, const char* name)
{
    auto* parameter = parameterNamed (plugin.getInstance(), name);
    EXPECT_NE (parameter, nullptr) << name;
    return *parameter;
}

TEST (Vst3TypedValues, EveryShownTextReadsBackToAValueThatShowsIt)
{
    PluginUnderTest plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

    // "Crossfade" shows 100 to 999 micros and 1 to 200 ms: a fine scan meets every one.
    constexpr int steps = 30000;

    for (const auto* name : { "Time offset", "Crossfade" })
    {
        SCOPED_TRACE (name);
        const auto& parameter = hostedParameter (plugin, name);
        std::set<juce::String> texts;

        for (int step = 0; step <= steps; ++step)
            texts.insert (parameter.getText ((float) step / (float) steps, longestText));

        EXPECT_GE (texts.size(), juce::String (name) == "Crossfade" ? 1100u : 7u);

        for (const auto& text : texts)
            EXPECT_EQ (parameter.getText (parameter.getValueForText (text), longestText), text);
    }
}

struct TypedCase
{
    const char* parameter;
    const char* typed;
    const char* shown;   // null: the text means nothing, and the value stays
};

// The texts of a user who types what the host shows, more or less.
constexpr TypedCase typedCases[] {
    { "Time offset", "now",       "now" },
    { "Time offset", "-2 beats",  "-2 beats" },
    { "Time offset", "+1 beat",   "+1 beat" },
    { "Time offset", "+1bar",     "+1 bar" },
    { "Time offset", "-1 BEAT",   "-1 beat" },
    { "Time offset", "+1 beats",  nullptr },
    { "Time offset", "nwo",       nullptr },
    { "Time offset", "0.5",       nullptr },
    { "Time offset", "",          nullptr },
    { "Crossfade",   "10 ms",     "10 ms" },
    { "Crossfade",   "10ms",      "10 ms" },
    { "Crossfade",   "100 micros", "100 micros" },
    { "Crossfade",   "200 ms",    "200 ms" },
    { "Crossfade",   "0.02",      "20 ms" },
    { "Crossfade",   "1 hour",    "200 ms" },
    { "Crossfade",   "10 mz",     nullptr },
    { "Crossfade",   "slow",      nullptr },
};

TEST (Vst3TypedValues, TypedTextsSetWhatTheyNameAndNonsenseChangesNothing)
{
    PluginUnderTest plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();

    // Values away from both defaults, to see that nonsense keeps them.
    constexpr float present = 0.8f;

    for (const auto& c : typedCases)
    {
        SCOPED_TRACE (testing::Message() << c.parameter << ": \"" << c.typed << "\"");
        auto& parameter = hostedParameter (plugin, c.parameter);
        parameter.setValue (present);

        const auto value = parameter.getValueForText (c.typed);

        if (c.shown == nullptr)
            EXPECT_EQ (value, parameter.getValue());
        else
            EXPECT_EQ (parameter.getText (value, longestText), c.shown);
    }
}

} // namespace
