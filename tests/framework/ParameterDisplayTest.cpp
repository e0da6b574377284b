/*
 * Pins down the text a float parameter shows for a normalised position, and what a host sees of
 * the same parameter. Tables of cases feed three parameterised tests: one for numeric ranges, one
 * for named modes and one for durations, each comparing the whole text including unit and spacing.
 * Plain tests then cover default values, the host interface, and the length and UTF-8 validity of
 * texts for extreme input. GetValueAsText takes positions outside 0..1 as they come, whereas the
 * host's getText limits them first, so the two are tested separately.
 */
#include "AudioParameterFloatKelvaro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace
{
using juce::AudioParameterFloatKelvaro;
using juce::ValueTranslation;

// Counted in bytes, not characters, so a name with accented letters reaches the limit sooner.
constexpr size_t longestText = 49;

// The normalised position at which a logarithmic range lo..hi shows value.
float logPosition (float lo, float hi, float value)
{
    // Inverse of lo * (hi / lo) ^ x, so cases can be written in display values: 2000 in 20..20000
    // gives log 100 / log 1000, about 0.667. Both bounds and the value must be positive, and the
    // bounds must differ.
    return std::log (value / lo) / std::log (hi / lo);
}

// The default value matters only to the tests of defaults and host view; the display tests pass
// their position straight to GetValueAsText.
AudioParameterFloatKelvaro makeRangeParameter (ValueTranslation translation, float minimum, float maximum,
                                               const std::string& unit, float defaultValue = 0.0f)
{
    return { "id", "Name", minimum, maximum, defaultValue, translation, unit };
}

// The host reaches the value, default, steps and text through the base's interface.
const juce::AudioProcessorParameter& hostView (const AudioParameterFloatKelvaro& parameter)
{
    // Refers to the caller's object and copies nothing, so the result must not outlive the
    // parameter passed in.
    return parameter;
}

bool isValidUtf8 (const std::string& text)
{
    // The length is given in bytes, so a character cut in half at the end of the text is detected
    // as invalid.
    return juce::CharPointer_UTF8::isValidString (text.c_str(), static_cast<int> (text.size()));
}

//==============================================================================
struct RangeCase
{
    ValueTranslation translation;
    float minimum, maximum;
    const char* unit;
    // Normalised position, not the displayed value: 0.5 over -50..50 stands for 0. It may lie
    // outside 0..1 to test how each kind treats that.
    float x;
    const char* expected;
};

// Lets GoogleTest print a failing case readably. It must stay in the namespace of RangeCase, where
// argument-dependent lookup finds it.
std::ostream& operator<< (std::ostream& os, const RangeCase& c)
{
    return os << "kind " << static_cast<int> (c.translation) << " over " << c.minimum << ".." << c.maximum
              << " at " << c.x << " -> \"" << c.expected << "\"";
}

class RangeDisplay : public testing::TestWithParam<RangeCase> {};

TEST_P (RangeDisplay, ShowsTheValueByItsRule)
{
    const auto& c = GetParam();
    const auto parameter = makeRangeParameter (c.translation, c.minimum, c.maximum, c.unit);

    // Calls the display function directly, so positions outside 0..1 arrive without the limiting
    // that the host's getText applies.
    EXPECT_EQ (parameter.GetValueAsText (c.x), c.expected);
}

using VT = ValueTranslation;
const auto outsideKinds = static_cast<ValueTranslation> (42);

// The tops 30 and 29, and 3 and 2.9, sit on either side of a change in decimals: 30 shows none, 29
// and 3 show one, 2.9 shows two. A negative bottom adds a plus sign to zero and positive values,
// so -50 + 0.5 * 100 reads "+0 dB".
INSTANTIATE_TEST_SUITE_P (Linear, RangeDisplay, testing::Values (
    // A unit range shows the value limited to 0..1 with one decimal, for both linear kinds.
    RangeCase { VT::Linear,      0.0f, 1.0f, "x", 0.37f, "0.4 x" },
    RangeCase { VT::Linear,      0.0f, 1.0f, "x", 1.5f,  "1.0 x" },
    RangeCase { VT::Linear,      0.0f, 1.0f, "x", -0.5f, "0.0 x" },
    RangeCase { VT::LinearWhole, 0.0f, 1.0f, "x", 0.37f, "0.4 x" },
    // Decimals follow the top of the range, the sign its bottom.
    RangeCase { VT::Linear, -50.0f, 50.0f, "dB", 0.0f,   "-50 dB" },
    RangeCase { VT::Linear, -50.0f, 50.0f, "dB", 0.5f,   "+0 dB" },
    RangeCase { VT::Linear, -50.0f, 50.0f, "dB", 1.0f,   "+50 dB" },
    RangeCase { VT::Linear,   0.0f, 30.0f, "x",  0.5f,   "15 x" },
    RangeCase { VT::Linear,   0.0f, 29.0f, "x",  0.5f,   "14.5 x" },
    RangeCase { VT::Linear,   0.0f, 3.0f,  "x",  0.5f,   "1.5 x" },
    RangeCase { VT::Linear,   0.0f, 2.9f,  "x",  0.5f,   "1.45 x" },
    RangeCase { VT::Linear,   0.0f, 2.0f,  "x",  0.123f, "0.25 x" },
    RangeCase { VT::Linear,  -1.0f, 2.0f,  "x",  0.0f,   "-1.00 x" },
    RangeCase { VT::Linear,  -1.0f, 2.0f,  "x",  1.0f,   "+2.00 x" },
    RangeCase { VT::LinearWhole, 0.0f, 2.0f, "x", 0.5f,  "1 x" },
    // An unknown kind reads like Linear.
    RangeCase { outsideKinds, -50.0f, 50.0f, "dB", 0.75f, "+25 dB" },
    RangeCase { outsideKinds,   0.0f, 1.0f,  "x",  0.37f, "0.4 x" }));

// Percent turns 0.125 into exactly 12.5 and shows 13, so the tie goes up. CubicRange cubes the
// position before scaling: -10 + 20 * 0.125 is -7.5. CubicGain10dB at 0.5 gives 20 * log10 (0.125)
// + 10, about -8.1. ReciprocalSqrt at 0.25 has the root 0.5, halfway between the reciprocals 1 and
// 0.01, which is 0.505 and reads as 2.0.
INSTANTIATE_TEST_SUITE_P (ScaledKinds, RangeDisplay, testing::Values (
    RangeCase { VT::Percent,       0.0f,   1.0f, "%",  0.125f, "13 %" },
    RangeCase { VT::Percent,       0.0f,   1.0f, "%",  0.5f,   "50 %" },
    RangeCase { VT::Percent,       0.0f,   1.0f, "%",  1.0f,   "100 %" },
    RangeCase { VT::CubicRange,  -10.0f,  10.0f, "x",  0.0f,   "OFF" },
    RangeCase { VT::CubicRange,  -10.0f,  10.0f, "x",  0.5f,   "-7.5 x" },
    RangeCase { VT::CubicRange,  -10.0f,  10.0f, "x",  1.0f,   "+10.0 x" },
    RangeCase { VT::CubicGain10dB, 0.0f,   1.0f, "dB", 0.0f,   "OFF" },
    RangeCase { VT::CubicGain10dB, 0.0f,   1.0f, "dB", -0.5f,  "OFF" },
    RangeCase { VT::CubicGain10dB, 0.0f,   1.0f, "dB", 0.5f,   "-8.1 dB" },
    RangeCase { VT::CubicGain10dB, 0.0f,   1.0f, "dB", 1.0f,   "+10.0 dB" },
    RangeCase { VT::CubicGain18dB, 0.0f,   1.0f, "dB", 0.0f,   "OFF" },
    RangeCase { VT::CubicGain18dB, 0.0f,   1.0f, "dB", 1.0f,   "+18.1 dB" },
    RangeCase { VT::ScaledBy15,    0.0f,   1.0f, "st", 0.0f,   "+0.0 st" },
    RangeCase { VT::ScaledBy15,    0.0f,   1.0f, "st", 0.5f,   "+7.5 st" },
    RangeCase { VT::Quadratic,     0.0f,   1.0f, "s",  0.0f,   "0.1 s" },
    RangeCase { VT::Quadratic,     0.0f,   1.0f, "s",  0.5f,   "1.3 s" },
    RangeCase { VT::Quadratic,     0.0f,   1.0f, "s",  1.0f,   "5.0 s" },
    // No space between number and unit in this kind; a zero bottom has no reciprocal.
    RangeCase { VT::ReciprocalSqrt, 1.0f, 100.0f, "Hz", 0.0f,  "1.0Hz" },
    RangeCase { VT::ReciprocalSqrt, 1.0f, 100.0f, "Hz", 0.25f, "2.0Hz" },
    RangeCase { VT::ReciprocalSqrt, 1.0f, 100.0f, "Hz", 1.0f,  "100Hz" },
    RangeCase { VT::ReciprocalSqrt, 0.0f, 10.0f,  "Hz", 0.0f,  "0.0Hz" },
    RangeCase { VT::ReciprocalSqrt, 0.0f, 10.0f,  "Hz", 1.0f,  "10Hz" }));

// Zero is judged by what would be shown: 0.52 over -1..1 is 0.04, which rounds to 0.0 and so gets
// the padding and no plus sign. At 0.6 the value is 0.2 and the sign returns.
INSTANTIATE_TEST_SUITE_P (Bipolar, RangeDisplay, testing::Values (
    // Zero is padded to the width of a signed value.
    RangeCase { VT::Bipolar, -12.0f, 12.0f, "dB", 0.0f,  "-12 dB" },
    RangeCase { VT::Bipolar, -12.0f, 12.0f, "dB", 0.5f,  "  0 dB" },
    RangeCase { VT::Bipolar, -12.0f, 12.0f, "dB", 0.75f, "+6 dB" },
    RangeCase { VT::Bipolar, -12.0f, 12.0f, "dB", 1.0f,  "+12 dB" },
    RangeCase { VT::Bipolar,  -1.0f,  1.0f, "dB", 0.25f, "-0.5 dB" },
    RangeCase { VT::Bipolar,  -1.0f,  1.0f, "dB", 0.5f,  "  0.0 dB" },
    RangeCase { VT::Bipolar,  -1.0f,  1.0f, "dB", 0.52f, "  0.0 dB" },
    RangeCase { VT::Bipolar,  -1.0f,  1.0f, "dB", 0.6f,  "+0.2 dB" },
    RangeCase { VT::Bipolar,  -1.0f,  1.0f, "dB", 1.0f,  "+1.0 dB" }));

// The middle position gives the geometric mean: the root of 20 * 20000 is about 632. A rate of 1 /
// 4.5 Hz has a cycle of 4.5 seconds and reads "4 sec", as durations are truncated, not rounded.
// The LogDuration bounds lie slightly above 100 micros and 200 ms, so truncation still reaches
// those counts. In the case reaching zero, 1e-30 * 1e-30 is too small for a float.
INSTANTIATE_TEST_SUITE_P (Logarithmic, RangeDisplay, testing::Values (
    RangeCase { VT::LogFrequency, 20.0f, 20000.0f, "Hz", 0.0f,   "20.0 Hz" },
    RangeCase { VT::LogFrequency, 20.0f, 20000.0f, "Hz", logPosition (20.0f, 20000.0f, 28.25f), "28.3 Hz" },
    RangeCase { VT::LogFrequency, 20.0f, 20000.0f, "Hz", 0.5f,   "632 Hz" },
    RangeCase { VT::LogFrequency, 20.0f, 20000.0f, "Hz", logPosition (20.0f, 20000.0f, 2000.0f),  "2.0 kHz" },
    RangeCase { VT::LogFrequency, 20.0f, 20000.0f, "Hz", logPosition (20.0f, 20000.0f, 18940.0f), "18.9 kHz" },
    RangeCase { VT::LogFrequency, 20.0f, 20000.0f, "Hz", logPosition (20.0f, 20000.0f, 19320.0f), "19 kHz" },
    RangeCase { VT::LogFrequency, 20.0f, 20000.0f, "Hz", 1.0f,   "20 kHz" },
    // Rates below 0.3 Hz show the length of one cycle, truncated to its largest unit.
    RangeCase { VT::LogFrequency, 0.01f, 10.0f, "Hz", logPosition (0.01f, 10.0f, 1.0f / 4.5f),  "4 sec" },
    RangeCase { VT::LogFrequency, 0.01f, 10.0f, "Hz", logPosition (0.01f, 10.0f, 1.0f / 90.0f), "1 minute" },
    RangeCase { VT::LogFrequency, 0.01f, 10.0f, "Hz", logPosition (0.01f, 10.0f, 0.35f), "0.35 Hz" },
    RangeCase { VT::LogFrequency, 0.01f, 10.0f, "Hz", logPosition (0.01f, 10.0f, 1.0f),  "1.00 Hz" },
    RangeCase { VT::LogValue, 0.1f, 100.0f, "x", 0.0f, "0.10 x" },
    RangeCase { VT::LogValue, 0.1f, 100.0f, "x", 0.5f, "3.2 x" },
    RangeCase { VT::LogValue, 0.1f, 100.0f, "x", 1.0f, "100 x" },
    // Far enough below the range the interpolation reaches exactly zero.
    RangeCase { VT::LogValue, 1.0e-30f, 1.0f, "x", -1.0f, "0 x" },
    RangeCase { VT::LogDuration, 0.00010001f, 0.20001f, "s", 0.0f,  "100 micros" },
    RangeCase { VT::LogDuration, 0.00010001f, 0.20001f, "s", 0.31f, "1 ms" },
    RangeCase { VT::LogDuration, 0.00010001f, 0.20001f, "s", 1.0f,  "200 ms" },
    RangeCase { VT::LogDuration, 1.0e-30f, 1.0f, "s", -1.0f, "0 s" }));

//==============================================================================
struct ModeCase
{
    std::vector<std::string> names;
    // Kept apart from the number of names so that the two can disagree.
    int modeCount;
    float x;
    const char* expected;
};

std::ostream& operator<< (std::ostream& os, const ModeCase& c)
{
    return os << c.names.size() << " names, count " << c.modeCount << " at " << c.x << " -> \"" << c.expected << "\"";
}

// Seven names put "now" at index 3, which is position 3 / 6 = 0.5. The default tests rely on this
// order.
const std::vector<std::string> offsetNames { "-1 bar", "-2 beats", "-1 beat", "now", "+1 beat", "+2 beats", "+1 bar" };

class ModeDisplay : public testing::TestWithParam<ModeCase> {};

TEST_P (ModeDisplay, ShowsTheNearestModeName)
{
    const auto& c = GetParam();
    // The last argument is the default mode; it has no influence here because the position is
    // passed in explicitly.
    const AudioParameterFloatKelvaro parameter ("id", "Name", 0.0f, 1.0f, c.modeCount, c.names, 0);

    EXPECT_EQ (parameter.GetValueAsText (c.x), c.expected);
}

// The index is x * (count - 1), rounded to the nearest. At -0.1 that is -0.6, which rounds to -1
// and gives an empty text; 1.2 gives 7, one past the last name. A single mode multiplies by zero,
// so each position shows it. With four modes but two names, 0.34 * 3 rounds to 1 and finds "b",
// while 1.0 leads to index 3, which has no name.
INSTANTIATE_TEST_SUITE_P (Modes, ModeDisplay, testing::Values (
    ModeCase { offsetNames, 7, 0.0f,   "-1 bar" },
    ModeCase { offsetNames, 7, 0.5f,   "now" },
    ModeCase { offsetNames, 7, 0.58f,  "now" },          // index 3.48
    ModeCase { offsetNames, 7, 0.59f,  "+1 beat" },      // index 3.54
    ModeCase { offsetNames, 7, 1.0f,   "+1 bar" },
    ModeCase { offsetNames, 7, -0.05f, "-1 bar" },       // rounds to index 0
    ModeCase { offsetNames, 7, -0.1f,  "" },
    ModeCase { offsetNames, 7, 1.2f,   "" },
    ModeCase { { "only" }, 1, 0.0f, "only" },
    ModeCase { { "only" }, 1, 0.7f, "only" },
    ModeCase { { "only" }, 1, 1.0f, "only" },
    ModeCase { {}, 0, 0.5f, "Modes not set!" },
    // The index follows the mode count, the bound the names actually given.
    ModeCase { { "a", "b" }, 4, 0.34f, "b" },
    ModeCase { { "a", "b" }, 4, 1.0f,  "" }));

//==============================================================================
struct DurationCase
{
    double seconds;
    // Upper limit on the number of units shown, counted from the largest one that fits.
    unsigned int parts;
    const char* expected;
};

std::ostream& operator<< (std::ostream& os, const DurationCase& c)
{
    return os << c.seconds << " s in " << c.parts << " parts -> \"" << c.expected << "\"";
}

class DurationText : public testing::TestWithParam<DurationCase> {};

TEST_P (DurationText, NamesTheLargestUnits)
{
    const auto& c = GetParam();
    // ShowDuration is static, so durations are tested without building a parameter.
    EXPECT_EQ (AudioParameterFloatKelvaro::ShowDuration (c.seconds, c.parts), c.expected);
}

// A month counts as 30 days and a year as 365, so 94608000 seconds are exactly 3 years. Minutes
// and longer units take a plural s, while sec, ms and micros never change. The remainder is
// dropped: 90.5 seconds read "1 minute".
INSTANTIATE_TEST_SUITE_P (LeadingUnit, DurationText, testing::Values (
    DurationCase { 90.5,       1, "1 minute" },
    DurationCase { 120.0,      1, "2 minutes" },
    DurationCase { 4.0,        1, "4 sec" },
    DurationCase { 1.0,        1, "1 sec" },
    DurationCase { 0.0010001,  1, "1 ms" },
    DurationCase { 0.00010001, 1, "100 micros" },
    DurationCase { 0.000001,   1, "1 micros" },
    DurationCase { 3600.0,     1, "1 hour" },
    DurationCase { 7200.0,     1, "2 hours" },
    DurationCase { 86400.0,    1, "1 day" },
    DurationCase { 172800.0,   1, "2 days" },
    DurationCase { 2592000.0,  1, "1 month" },
    DurationCase { 31536000.0, 1, "1 year" },
    DurationCase { 94608000.0, 1, "3 years" },
    // Exact decimal multiples whose quotient comes out just below the whole count.
    DurationCase { 0.043,    1, "43 ms" },
    DurationCase { 0.000493, 1, "493 micros" }));

// Zero parts behaves like one. After the leading unit, the following ones appear even when they
// are zero, and they use up parts: 3600.5 seconds in three parts ends at "0 sec" and never reaches
// the 500 ms. Ten parts simply stop at micros, the smallest unit.
INSTANTIATE_TEST_SUITE_P (FurtherParts, DurationText, testing::Values (
    DurationCase { 4.0,    0,  "4 sec" },
    DurationCase { 90.5,   2,  "1 minute, 30 sec" },
    DurationCase { 90.5,   3,  "1 minute, 30 sec, 500 ms" },
    DurationCase { 3600.5, 3,  "1 hour, 0 minutes, 0 sec" },
    DurationCase { 1.5,    10, "1 sec, 500 ms, 0 micros" }));

// Negative, NaN and infinite lengths all read as zero. A huge finite length is treated
// differently: its count of years is held at the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P (NoWholeMicrosecond, DurationText, testing::Values (
    DurationCase { 0.0000005, 1, "0 micros" },
    DurationCase { 0.0,       1, "0 micros" },
    DurationCase { -4.0,      1, "0 micros" },
    DurationCase { std::numeric_limits<double>::quiet_NaN(), 1, "0 micros" },
    DurationCase { std::numeric_limits<double>::infinity(),  1, "0 micros" },
    DurationCase { 1.0e300,   1, "2147483647 years" }));

