/*
 * Binds a ParameterSlider to real parameters and checks the range, the value text and the mouse
 * behaviour that result. BoundKnob owns both halves and does the binding; the tests then set
 * values directly or play presses, drags and clicks through a MouseDriver and read the knob's
 * value or its text box. Two parameters serve throughout: one with named modes, which gives a
 * stepped knob, and a logarithmic duration, which gives a continuous one. Knob values run from 0
 * to 1 for both, so expected results are fractions of the range, not seconds or mode numbers.
 */
#include "ParameterSlider.h"
#include "support/EditorProbes.h"
#include "support/EditorPromises.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using juce::ModifierKeys;
using juce::ValueTranslation;

constexpr int valueBoxHeight = 20;

// Mode i of these seven sits at knob value i / 6, so "now", at index 3, is 0.5.
const std::vector<std::string> timeOffsetNames { "-1 bar", "-2 beats", "-1 beat", "now", "+1 beat", "+2 beats", "+1 bar" };

std::unique_ptr<juce::AudioParameterFloatKelvaro> makeModes (int modeCount, std::vector<std::string> names)
{
    // The last argument picks the middle mode as default by integer division: 7 / 2 is 3, the
    // value 0.5 that a double click returns to.
    return std::make_unique<juce::AudioParameterFloatKelvaro> ("offset", "Time offset", 0.0f, 1.0f,
                                                               modeCount, std::move (names), modeCount / 2);
}

std::unique_ptr<juce::AudioParameterFloatKelvaro> makeCrossfade()
{
    // The default of 0.31 is a knob position, not a time; the limits before it are in seconds.
    return std::make_unique<juce::AudioParameterFloatKelvaro> ("xfade", "Crossfade", 0.00010001f, 0.20001f, 0.31f,
                                                               ValueTranslation::LogDuration, "s");
}

/** A knob bound to a parameter, narrower than the 100 px its value box asks for. */
struct BoundKnob
{
    explicit BoundKnob (std::unique_ptr<juce::AudioParameterFloatKelvaro> parameterToBind)
        : parameter (std::move (parameterToBind))
    {
        knob.setBounds (0, 0, 80, 80);
        // The style passed here is deliberately not the one the knob ends up with: the range test
        // expects RotaryVerticalDrag whatever the caller asks for.
        knob.Assign (parameter.get(), juce::Slider::LinearHorizontal);
    }

    // Searched for on each call because a JUCE slider can replace its label when its look or text
    // box style changes. The knob keeps ownership.
    juce::Label* valueBox() const { return findValueBox (knob); }

    // Must be declared before the knob, which is given a bare pointer to it: members are destroyed
    // in reverse order, so the parameter outlives the knob.
    std::unique_ptr<juce::AudioParameterFloatKelvaro> parameter;
    ParameterSlider knob;
};

//==============================================================================
struct RangeCase
{
    const char* what;
    // A factory rather than a parameter, because GoogleTest copies its cases and a unique_ptr
    // cannot be copied. Each run also gets a fresh parameter.
    std::function<std::unique_ptr<juce::AudioParameterFloatKelvaro>()> make;
    double maximum;
    double interval;
};

void PrintTo (const RangeCase& c, std::ostream* os) { *os << c.what; }

class ParameterSliderRange : public testing::TestWithParam<RangeCase> {};

