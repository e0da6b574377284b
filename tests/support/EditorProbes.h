#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "KelvaroLookAndFeel.h"

#include <cmath>

/** Drives a component with mouse events as a window would, setting the held modifier
    keys first, so code that asks for the current modifiers sees what the event carries.
*/
class MouseDriver
{
public:
    explicit MouseDriver (juce::Component& targetToDrive)
        : target (targetToDrive),
          pressPosition (targetToDrive.getLocalBounds().getCentre().toFloat())
    {
    }

    ~MouseDriver()
    {
        juce::ModifierKeys::currentModifiers = {};
    }

    void press (juce::ModifierKeys keys = {})
    {
        target.mouseDown (makeEvent (pressPosition, keys, 1));
    }

    /** Moves the held mouse to the given number of pixels above where it was pressed. */
    void dragUpBy (float pixels, juce::ModifierKeys keys = {})
    {
        target.mouseDrag (makeEvent (pressPosition.translated (0.0f, -pixels), keys, 1));
    }

    void release (juce::ModifierKeys keys = {})
    {
        target.mouseUp (makeEvent (pressPosition, keys, 1));
    }

    void doubleClick()
    {
        press();
        release();
        target.mouseDown (makeEvent (pressPosition, {}, 2));
        target.mouseDoubleClick (makeEvent (pressPosition, {}, 2));
        release();
    }

    /** Turns the wheel with no button held, by the given fraction of a wheel step upwards. */
    void turnWheelUp (float amount)
    {
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = amount;
        target.mouseWheelMove (makeEvent (pressPosition, {}, 0, {}), wheel);
    }

private:
    juce::MouseEvent makeEvent (juce::Point<float> position, juce::ModifierKeys keys, int clicks,
                                juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        const auto held = keys.withFlags (buttons.getRawFlags());
        juce::ModifierKeys::currentModifiers = held;
        const auto now = juce::Time::getCurrentTime();

        return { juce::Desktop::getInstance().getMainMouseSource(), position, held,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &target, &target, now, pressPosition, now,
                 clicks, position != pressPosition };
    }

    juce::Component& target;
    const juce::Point<float> pressPosition;
};

/** Paints a component and its children into an image, as its window would show it. */
inline juce::Image paintToImage (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds());
}

/** The box below a knob that shows its value, or null while the knob has none. */
inline juce::Label* findValueBox (const juce::Slider& knob)
{
    for (auto* child : knob.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

/** Where a knob inside a window draws its dial, in the window's coordinates. */
inline KelvaroLookAndFeel::KnobGeometry findKnobGeometry (const juce::Component& window, juce::Slider& knob)
{
    const auto dialArea = knob.getLookAndFeel().getSliderLayout (knob).sliderBounds;
    return KelvaroLookAndFeel::getKnobGeometry (window.getLocalArea (&knob, dialArea));
}

/** Counts the dark step marks crossed by a circle around a knob centre. The walk starts
    straight below the centre, in the gap between the two ends of a knob's travel.
*/
inline int countMarksOnCircle (const juce::Image& image, juce::Point<float> centre, float radius)
{
    constexpr int samples = 7200;
    constexpr float darkest = 0.08f;

    auto marks = 0;
    auto inMark = false;

    for (int i = 0; i < samples; ++i)
    {
        const auto angle = juce::MathConstants<float>::pi * (1.0f + 2.0f * (float) i / (float) samples);
        const auto x = juce::roundToInt (centre.x + radius * std::sin (angle));
        const auto y = juce::roundToInt (centre.y - radius * std::cos (angle));
        const auto dark = image.getPixelAt (x, y).getPerceivedBrightness() < darkest;

        if (dark && ! inMark)
            ++marks;

        inMark = dark;
    }

    return marks;
}

/** Counts the step marks of a knob in a picture painted at the given scale. */
inline int countKnobMarks (const juce::Image& image, KelvaroLookAndFeel::KnobGeometry knob, float scale = 1.0f)
{
    // The marks reach in from 0.96 to 0.86 of the radius: the circle runs between.
    constexpr float markDepth = 0.91f;

    return countMarksOnCircle (image, knob.centre.toFloat() * scale, markDepth * (float) knob.radius * scale);
}