//==============================================================================
TEST (ParameterDefaults, RangeParameterStartsAtItsDefault)
{
    const auto parameter = makeRangeParameter (VT::Percent, 0.0f, 1.0f, "%", 0.3f);

    EXPECT_FLOAT_EQ (parameter.defaultValue, 0.3f);
    EXPECT_FLOAT_EQ (hostView (parameter).getValue(), 0.3f);
    // The host's reset value must equal the starting value, or resetting an untouched parameter
    // would move it.
    EXPECT_FLOAT_EQ (hostView (parameter).getDefaultValue(), hostView (parameter).getValue());
    EXPECT_EQ (parameter.modeCount, 0);
    EXPECT_TRUE (parameter.modes.empty());
    EXPECT_EQ (parameter.unit, "%");
}

TEST (ParameterDefaults, ModeParameterStartsAtItsDefaultMode)
{
    const AudioParameterFloatKelvaro parameter ("offset", "Time offset", 0.0f, 1.0f, 7, offsetNames, 3);

    EXPECT_EQ (parameter.translation, VT::Modes);
    // Mode 3 of 7 is stored as a position, 3 / 6. Reading that position back must lead to the same
    // mode name, which the text check below confirms.
    EXPECT_FLOAT_EQ (parameter.defaultValue, 0.5f);
    EXPECT_FLOAT_EQ (hostView (parameter).getValue(), 0.5f);
    EXPECT_FLOAT_EQ (hostView (parameter).getDefaultValue(), 0.5f);
    EXPECT_EQ (parameter.GetValueAsText (hostView (parameter).getValue()), "now");
    EXPECT_EQ (parameter.modes, offsetNames);
    EXPECT_TRUE (parameter.unit.isEmpty());
}