TEST_P (ParameterSliderRange, FollowsTheParametersGrid)
{
    BoundKnob bound (GetParam().make());

    EXPECT_EQ (bound.knob.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (bound.knob.getMaximum(), GetParam().maximum);
    EXPECT_DOUBLE_EQ (bound.knob.getInterval(), GetParam().interval);
    EXPECT_EQ (bound.knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
}

// The interval is 1 / (modes - 1) and the maximum is the position of the last named mode, at most
// 1. Seven modes with four names end at index 3, so 3 / 6 is 0.5. Without names one step of 1/6
// remains, so the range is never empty. With one mode or none there is no step to compute and the
// knob is continuous.
INSTANTIATE_TEST_SUITE_P (Parameters, ParameterSliderRange, testing::Values (
    RangeCase { "seven modes: a detent per mode", [] { return makeModes (7, timeOffsetNames); }, 1.0, 1.0 / 6.0 },
    RangeCase { "range parameter: continuous", [] { return makeCrossfade(); }, 1.0, 0.0 },
    RangeCase { "a single mode: continuous", [] { return makeModes (1, { "only" }); }, 1.0, 0.0 },
    RangeCase { "no modes at all: continuous", [] { return makeModes (0, {}); }, 1.0, 0.0 },
    RangeCase { "fewer names than modes: stops at the last name", [] { return makeModes (7, { "a", "b", "c", "d" }); }, 0.5, 1.0 / 6.0 },
    RangeCase { "more names than modes: stays within 0..1", [] { return makeModes (3, timeOffsetNames); }, 1.0, 0.5 },
    RangeCase { "no names for its modes: keeps one step", [] { return makeModes (7, {}); }, 1.0 / 6.0, 1.0 / 6.0 }),
    [] (const auto& testCase)
    {
        // Test names allow only letters, digits and underscores, so punctuation is dropped and
        // spaces become underscores: "seven modes: a detent per mode" turns into
        // "seven_modes_a_detent_per_mode". The descriptions must still differ after that.
        return juce::String (testCase.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyz ").replace (" ", "_").toStdString();
    });

//==============================================================================
struct TextCase
{
    double value;
    const char* text;
};

TEST (ParameterSlider, ValueBoxShowsTheTimeOffsetModeNames)
{
    BoundKnob bound (makeModes (7, timeOffsetNames));

    for (size_t mode = 0; mode < timeOffsetNames.size(); ++mode)
    {
        // Even without notification the slider refreshes its text box, so the label can be read
        // straight away.
        bound.knob.setValue ((double) mode / 6.0, juce::dontSendNotification);
        EXPECT_EQ (bound.valueBox()->getText().toStdString(), timeOffsetNames[mode]);
    }
}

TEST (ParameterSlider, ValueBoxShowsTheCrossfadeDuration)
{
    // The range from 0.0001 s to 0.2 s spans a factor of 2000. On a logarithmic scale 0.31 lies at
    // about 2000^0.31, or 10.5 times the minimum, which is shown rounded as 1 ms.
    static constexpr std::array cases { TextCase { 0.0, "100 micros" }, TextCase { 0.31, "1 ms" }, TextCase { 1.0, "200 ms" } };
    BoundKnob bound (makeCrossfade());

    for (const auto& c : cases)
    {
        bound.knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (bound.valueBox()->getText(), c.text) << c.value;
    }
}

TEST (ParameterSlider, ValueBoxIsReadOnlyAndSitsBelowTheKnob)
{
    BoundKnob bound (makeCrossfade());

    EXPECT_FALSE (bound.knob.isTextBoxEditable());
    EXPECT_EQ (bound.knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    // In the 80 by 80 knob this is the strip at y 60, 80 wide and 20 high: the box gives up its
    // wished width instead of sticking out.
    EXPECT_EQ (bound.valueBox()->getBounds(), bound.knob.getLocalBounds().removeFromBottom (valueBoxHeight));
    EXPECT_EQ (bound.valueBox()->findColour (juce::Label::textColourId), EditorPromises::valueText);
    EXPECT_EQ (bound.valueBox()->findColour (juce::Label::outlineColourId), EditorPromises::valueBoxOutline);
}

TEST (ParameterSlider, AssigningNoParameterLeavesThePlainKnob)
{
    ParameterSlider knob;
    knob.Assign (nullptr, juce::Slider::RotaryVerticalDrag);

    EXPECT_EQ (knob.parameter, nullptr);
    // 10 is the upper end of JUCE's default slider range, so it shows that no range was set.
    EXPECT_EQ (knob.getMaximum(), 10.0);
}

//==============================================================================
struct DragCase
{
    const char* what;
    // Decides the travel for the whole drag; the modifiers in the next field must not alter it.
    ModifierKeys atPress;
    ModifierKeys whileDragging;
    // Total distance from the press, not the length of one move.
    float pixelsUp;
    double expectedValue;
};

void PrintTo (const DragCase& c, std::ostream* os) { *os << c.what; }

class ParameterSliderDrag : public testing::TestWithParam<DragCase> {};

// Dragging must always move the value by distance alone: velocity mode would not.
TEST_P (ParameterSliderDrag, MovesByTheTravelChosenAtPress)
{
    const auto& c = GetParam();
    BoundKnob bound (makeCrossfade());
    MouseDriver mouse (bound.knob);

    mouse.press (c.atPress);
    // Two moves tell distance from speed. Both are measured from the press: with 125 px the moves
    // go to 62.5 and then 125, giving 125 / 250 = 0.5, where adding them up would give 0.75.
    mouse.dragUpBy (c.pixelsUp / 2.0f, c.whileDragging);
    mouse.dragUpBy (c.pixelsUp, c.whileDragging);
    mouse.release (c.whileDragging);

    // The expected values also rely on the knob starting at 0, since binding does not move it to
    // the parameter's default.
    EXPECT_NEAR (bound.knob.getValue(), c.expectedValue, 1.0e-9);
}

// Alt makes the travel ten times longer, 2500 px instead of 250. The mid-drag cases would show a
// change of travel clearly: 1250 px at normal travel would hit the end at 1.0, and 125 px at fine
// travel would reach only 0.05.
INSTANTIATE_TEST_SUITE_P (Travel, ParameterSliderDrag, testing::Values (
    DragCase { "250 px sweep the range", {}, {}, 250.0f, 1.0 },
    DragCase { "125 px sweep half", {}, {}, 125.0f, 0.5 },
    DragCase { "with Alt 2500 px sweep the range", ModifierKeys::altModifier, ModifierKeys::altModifier, 2500.0f, 1.0 },
    DragCase { "with Alt 1250 px sweep half", ModifierKeys::altModifier, ModifierKeys::altModifier, 1250.0f, 0.5 },
    DragCase { "Alt released mid drag stays fine", ModifierKeys::altModifier, {}, 1250.0f, 0.5 },
    DragCase { "Alt pressed mid drag stays normal", {}, ModifierKeys::altModifier, 125.0f, 0.5 },
    DragCase { "Control held stays absolute", {}, ModifierKeys::ctrlModifier, 125.0f, 0.5 },
    DragCase { "Command held stays absolute", {}, ModifierKeys::commandModifier, 125.0f, 0.5 },
    DragCase { "Control Alt Command held stays absolute", {}, ModifierKeys::ctrlAltCommandModifiers, 125.0f, 0.5 }),
    [] (const auto& testCase)
    {
        return juce::String (testCase.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyzACDM0123456789 ").replace (" ", "_").toStdString();
    });

TEST (ParameterSlider, NoModifierSwitchesToVelocityDragging)
{
    BoundKnob bound (makeCrossfade());

    EXPECT_FALSE (bound.knob.getVelocityBasedMode());
    // JUCE sliders by default let a held modifier swap the drag mode, so turning velocity mode off
    // is not enough; the swap must be off too.
    EXPECT_FALSE (bound.knob.getVelocityModeIsSwappable());
}

//==============================================================================
struct ClickCase
{
    const char* what;
    ModifierKeys keys;
    bool resets;
};

void PrintTo (const ClickCase& c, std::ostream* os) { *os << c.what; }

class ParameterSliderClick : public testing::TestWithParam<ClickCase> {};

TEST_P (ParameterSliderClick, ResetsToTheDefaultOnlyWithExactlyControl)
{
    BoundKnob bound (makeCrossfade());
    // Any start value away from the default of 0.31 will do; otherwise a reset could not be told
    // from no change.
    bound.knob.setValue (0.8, juce::dontSendNotification);
    MouseDriver mouse (bound.knob);

    mouse.press (GetParam().keys);
    mouse.release (GetParam().keys);

    // Compared as floats because the default is held as the float 0.31f, which is not equal to the
    // double 0.31.
    EXPECT_FLOAT_EQ ((float) bound.knob.getValue(), GetParam().resets ? 0.31f : 0.8f);
}

// The combinations with Shift and Alt contain Control too, so a check that merely asks whether
// Control is down would fail them.
INSTANTIATE_TEST_SUITE_P (Modifiers, ParameterSliderClick, testing::Values (
    ClickCase { "Control", ModifierKeys::ctrlModifier, true },
    ClickCase { "ControlShift", ModifierKeys (ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier), false },
    ClickCase { "ControlAlt", ModifierKeys (ModifierKeys::ctrlModifier | ModifierKeys::altModifier), false },
    ClickCase { "Plain", ModifierKeys(), false },
    ClickCase { "Shift", ModifierKeys::shiftModifier, false }),
    [] (const auto& testCase) { return std::string (testCase.param.what); });

TEST (ParameterSlider, ControlShiftClickStartsAnOrdinaryDrag)
{
    BoundKnob bound (makeCrossfade());
    const ModifierKeys controlShift (ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier);
    MouseDriver mouse (bound.knob);

    mouse.press (controlShift);
    mouse.dragUpBy (125.0f, controlShift);

    // Shift alongside Control turns off the reset and leaves the normal travel: 125 of 250 px from
    // 0 is 0.5. A reset at the press would have started the drag from 0.31.
    EXPECT_DOUBLE_EQ (bound.knob.getValue(), 0.5);
}

TEST (ParameterSlider, DoubleClickResetsToTheDefault)
{
    BoundKnob bound (makeModes (7, timeOffsetNames));
    // Starts at the last mode, so the return to the middle one is a visible change.
    bound.knob.setValue (1.0, juce::dontSendNotification);

    MouseDriver (bound.knob).doubleClick();

    EXPECT_DOUBLE_EQ (bound.knob.getValue(), 0.5);
}
} // namespace
