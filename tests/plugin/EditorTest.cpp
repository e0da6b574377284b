/*
 * Tests the effect's editor from both sides: what it paints, what its knobs send to the host and
 * request of the processor, and how it follows values that the host sets. The fixture EditorWindow
 * owns the processor and an editor that openEditor() makes on demand. A typical test sets
 * parameters with setAsHost, opens the editor, attaches a HostNotifications and then acts through
 * a MouseDriver or, at a window scale, a ScaledWindowUser. The order matters: knobs can be looked
 * up only while an editor is open, and a recorder attached after opening hears just what the
 * gesture sends.
 */
#include "EffectControls.h"
#include "PluginEditor.h"
#include "support/EditorProbes.h"
#include "support/EditorPromises.h"
#include "support/TestDisplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
/** The effect, with the recalculation requests the editor makes made visible. */
class ObservedProcessor : public KelvaroAudioProcessor
{
public:
    /** Whether a recalculation was requested since the last call; clears the request. */
    bool takeRecalculationRequest() { return preCalculatePending.exchange (false); }
};

/** Records what a parameter tells the host. */
class HostNotifications : private juce::AudioProcessorParameter::Listener
{
public:
    // The parameter must outlive this recorder, which stays registered as its listener until the
    // destructor runs.
    explicit HostNotifications (juce::AudioProcessorParameter& parameterToWatch)
        : parameter (parameterToWatch)
    {
        parameter.addListener (this);
    }

    ~HostNotifications() override
    {
        parameter.removeListener (this);
    }

    // The normalised values, 0 to 1, in the order they were sent.
    std::vector<float> values;

    /** Everything in order, as words: "begin", "value" and "end", each followed by a space. */
    std::string sequence;

private:
    // Called when a value is set with notification, which a bare setValue does not do. That is why
    // setAsHost leaves no trace here and what is recorded comes from the editor.
    void parameterValueChanged (int, float newValue) override
    {
        values.push_back (newValue);
        sequence += "value ";
    }

    void parameterGestureChanged (int, bool gestureIsStarting) override
    {
        sequence += gestureIsStarting ? "begin " : "end ";
    }

    juce::AudioProcessorParameter& parameter;
};

/** Writes a parameter as the host does: the value alone, with nothing sent back. */
void setAsHost (juce::AudioProcessorParameter& parameter, float value)
{
    parameter.setValue (value);
}

// The area's right and bottom edges are exclusive. A pixel outside the image reads as transparent
// black and is put to the predicate like the others.
int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> matches)
{
    auto count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += matches (image.getPixelAt (x, y)) ? 1 : 0;

    return count;
}

/** Pixels from a knob's centre to where its grey body ends, in one direction. */
int bodyReach (const juce::Image& image, juce::Point<int> centre, juce::Point<int> direction)
{
    const auto isBody = [] (juce::Colour c)
    {
        // Equal channels make it grey, and the floor of 0x40 excludes darker greys. Transparent
        // black, read outside the image, fails it too, so the walk ends at the image's edge at the
        // latest.
        return c.getRed() == c.getGreen() && c.getGreen() == c.getBlue() && c.getRed() >= 0x40;
    };

    auto reach = 0;

    // Tests the next pixel before stepping onto it, so the centre itself is never looked at. If
    // the first three neighbours are body and the fourth is not, the result is 3.
    while (isBody (image.getPixelAt (centre.x + direction.x * (reach + 1), centre.y + direction.y * (reach + 1))))
        ++reach;

    return reach;
}

class EditorWindow : public testing::Test
{
protected:
    EditorWindow()
    {
        // Drops a request that may be left from construction, so that it cannot pass for one the
        // editor made.
        processor.takeRecalculationRequest();
    }

    // Returns nothing because ASSERT_NE needs a void function. A second call replaces the editor,
    // and the new one is made before the old one is destroyed, so references to old knobs end
    // there.
    void openEditor()
    {
        editor.reset (dynamic_cast<ZantherAudioProcessorEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);
    }

