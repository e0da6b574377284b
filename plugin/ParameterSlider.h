#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "AudioParameterFloatKelvaro.h"

/** A rotary knob that works in the normalised value of one parameter: the parameter's
    value grid, its display text in a read-only box below, a fine drag with Alt held
    and a reset to its default.

    The knob never talks to the host itself; its owner forwards changes and edits to the
    parameter and copies the parameter's value back.
*/
class ParameterSlider : public juce::Slider
{
public:
    ParameterSlider();
    ~ParameterSlider() override;

    /** Binds the knob to a parameter, once; the parameter must outlive the knob.
        Every bound knob is a rotary vertical-drag knob, whatever style is asked for.
    */
    void Assign (juce::AudioParameterFloatKelvaro* parameterToBind, juce::Slider::SliderStyle style);

    /** The bound parameter, or null while the knob is unbound. Not owned. */
    juce::AudioParameterFloatKelvaro* parameter = nullptr;

    /** How many edits are under way: a drag from press to release, a reset or a wheel step.
        A double-click reset happens inside the press that carries it, so edits can nest;
        the count is up to date when the listeners hear of an edit starting or ending.
    */
    int getEditsInProgress() const noexcept { return editsInProgress; }

    void startedDragging() override;
    void stoppedDragging() override;

private:
    void setRangeFromParameter();

    int editsInProgress = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
