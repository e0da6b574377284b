#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