TEST (ParameterDefaults, SingleModeDefaultsToZero)
{
    // With one mode, index / (count - 1) would be 0 / 0, so this guards against a NaN default.
    const AudioParameterFloatKelvaro parameter ("id", "Name", 0.0f, 1.0f, 1, { "only" }, 0);

    EXPECT_FLOAT_EQ (parameter.defaultValue, 0.0f);
    EXPECT_FLOAT_EQ (hostView (parameter).getValue(), 0.0f);
}

TEST (ParameterDefaults, DefaultsOutsideTheRangeAreHeldToIt)
{
    const auto range = makeRangeParameter (VT::Percent, 0.0f, 1.0f, "%", 1.5f);
    // Mode 9 of 7 would be position 9 / 6 = 1.5, the same excess as the range parameter's default,
    // so both must end at 1.0.
    const AudioParameterFloatKelvaro modes ("id", "Name", 0.0f, 1.0f, 7, offsetNames, 9);

    // Pointers let one loop visit both parameters without copying them.
    for (const auto* parameter : { &range, &modes })
    {
        EXPECT_FLOAT_EQ (parameter->defaultValue, 1.0f);
        EXPECT_FLOAT_EQ (hostView (*parameter).getValue(), 1.0f);
        EXPECT_FLOAT_EQ (hostView (*parameter).getDefaultValue(), 1.0f);
    }
}