    // Searches the editor's direct children, so an editor must be open, and the reference is good
    // only as long as that editor. A missing knob throws, which fails the test with the
    // parameter's ID instead of returning null.
    ParameterSlider& knobFor (const juce::String& parameterID) const
    {
        for (auto* child : editor->getChildren())
            if (auto* knob = dynamic_cast<ParameterSlider*> (child);
                knob != nullptr && knob->parameter != nullptr && knob->parameter->paramID == parameterID)
                return *knob;

        throw std::logic_error ("no knob for the parameter " + parameterID.toStdString());
    }

    ParameterSlider& timeOffsetKnob() const { return knobFor (EffectControls::TimeOffset::id); }
    ParameterSlider& crossfadeKnob() const { return knobFor (EffectControls::Crossfade::id); }

    juce::AudioProcessorParameter& timeOffset() const { return *processor.timeOffsetParameter; }
    juce::AudioProcessorParameter& crossfade() const { return *processor.crossfadeParameter; }

    // Declared before the editor so that it is destroyed after it: the editor works on this
    // processor until its own end.
    ObservedProcessor processor;
    std::unique_ptr<ZantherAudioProcessorEditor> editor;
};

//==============================================================================
TEST_F (EditorWindow, IsAFixedSizeWindowMadeByTheProcessor)
{
    EXPECT_TRUE (processor.hasEditor());
    openEditor();

    EXPECT_EQ (editor->getWidth(), EditorPromises::width);
    EXPECT_EQ (editor->getHeight(), EditorPromises::height);
    EXPECT_FALSE (editor->isResizable());
}

TEST_F (EditorWindow, PaintsBackgroundTitleBarAndTexts)
{
    using namespace EditorPromises;
    openEditor();
    const auto image = paintToImage (*editor);
    const auto window = editor->getLocalBounds();
    const auto bar = editor->getTitleBarArea();

    // The bar runs across the top of the window, with the background from below it to the bottom.
    EXPECT_EQ (bar.getPosition(), window.getPosition());
    EXPECT_EQ (bar.getWidth(), window.getWidth());

    // Bottom and right edges are exclusive: the bar's bottom left is already the first row below
    // the bar, whereas the window's corners must move one pixel inwards to lie within the image.
    for (const auto& point : { bar.getBottomLeft(), window.getBottomLeft().translated (0, -1),
                               window.getBottomRight().translated (-1, -1) })
        EXPECT_EQ (image.getPixelAt (point.x, point.y), background) << point.toString();

    for (int y = bar.getY(); y < bar.getBottom(); ++y)
    {
        EXPECT_EQ (image.getPixelAt (bar.getX(), y), titleBar) << y;
        EXPECT_EQ (image.getPixelAt (bar.getRight() - 1, y), titleBar) << y;
    }

    struct TextBox
    {
        const char* what;
        juce::Rectangle<int> area;
        juce::Colour under;
    };

    using Editor = ZantherAudioProcessorEditor;
    const std::array boxes { TextBox { "title", editor->getTitleArea(), titleBar },
                             TextBox { "version", editor->getVersionArea(), background },
                             TextBox { "Time offset caption", Editor::getCaptionArea (timeOffsetKnob()), background },
                             TextBox { "Crossfade caption", Editor::getCaptionArea (crossfadeKnob()), background } };

    // More than 40 pixels unlike the ground behind them show that something was drawn in the box.
    // Which text it is remains unchecked here.
    for (const auto& box : boxes)
        EXPECT_GT (countPixels (image, box.area, [&] (auto c) { return c != box.under; }), 40) << box.what;

    for (auto* knob : { &timeOffsetKnob(), &crossfadeKnob() })
    {
        auto* valueBox = findValueBox (*knob);
        ASSERT_NE (valueBox, nullptr) << knob->parameter->name;
        // The value box lies inside the knob, so its bounds are converted to the editor's
        // coordinates, which are those of the image.
        const auto area = editor->getLocalArea (valueBox, valueBox->getLocalBounds());

        // Antialiased edges blend with the ground, so this asks for at least one pixel in the
        // exact text colour.
        EXPECT_GT (countPixels (image, area, [] (auto c) { return c == valueText; }), 0) << knob->parameter->name;
    }
}

