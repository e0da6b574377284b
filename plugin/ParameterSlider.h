#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "AudioParameterFloatKelvaro.h"

/** A rotary knob that works in the normalised value of one parameter: the parameter's
    value grid, its display text in a read-only box below, a fine drag with Alt held
    and a reset to its default.

    The knob never talks to the host itself; its owner forwards changes to the parameter
    and copies the parameter's value back.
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

private:
    void setRangeFromParameter();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