//==============================================================================
TEST (ParameterHostView, IsAContinuousNormalisedParameterWithoutLabel)
{
    // The 20..20000 range serves the display text alone; the host must still see 0..1 without skew
    // or steps.
    const auto parameter = makeRangeParameter (VT::LogFrequency, 20.0f, 20000.0f, "Hz", 0.5f);
    const auto& range = parameter.getNormalisableRange();

    EXPECT_EQ (parameter.getParameterID(), "id");
    EXPECT_EQ (parameter.getVersionHint(), 0);
    EXPECT_EQ (parameter.getName (100), "Name");
    // The unit is already part of the text, so a label would make a host that appends it show the
    // unit twice.
    EXPECT_TRUE (parameter.getLabel().isEmpty());
    EXPECT_EQ (hostView (parameter).getNumSteps(), 0x7fffffff);
    EXPECT_FLOAT_EQ (range.start, 0.0f);
    EXPECT_FLOAT_EQ (range.end, 1.0f);
    EXPECT_FLOAT_EQ (range.interval, 0.0f);
    EXPECT_FLOAT_EQ (range.skew, 1.0f);
    EXPECT_FALSE (range.symmetricSkew);
}

TEST (ParameterHostView, HostTextIsTheDisplayTextOfTheLimitedValue)
{
    const auto frequency = makeRangeParameter (VT::LogFrequency, 20.0f, 20000.0f, "Hz");
    const auto percent = makeRangeParameter (VT::Percent, 0.0f, 1.0f, "%");
    const AudioParameterFloatKelvaro modes ("id", "Name", 0.0f, 1.0f, 7, offsetNames, 3);

    for (const auto* parameter : { &frequency, &percent, &modes })
    {
        // The second argument of getText is a maximum length, and the expected text is the full
        // one in spite of it.
        for (const auto x : { 0.0f, 0.3f, 0.59f, 1.0f })
            EXPECT_EQ (hostView (*parameter).getText (x, 2), juce::String (parameter->GetValueAsText (x))) << x;

        // The mode parameter shows the limiting most clearly: unlimited, 1.5 would be index 9 and
        // give an empty text instead of the last name.
        EXPECT_EQ (hostView (*parameter).getText (1.5f, 0), juce::String (parameter->GetValueAsText (1.0f)));
        EXPECT_EQ (hostView (*parameter).getText (-0.5f, 0), juce::String (parameter->GetValueAsText (0.0f)));
    }

    // Four characters come back although the host asked for at most three.
    EXPECT_EQ (hostView (percent).getText (0.125f, 3), "13 %");
}

