// Values that a host's user types: every text a display rule shows reads back to a value
// that shows the same text, typed variants read as the user means them, and nonsense
// leaves the value where it was.

#include "AudioParameterFloatKelvaro.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace
{
using juce::AudioParameterFloatKelvaro;
using VT = juce::ValueTranslation;

// The list's size becomes the mode count in Rule::make(), so adding a name here also widens the
// Modes rule, and the typed cases below compare against these exact spellings.
const std::vector<std::string> offsetNames { "-1 bar", "-2 beats", "-1 beat", "now", "+1 beat", "+2 beats", "+1 bar" };

/** A parameter of some display rule, described for the test's messages. */
struct Rule
{
    // Serves as the lookup key for ruleNamed(), which returns the first match, so two rules with
    // the same name would hide the later one.
    const char* name;
    VT translation;
    float minimum, maximum;
    const char* unit;
    // Read only for the Modes translation. The empty default lets the other rows of the table
    // leave it out.
    std::vector<std::string> modes = {};

    // Builds a fresh parameter that the caller owns, so a value set in one test cannot reach
    // another.
    std::unique_ptr<AudioParameterFloatKelvaro> make() const
    {
        // Modes goes through a different constructor, which takes the count and the names where
        // the other rules take a translation and a unit. The row's unit is dropped here.
        if (translation == VT::Modes)
            return std::make_unique<AudioParameterFloatKelvaro> ("id", "Name", minimum, maximum,
                                                                 (int) modes.size(), modes, 0);

        return std::make_unique<AudioParameterFloatKelvaro> ("id", "Name", minimum, maximum, 0.0f, translation, unit);
    }
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of Rule. Without it a failure would print the raw bytes of the struct.
std::ostream& operator<< (std::ostream& os, const Rule& rule) { return os << rule.name; }

// Every rule, over ranges that reach each of its formats.
const Rule rules[] {
    { "Linear over a unit range",  VT::Linear,        0.0f,   1.0f,     "x" },
    { "Linear signed whole",       VT::Linear,      -50.0f,  50.0f,     "dB" },
    { "Linear one decimal",        VT::Linear,        0.0f,  29.0f,     "x" },
    { "Linear two decimals",       VT::Linear,       -1.0f,   2.0f,     "x" },
    { "LinearWhole",               VT::LinearWhole,   0.0f,   2.0f,     "x" },
    { "Percent",                   VT::Percent,       0.0f,   1.0f,     "%" },
    { "CubicRange",                VT::CubicRange,  -10.0f,  10.0f,     "x" },
    { "CubicRange from zero",      VT::CubicRange,    0.0f,  10.0f,     "x" },
    { "CubicGain10dB",             VT::CubicGain10dB, 0.0f,   1.0f,     "dB" },
    { "CubicGain18dB",             VT::CubicGain18dB, 0.0f,   1.0f,     "dB" },
    { "LogFrequency audio",        VT::LogFrequency, 20.0f, 20000.0f,   "Hz" },
    { "LogFrequency slow rates",   VT::LogFrequency,  0.001f, 10.0f,    "Hz" },
    { "LogValue",                  VT::LogValue,      0.1f, 100.0f,     "x" },
    { "ScaledBy15",                VT::ScaledBy15,    0.0f,   1.0f,     "st" },
    { "Quadratic",                 VT::Quadratic,     0.0f,   1.0f,     "s" },
    { "Modes",                     VT::Modes,         0.0f,   1.0f,     "", offsetNames },
    { "Bipolar whole",             VT::Bipolar,     -12.0f,  12.0f,     "dB" },
    { "Bipolar one decimal",       VT::Bipolar,      -1.0f,   1.0f,     "dB" },
    { "ReciprocalSqrt",            VT::ReciprocalSqrt, 1.0f, 100.0f,    "Hz" },
    { "ReciprocalSqrt from zero",  VT::ReciprocalSqrt, 0.0f, 10.0f,     "Hz" },
    { "LogDuration crossfade",     VT::LogDuration,   0.00010001f, 0.20001f, "s" },
    { "LogDuration long",          VT::LogDuration,   0.5f, 100000.0f,  "s" },
};

/** Every text the parameter shows over a fine scan of its range. */
std::set<std::string> shownTexts (const AudioParameterFloatKelvaro& parameter)
{
    // Gives 20001 positions, 0.00005 apart in the normalised range.
    constexpr int steps = 20000;
    std::set<std::string> texts;

    // The bound is inclusive so that both ends are scanned: step 0 gives exactly 0 and step 20000
    // exactly 1. Dividing each time avoids the drift that adding a small increment would build up.
    for (int step = 0; step <= steps; ++step)
        texts.insert (parameter.GetValueAsText ((float) step / (float) steps));

    return texts;
}

class EveryShownText : public testing::TestWithParam<Rule> {};

// Goes from text to value and back to text. Values are not compared with the ones scanned, because
// rounding lets many values share one text and reading can return just one of them.
TEST_P (EveryShownText, ReadsBackToAValueThatShowsIt)
{
    const auto parameter = GetParam().make();
    const auto texts = shownTexts (*parameter);
    // A rule that showed one constant text would pass the loop below and prove nothing, so at
    // least three distinct texts are required.
    ASSERT_GT (texts.size(), 2u);

    for (const auto& text : texts)
    {
        const auto value = parameter->GetTextAsValue (text);
        // Has to be an ASSERT, since the next lines dereference the optional.
        ASSERT_TRUE (value.has_value()) << "\"" << text << "\"";
        EXPECT_EQ (parameter->GetValueAsText (*value), text) << "read back from " << *value;
        // The value read is the normalised one that a host uses, not one between the rule's
        // minimum and maximum.
        EXPECT_TRUE (*value >= 0.0f && *value <= 1.0f) << "\"" << text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P (Rules, EveryShownText, testing::ValuesIn (rules));

//==============================================================================
struct TypedCase
{
    // Points into the rules array, which lives for the whole run, so gtest can copy cases freely.
    const Rule* rule;
    const char* typed;
    const char* shown;   // what the value read shows; null where the text means nothing
};

std::ostream& operator<< (std::ostream& os, const TypedCase& c)
{
    return os << c.rule->name << ": \"" << c.typed << "\"";
}

// Throws on an unknown name. The references below call this during static initialisation, so a
// renamed rule stops the program before a test runs instead of skipping its cases.
const Rule& ruleNamed (const char* name)
{
    for (const auto& rule : rules)
        if (std::string (rule.name) == name)
            return rule;

    throw std::invalid_argument (name);
}

// These references must stay below the rules array: within one source file, namespace-scope
// objects are initialised in the order they are written.
const Rule& modes = ruleNamed ("Modes");
const Rule& crossfade = ruleNamed ("LogDuration crossfade");
const Rule& percent = ruleNamed ("Percent");
const Rule& gain = ruleNamed ("CubicGain10dB");
const Rule& frequency = ruleNamed ("LogFrequency audio");
const Rule& slowRate = ruleNamed ("LogFrequency slow rates");
const Rule& bipolar = ruleNamed ("Bipolar whole");
const Rule& linear = ruleNamed ("Linear signed whole");

class TypedText : public testing::TestWithParam<TypedCase> {};

TEST_P (TypedText, ReadsAsTheUserMeansIt)
{
    const auto& c = GetParam();
    const auto parameter = c.rule->make();
    const auto value = parameter->GetTextAsValue (c.typed);

    if (c.shown == nullptr)
    {
        // The message dereferences the optional, but gtest evaluates it only when the check fails,
        // which is when a value exists.
        EXPECT_FALSE (value.has_value()) << "read as " << *value;
        return;
    }

    ASSERT_TRUE (value.has_value());
    EXPECT_EQ (parameter->GetValueAsText (*value), c.shown);
}

// Case and spacing do not count, so " - 2 Beats " finds "-2 beats". The whole name has to match,
// though: "nowhere" is refused although it begins with "now", and a plain number such as "0.5"
// does not select a mode.
INSTANTIATE_TEST_SUITE_P (Modes, TypedText, testing::Values (
    TypedCase { &modes, "NOW", "now" },
    TypedCase { &modes, "+1bar", "+1 bar" },
    TypedCase { &modes, " - 2 Beats ", "-2 beats" },
    TypedCase { &modes, "+1 BEAT", "+1 beat" },
    TypedCase { &modes, "+3 beats", nullptr },
    TypedCase { &modes, "later", nullptr },
    TypedCase { &modes, "nowhere", nullptr },
    TypedCase { &modes, "0.5", nullptr },
    TypedCase { &modes, "", nullptr }));

// The range runs from 0.00010001 s to 0.20001 s, so its ends show as "100 micros" and "200 ms". A
// readable number outside it is held to an end, while an unknown unit such as "msec" or "m" makes
// the whole text meaningless.
INSTANTIATE_TEST_SUITE_P (Durations, TypedText, testing::Values (
    TypedCase { &crossfade, "10ms", "10 ms" },
    TypedCase { &crossfade, "10 MS", "10 ms" },
    TypedCase { &crossfade, "1.5 ms", "1 ms" },
    TypedCase { &crossfade, "1,5 ms", "1 ms" },
    TypedCase { &crossfade, "250 micros", "250 micros" },
    TypedCase { &crossfade, "0.01", "10 ms" },          // bare: in seconds, the display's unit
    TypedCase { &crossfade, "0.05 s", "50 ms" },
    TypedCase { &crossfade, "1 sec", "200 ms" },        // beyond the range: its nearer end
    TypedCase { &crossfade, "2 minutes", "200 ms" },
    TypedCase { &crossfade, "0 ms", "100 micros" },
    TypedCase { &crossfade, "-5 ms", "100 micros" },
    TypedCase { &crossfade, "10 msec", nullptr },
    TypedCase { &crossfade, "10 m", nullptr },
    TypedCase { &crossfade, "ms", nullptr },
    TypedCase { &crossfade, "fast", nullptr },
    TypedCase { &crossfade, "", nullptr }));

// A bare number counts in the displayed unit, so "50" is 50 % and not a fraction. "150 %" is held
// to the range, but "50 dB" on a percentage is refused. A slow rate can be typed as a period: "4
// sec" corresponds to 0.25 Hz.
INSTANTIATE_TEST_SUITE_P (Numbers, TypedText, testing::Values (
    TypedCase { &percent, "50", "50 %" },
    TypedCase { &percent, "50%", "50 %" },
    TypedCase { &percent, "150 %", "100 %" },
    TypedCase { &percent, "50 dB", nullptr },
    TypedCase { &gain, "off", "OFF" },
    TypedCase { &gain, "0", "+0.0 dB" },
    TypedCase { &gain, "+10 dB", "+10.0 dB" },
    TypedCase { &gain, "-200 dB", "-200.0 dB" },
    TypedCase { &frequency, "1500 Hz", "1.5 kHz" },
    TypedCase { &frequency, "1.5k", "1.5 kHz" },
    TypedCase { &frequency, "440", "440 Hz" },
    TypedCase { &frequency, "1 MHz", nullptr },
    TypedCase { &slowRate, "4 sec", "4 sec" },
    TypedCase { &slowRate, "2 minutes", "2 minutes" },
    TypedCase { &bipolar, "0", "  0 dB" },
    TypedCase { &bipolar, "+6", "+6 dB" },
    TypedCase { &linear, "-12dB", "-12 dB" },
    TypedCase { &linear, "twelve", nullptr },
    TypedCase { &linear, "+", nullptr },
    TypedCase { &linear, "1e3", nullptr }));

//==============================================================================
TEST (TypedTextInHost, TextThatMeansNothingLeavesTheValueWhereItWas)
{
    const auto parameter = crossfade.make();
    auto& host = static_cast<juce::AudioProcessorParameter&> (*parameter);
    // Neither the default nor an end of the range, so falling back to one of those would show up
    // below.
    host.setValue (0.7f);

    // getValueForText() returns a plain float and cannot report failure, so handing back the
    // current value is how unreadable text leaves the parameter alone.
    for (const auto* typed : { "", "fast", "10 msec" })
        EXPECT_FLOAT_EQ (host.getValueForText (typed), 0.7f) << "\"" << typed << "\"";

    // Shows that the host path does read valid text. Without this, a function that just returned
    // the current value would pass.
    EXPECT_EQ (host.getText (host.getValueForText ("10 ms"), 64), "10 ms");
}

TEST (TypedTextInHost, ModesWithoutNamesReadNothing)
{
    // With a count of 0 and an empty list there is no name to match, so reading must give nothing
    // rather than index into the list.
    const AudioParameterFloatKelvaro unnamed ("id", "Name", 0.0f, 1.0f, 0, std::vector<std::string> {}, 0);
    EXPECT_FALSE (unnamed.GetTextAsValue ("Modes not set!").has_value());
}

} // namespace