TEST_F (EditorWindow, KnobsAreCentredOnTheSameLine)
{
    // The grey body fills this much of a knob's radius.
    constexpr double bodyOfRadius = 0.8;

    // At 0 both pointers point down to the left, clear of the four directions measured.
    setAsHost (timeOffset(), 0.0f);
    setAsHost (crossfade(), 0.0f);
    openEditor();
    const auto image = paintToImage (*editor);
    const std::array knobs { findKnobGeometry (*editor, timeOffsetKnob()), findKnobGeometry (*editor, crossfadeKnob()) };

    EXPECT_EQ (knobs[0].centre.y, knobs[1].centre.y);

    for (const auto& knob : knobs)
    {
        // Rounding the centre to a whole pixel can shorten one side and lengthen the other, hence
        // the small tolerances below.
        const auto centre = knob.centre.roundToInt();
        SCOPED_TRACE (centre.toString());
        const auto left = bodyReach (image, centre, { -1, 0 });
        const auto right = bodyReach (image, centre, { 1, 0 });
        const auto up = bodyReach (image, centre, { 0, -1 });
        const auto down = bodyReach (image, centre, { 0, 1 });

        // With a radius of 40, for example, the body should reach 32 pixels, and 30 to 34 pass.
        EXPECT_NEAR (left, bodyOfRadius * knob.radius, 2);
        EXPECT_NEAR (left, right, 1);
        EXPECT_NEAR (up, down, 2);
    }
}

TEST_F (EditorWindow, LargeKnobShowsSevenMarksAndSmallKnobEleven)
{
    // Painted four times larger, so that even the small knob's hairline marks fill whole pixels.
    constexpr float scale = 4.0f;
    openEditor();
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);

    // The geometry is in the editor's units while the image has four pixels to each, so the scale
    // is passed along.
    EXPECT_EQ (countKnobMarks (image, findKnobGeometry (*editor, timeOffsetKnob()), scale), 7);
    EXPECT_EQ (countKnobMarks (image, findKnobGeometry (*editor, crossfadeKnob()), scale), 11);
}

TEST_F (EditorWindow, ClicksWhereTheKnobsOverlapGoToTheCrossfadeKnob)
{
    openEditor();
    // getComponentAt finds nothing in an invisible component, so the editor is shown first,
    // without needing a window.
    editor->setVisible (true);
    const auto& crossfadeOnTop = crossfadeKnob();
    const auto overlap = timeOffsetKnob().getBounds().getIntersection (crossfadeOnTop.getBounds());
    ASSERT_FALSE (overlap.isEmpty());

    for (const auto& point : { overlap.getTopLeft(), overlap.getCentre(), overlap.getBottomRight().translated (-1, -1) })
    {
        auto* hit = editor->getComponentAt (point);
        // The hit may be a child of the knob, such as its value box, which counts as the knob. A
        // null hit fails both conditions.
        EXPECT_TRUE (hit == &crossfadeOnTop || crossfadeOnTop.isParentOf (hit)) << point.toString();
    }
}

//==============================================================================
TEST_F (EditorWindow, OpensShowingTheParameterValues)
{
    // Set before opening, and no timer tick follows, so the knobs must take these values as the
    // editor is made.
    setAsHost (timeOffset(), EffectControls::TimeOffset::valueOf ("+2 beats"));
    setAsHost (crossfade(), 0.9f);
    openEditor();

    EXPECT_FLOAT_EQ ((float) timeOffsetKnob().getValue(), EffectControls::TimeOffset::valueOf ("+2 beats"));
    EXPECT_FLOAT_EQ ((float) crossfadeKnob().getValue(), 0.9f);
}

TEST_F (EditorWindow, EveryDragStepReachesTheHostAndRequestsRecalculation)
{
    // Distances count from the press, not from the step before. 42 px gives 0.5 + 42 / 250 =
    // 0.668, which snaps to 4/6, and 84 px gives 0.836, which snaps to 5/6. 200 px would reach 1.3
    // and stops at 1, and -125 px arrives exactly at 0.
    struct Step
    {
        float pixelsUp;
        float value;
    };

    // From "now" (0.5), 250 px for the whole range, snapping to sixths.
    const std::array steps { Step { 42.0f, EffectControls::TimeOffset::valueOf ("+1 beat") }, Step { 84.0f, EffectControls::TimeOffset::valueOf ("+2 beats") },
                             Step { 200.0f, 1.0f }, Step { -125.0f, 0.0f } };

    openEditor();
    HostNotifications sent (timeOffset());
    MouseDriver mouse (timeOffsetKnob());
    mouse.press();

    for (size_t i = 0; i < steps.size(); ++i)
    {
        mouse.dragUpBy (steps[i].pixelsUp);

        EXPECT_FLOAT_EQ (timeOffset().getValue(), steps[i].value);
        // An ASSERT, because back() on the next line must not be called on an empty vector.
        // Exactly one value per step also rules out repeated sends.
        ASSERT_EQ (sent.values.size(), i + 1);
        EXPECT_FLOAT_EQ (sent.values.back(), steps[i].value);
        // Taking the request clears it, so each step has to make a new one.
        EXPECT_TRUE (processor.takeRecalculationRequest());
    }

    // Closing mid-drag keeps the last value sent and sends nothing more.
    editor.reset();
    EXPECT_FLOAT_EQ (timeOffset().getValue(), 0.0f);
    EXPECT_EQ (sent.values.size(), steps.size());
}