//==============================================================================
TEST (ParameterTextLimits, OverLongUnitsAndTextsAreCutOnWholeCharacters)
{
    // The unit has its own limit of 19 bytes, separate from the limit on the whole text.
    const std::string longUnit (30, 'u');
    const auto unitCut = makeRangeParameter (VT::Percent, 0.0f, 1.0f, longUnit).GetValueAsText (0.5f);
    EXPECT_EQ (unitCut, "50 " + std::string (19, 'u'));

    // "é" takes two bytes and would straddle the unit's last byte.
    const auto accentedUnit = std::string (18, 'u') + "\xc3\xa9";
    // The unit is 20 bytes long, and cutting at 19 would split the last character, so it is
    // dropped whole and 18 remain.
    const auto accentCut = makeRangeParameter (VT::Percent, 0.0f, 1.0f, accentedUnit).GetValueAsText (0.5f);
    EXPECT_EQ (accentCut, "50 " + std::string (18, 'u'));

    const std::string longName (60, 'n');
    // 48 letters and a two-byte character make 50 bytes, one too many, so the text ends after the
    // 48 letters.
    const auto accentedName = std::string (48, 'n') + "\xc3\xa9";
    const AudioParameterFloatKelvaro modes ("id", "Name", 0.0f, 1.0f, 2, { longName, accentedName }, 0);
    EXPECT_EQ (modes.GetValueAsText (0.0f), std::string (longestText, 'n'));
    EXPECT_EQ (modes.GetValueAsText (1.0f), std::string (48, 'n'));

    // 47 + 2 is exactly 49 bytes, the longest text that passes uncut.
    const auto wholeAccentedName = std::string (47, 'n') + "\xc3\xa9";
    const AudioParameterFloatKelvaro fits ("id", "Name", 0.0f, 1.0f, 1, { wholeAccentedName }, 0);
    EXPECT_EQ (fits.GetValueAsText (0.0f), wholeAccentedName);
}

