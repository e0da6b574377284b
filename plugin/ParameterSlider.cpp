#include "ParameterSlider.h"

namespace
{
    constexpr int valueBoxWidth = 100;
    constexpr int valueBoxHeight = 20;

    // Mouse travel for the whole range, in pixels.
    constexpr int normalDragTravel = 250;
    constexpr int fineDragTravel = 2500;

    constexpr juce::uint32 valueBoxOutlineColour = 0x00000000;
    constexpr juce::uint32 valueBoxTextColour    = 0xff909090;
}

ParameterSlider::ParameterSlider()
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
{
}

ParameterSlider::~ParameterSlider() = default;

void ParameterSlider::Assign (juce::AudioParameterFloatKelvaro* parameterToBind, juce::Slider::SliderStyle)
{
    if (parameterToBind == nullptr)
        return;

    parameter = parameterToBind;
    setSliderStyle (juce::Slider::RotaryVerticalDrag);

    textFromValueFunction = [boundParameter = parameter] (double value)
    {
        const auto text = boundParameter->GetValueAsText ((float) value);
        return juce::String::fromUTF8 (text.data(), (int) text.size());
    };

    setRangeFromParameter();
    setTextBoxStyle (juce::Slider::TextBoxBelow, true, valueBoxWidth, valueBoxHeight);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (valueBoxOutlineColour));
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (valueBoxTextColour));

    // Every drag is absolute: no modifier key may switch to velocity dragging.
    setVelocityModeParameters (1.0, 1, 0.0, false);
    setVelocityBasedMode (false);

    // The travel is chosen once per drag, so pressing or releasing Alt mid-drag does not jump.
    onDragStart = [this]
    {
        setMouseDragSensitivity (juce::ModifierKeys::currentModifiers.isAltDown() ? fineDragTravel
                                                                                 : normalDragTravel);
    };

    setDoubleClickReturnValue (true, parameter->defaultValue, juce::ModifierKeys::ctrlModifier);
}

void ParameterSlider::startedDragging()
{
    ++editsInProgress;
}

void ParameterSlider::stoppedDragging()
{
    --editsInProgress;
}

void ParameterSlider::setRangeFromParameter()
{
    const auto gridSteps = parameter->modeCount - 1;

    // Without at least two modes there is no grid to snap to.
    if (gridSteps < 1)
    {
        setRange (0.0, 1.0, 0.0);
        return;
    }

    const auto interval = 1.0 / gridSteps;
    auto maximum = 1.0;

    // A mode parameter's knob stops at its last named mode, but never leaves the
    // parameter's range or shrinks below one step.
    if (parameter->translation == juce::ValueTranslation::Modes)
        maximum = juce::jlimit (interval, 1.0, (double) ((int) parameter->modes.size() - 1) / gridSteps);

    setRange (0.0, maximum, interval);
}