TEST_F (EditorWindow, ControlClickSendsTheDefaultToTheHost)
{
    // Starts away from the default, so that the reset has something to change.
    setAsHost (crossfade(), 0.8f);
    openEditor();
    HostNotifications sent (crossfade());

    MouseDriver mouse (crossfadeKnob());
    mouse.press (juce::ModifierKeys::ctrlModifier);
    mouse.release (juce::ModifierKeys::ctrlModifier);

    EXPECT_FLOAT_EQ (crossfade().getValue(), EffectControls::Crossfade::defaultValue);
    EXPECT_EQ (sent.values.size(), 1u);
    EXPECT_TRUE (processor.takeRecalculationRequest());
}

TEST_F (EditorWindow, HostChangesShowWithinOneTickAndAreNotSentBack)
{
    openEditor();
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), EditorPromises::refreshIntervalMs);

    HostNotifications timeOffsetSent (timeOffset());
    HostNotifications crossfadeSent (crossfade());
    setAsHost (timeOffset(), EffectControls::TimeOffset::valueOf ("+2 beats"));
    setAsHost (crossfade(), 1.0f);

    // Called directly in place of one timer tick, so the test needs no running message loop.
    editor->timerCallback();

    auto& knob = timeOffsetKnob();
    EXPECT_FLOAT_EQ ((float) knob.getValue(), EffectControls::TimeOffset::valueOf ("+2 beats"));
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "+2 beats");
    EXPECT_FLOAT_EQ ((float) crossfadeKnob().getValue(), 1.0f);

    // The sequence holds gestures as well as values, so an empty one shows that the editor sent
    // back neither.
    EXPECT_EQ (timeOffsetSent.sequence, "");
    EXPECT_EQ (crossfadeSent.sequence, "");
    // The editor must not ask for a recalculation merely because it shows a value the host has
    // set.
    EXPECT_FALSE (processor.takeRecalculationRequest());
}

//==============================================================================
/** What a user can do to the "Crossfade" knob of an open editor. */
struct KnobUser
{
    MouseDriver mouse;
    ParameterSlider& knob;
    // A reference to the fixture's pointer, so that a gesture can close the editor itself. After
    // that, knob and mouse refer to a component that is gone and must not be used.
    std::unique_ptr<ZantherAudioProcessorEditor>& editor;
};