TEST (ParameterTextLimits, EveryKindGivesAShortValidTextForAnyInput)
{
    // Includes values that make interpolation overflow or yield NaN, since nothing limits them
    // before GetValueAsText.
    const std::vector<float> inputs { std::numeric_limits<float>::quiet_NaN(),
                                      std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity(),
                                      std::numeric_limits<float>::max(),
                                      -1.0e30f, 0.0f, 1.0f };

    // Relies on the kinds being numbered without gaps from 0 and LogDuration being the last; a
    // kind added after it is not covered until this bound moves.
    for (int kind = 0; kind <= static_cast<int> (VT::LogDuration); ++kind)
    {
        // The first range has no width and a zero bottom, so its ratio is 0 / 0. The second has a
        // negative bottom, which has no real logarithm. The third has a ratio of 1e60, beyond what
        // a float can hold.
        for (const auto& range : { std::pair { 0.0f, 0.0f }, std::pair { -1.0e30f, 1.0e30f }, std::pair { 1.0e-30f, 1.0e30f } })
        {
            const auto parameter = makeRangeParameter (static_cast<VT> (kind), range.first, range.second, "unit");

            for (const auto x : inputs)
            {
                const auto text = parameter.GetValueAsText (x);
                // Only length and encoding are checked here; written out in full, a value near
                // 1e30 alone takes 31 digits before sign, decimals and unit.
                EXPECT_LE (text.size(), longestText) << kind << " at " << x;
                EXPECT_TRUE (isValidUtf8 (text)) << kind << " at " << x;
            }
        }
    }
}

} // namespace