// One interaction: the text names the test, act performs it, and expected is a regular expression
// for the sequence that HostNotifications records, including the space after each word.
struct GestureCase
{
    const char* what;
    std::function<void (KnobUser&)> act;
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's text instead
// of the bytes of the struct.
void PrintTo (const GestureCase& c, std::ostream* os) { *os << c.what; }

class KnobGestures : public EditorWindow,
                     public testing::WithParamInterface<GestureCase> {};

// Hosts record touch automation from these: every change must lie inside one begin and end.
TEST_P (KnobGestures, WrapEveryChangeSentToTheHost)
{
    // 0.8 differs from the default, so resets are real changes, and it leaves room for the drags
    // and the arrow key downwards and for the wheel upwards.
    setAsHost (crossfade(), 0.8f);
    openEditor();
    HostNotifications sent (crossfade());
    auto& knob = crossfadeKnob();
    KnobUser user { MouseDriver (knob), knob, editor };

    GetParam().act (user);

    // MatchesRegex must match the whole string, so a value outside a gesture, or a gesture left
    // open, fails the test.
    EXPECT_THAT (sent.sequence, testing::MatchesRegex (GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P (Interactions, KnobGestures, testing::Values (
    GestureCase { "drag", [] (KnobUser& u)
                  {
                      u.mouse.press();
                      u.mouse.dragUpBy (-40.0f);
                      u.mouse.dragUpBy (-80.0f);
                      u.mouse.release();
                  },
                  "begin (value )+end " },
    GestureCase { "press and release without moving", [] (KnobUser& u)
                  {
                      // A press without movement may open and close an empty gesture or send
                      // nothing at all, but it must not send a value.
                      u.mouse.press();
                      u.mouse.release();
                  },
                  "(begin end )?" },
    GestureCase { "Control-click reset", [] (KnobUser& u)
                  {
                      u.mouse.press (juce::ModifierKeys::ctrlModifier);
                      u.mouse.release (juce::ModifierKeys::ctrlModifier);
                  },
                  "begin value end " },
    GestureCase { "double-click reset", [] (KnobUser& u) { u.mouse.doubleClick(); },
                  "(begin end )?begin value end " },
    GestureCase { "wheel step", [] (KnobUser& u) { u.mouse.turnWheelUp (0.5f); },
                  "begin value end " },
    GestureCase { "arrow key", [] (KnobUser& u) { u.knob.keyPressed (juce::KeyPress (juce::KeyPress::downKey)); },
                  "begin value end " },
    GestureCase { "editor closed mid-drag", [] (KnobUser& u)
                  {
                      u.mouse.press();
                      u.mouse.dragUpBy (-40.0f);
                      // The button is still down here, so the closing \"end\" has to come from the
                      // editor's destruction, as no release follows.
                      u.editor.reset();
                  },
                  "begin value end " }),
    [] (const auto& testCase)
    {
        // Test names may hold only letters, digits and underscores. The capital C is kept for one
        // case: \"Control-click reset\" becomes \"Controlclick_reset\". Names must still differ
        // from one another after this.
        return juce::String (testCase.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyzC ").replace (" ", "_").toStdString();
    });
//==============================================================================
/** Drives the editor as a user does through a host's window at a scale: the editor inside a
    frame on the desktop as JUCE's wrappers put it, with the mouse moving in the frame's
    pixels, the scale times the editor's units.
*/
class ScaledWindowUser
{
public:
    ScaledWindowUser (juce::AudioProcessorEditor& editorToUse, float scaleToUse)
        : editor (editorToUse), scale (scaleToUse)
    {
        // The scale comes before the frame is measured: getLocalArea carries the editor's bounds
        // through its transform, so an editor of 300 x 200 at scale 2 gets a frame of 600 x 400.
        editor.setScaleFactor (scale);
        frame.addAndMakeVisible (editor);
        frame.setBounds (frame.getLocalArea (&editor, editor.getLocalBounds()));
        // Creates the native window, and with it the peer that getPeer() dereferences. This needs
        // a display.
        frame.addToDesktop (0);
        frame.setVisible (true);
    }

    ~ScaledWindowUser()
    {
        // The modifiers are global state, so an Alt key left over from a fine drag would otherwise
        // reach the next gesture.
        juce::ModifierKeys::currentModifiers = {};
        // The fixture owns the editor and keeps it beyond the frame, so it is taken out before the
        // frame is destroyed.
        frame.removeChildComponent (&editor);
    }

    /** Presses at the knob's centre, drags up by the units, and releases. */
    void dragUp (juce::Component& knob, float units, juce::ModifierKeys keys)
    {
        constexpr int steps = 10;
        const auto start = getCentreInFrame (knob);
        const auto held = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
        // Set globally as well as sent with the event, so that code asking for the current
        // modifiers sees the same keys as the event carries.
        juce::ModifierKeys::currentModifiers = held;
        send (start, held);

        for (int step = 1; step <= steps; ++step)
            send (start.translated (0.0f, -units * scale * (float) step / (float) steps), held);

        // Without the left button's flag the same kind of event counts as the release. It is sent
        // where the last step ended, so it adds no movement. For 50 units at scale 2, the ten
        // steps of 10 pixels end 100 pixels above the start.
        juce::ModifierKeys::currentModifiers = keys;
        send (start.translated (0.0f, -units * scale), keys);
    }

    void turnWheelUp (juce::Component& knob, float amount)
    {
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = amount;
        // Only the position depends on the scale. The wheel's amount is not a distance in pixels
        // and is passed on as it is.
        getPeer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, getCentreInFrame (knob), nextTime(), wheel);
    }

private:
    juce::ComponentPeer& getPeer() const    { return *frame.getPeer(); }

    juce::Point<float> getCentreInFrame (juce::Component& knob) const
    {
        // Converts through the editor's transform, so the result is already in the frame's pixels
        // and needs no further scaling.
        return frame.getLocalPoint (&knob, knob.getLocalBounds().getCentre().toFloat());
    }

    void send (juce::Point<float> position, juce::ModifierKeys held)
    {
        getPeer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, held,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    nextTime());
    }

    juce::int64 nextTime()
    {
        // Far enough apart that no two presses count as a double-click.
        return time += 1000;
    }

    juce::AudioProcessorEditor& editor;
    const float scale;
    juce::Component frame;
    juce::int64 time = juce::Time::currentTimeMillis();
};

/** A gesture on the "Crossfade" knob, in the editor's units, and where it leaves the knob
    from its default of 0.31 (negative where only the sameness at every scale is promised).
*/
struct ScaledGestureCase
{
    const char* what;
    std::function<void (ScaledWindowUser&, juce::Component& knob)> act;
    double expected;
};

void PrintTo (const ScaledGestureCase& c, std::ostream* os) { *os << c.what; }

class ScaledKnobGestures : public EditorWindow,
                           public testing::WithParamInterface<ScaledGestureCase>
{
protected:
    float valueAfterGestureAt (float scale)
    {
        // Brings both runs to the same starting value. It comes before openEditor() so that the
        // new editor opens showing it.
        crossfade().setValue (EffectControls::Crossfade::defaultValue);
        openEditor();
        // Destroyed on return, which frees the editor from its frame before the next call replaces
        // it.
        ScaledWindowUser user (*editor, scale);
        GetParam().act (user, crossfadeKnob());
        return crossfade().getValue();
    }
};

TEST_P (ScaledKnobGestures, MoveTheValueAsFarAtTwiceTheScaleAsAtOnce)
{
    // Checked before any window is opened, since the gestures go through a native peer.
    if (! hasDisplay())
        GTEST_SKIP() << "no display to open a window on (on Linux, run under xvfb-run)";

    const LenientXErrors lenientXErrors;
    const auto atOne = valueAfterGestureAt (1.0f);

    // Without this, a gesture that did nothing at either scale would pass the comparison below.
    EXPECT_NE (atOne, EffectControls::Crossfade::defaultValue);
    EXPECT_FLOAT_EQ (valueAfterGestureAt (2.0f), atOne);

    // A negative expectation marks a case without a promised value, such as the wheel step. The
    // plain drag promises 0.31 + 50 / 250 = 0.51.
    if (GetParam().expected >= 0.0)
    {
        EXPECT_NEAR (atOne, GetParam().expected, 1.0e-6);
    }
}

// A drag sweeps the whole range over 250 units, or over 2500 with Alt held at its start.
INSTANTIATE_TEST_SUITE_P (Interactions, ScaledKnobGestures, testing::Values (
    ScaledGestureCase { "drag of 50 units", [] (ScaledWindowUser& u, juce::Component& knob) { u.dragUp (knob, 50.0f, {}); }, 0.51 },
    ScaledGestureCase { "fine drag of 400 units", [] (ScaledWindowUser& u, juce::Component& knob)
                        {
                            // Alt is down from the press on, so the slow range applies: 0.31 + 400
                            // / 2500 = 0.47. At the normal rate the same distance would run into
                            // the top of the range.
                            u.dragUp (knob, 400.0f, juce::ModifierKeys::altModifier);
                        },
                        0.47 },
    ScaledGestureCase { "wheel step", [] (ScaledWindowUser& u, juce::Component& knob) { u.turnWheelUp (knob, 0.5f); }, -1.0 }),
    [] (const auto& testCase)
    {
        // Digits are kept here because the texts contain distances: \"drag of 50 units\" becomes
        // \"drag_of_50_units\".
        return juce::String (testCase.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789 ").replace (" ", "_").toStdString();
    });
} // namespace
