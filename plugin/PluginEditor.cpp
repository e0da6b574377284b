/*
 * Lays out and paints a fixed window with two knobs, and carries values both ways between the
 * knobs and the processor's parameters. An edit arrives through the slider callbacks, which open a
 * host gesture, write the value and ask the processor to recalculate. In the other direction a
 * timer copies the parameters into the knobs without notifying anyone. The knob's edit count tells
 * the callbacks and the destructor alike whether a gesture is open.
 */
#include "PluginEditor.h"

#include "DesktopScale.h"
#include "KelvaroBuildNumber.h"

#include <cstdio>

namespace
{
    constexpr int editorWidth = 270;
    constexpr int editorHeight = 255;
    constexpr int refreshIntervalMs = 100;

    // The two areas share the columns from x = 168 to 180; the crossfade knob is added last, so it
    // lies in front there.
    const juce::Rectangle<int> timeOffsetKnobBounds { 20, 70, 160, 160 };
    const juce::Rectangle<int> crossfadeKnobBounds { 168, 110, 80, 80 };

    constexpr int captionRaise = 10;
    constexpr int captionHeight = 16;
    constexpr int titleBarPadding = 11;
    constexpr int textIndent = 7;
    constexpr int titleTop = 6;
    constexpr int versionTop = 27;
    constexpr float versionFontHeight = 12.5f;

    constexpr juce::uint32 backgroundColour = 0xff4c4043;
    constexpr juce::uint32 captionColour    = 0xffffffff;
    constexpr juce::uint32 titleBarColour   = 0xff000000;
    constexpr juce::uint32 versionColour    = 0xff000000;
    constexpr juce::uint32 titleColour      = 0xffd0d0d0;

    constexpr const char* title = "Kelvaro's Zanther";

    juce::String getVersionText()
    {
        char text[128];
        // snprintf cuts text that is too long for the buffer and still terminates it, so a long
        // website string shortens the line instead of overrunning.
        std::snprintf (text, sizeof (text), "beta version %d - %s", KELVARO_BUILD_NUMBER, JucePlugin_ManufacturerWebsite);
        return text;
    }

    // Listener callbacks hand over a plain Slider. Null comes back for a null pointer, for another
    // kind of slider and for a knob without a parameter, so callers need one check only.
    ParameterSlider* getBoundKnob (juce::Slider* slider)
    {
        auto* knob = dynamic_cast<ParameterSlider*> (slider);
        return knob != nullptr && knob->parameter != nullptr ? knob : nullptr;
    }
}

//==============================================================================
ZantherAudioProcessorEditor::ZantherAudioProcessorEditor (KelvaroAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      audioProcessor (processorToEdit)
{
    setSize (editorWidth, editorHeight);

    // The desktop's scale until the host gives its own, which always wins; the wrapper asks
    // the host for the scaled size.
    setScaleFactor (getDesktopScale());

    timeOffsetSlider.setBounds (timeOffsetKnobBounds);
    crossfadeSlider.setBounds (crossfadeKnobBounds);

    timeOffsetSlider.Assign (audioProcessor.timeOffsetParameter, juce::Slider::RotaryVerticalDrag);
    crossfadeSlider.Assign (audioProcessor.crossfadeParameter, juce::Slider::RotaryVerticalDrag);

    // Shown before the first tick, so that a drag never starts from a stale position.
    copyParameterValuesToKnobs();

    // Listening starts only after binding and the first copy, so setting up the knobs cannot reach
    // the host as an edit.
    for (auto* knob : getKnobs())
    {
        knob->addListener (this);
        addAndMakeVisible (knob);
    }

    setLookAndFeel (&lookAndFeel);
    startTimer (refreshIntervalMs);
}

ZantherAudioProcessorEditor::~ZantherAudioProcessorEditor()
{
    stopTimer();

    // A window closed mid-drag must not leave the host waiting for the end of the gesture.
    for (auto* knob : getKnobs())
    {
        // The listener goes first, so nothing the knob does later can call into a half-destroyed
        // editor. One end is enough even at a count of 2, since nested edits open no gesture.
        knob->removeListener (this);

        if (knob->parameter != nullptr && knob->getEditsInProgress() > 0)
            knob->parameter->endChangeGesture();
    }

    // The look-and-feel is declared after the knobs and so is destroyed before them; the editor,
    // from which they inherit it, must let go of it here.
    setLookAndFeel (nullptr);
}

//==============================================================================
void ZantherAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));

    g.setColour (juce::Colour (captionColour));
    g.setFont (juce::FontOptions (lookAndFeel.textFontHeight));

    for (auto* knob : getKnobs())
        if (knob->parameter != nullptr)
            g.drawFittedText (knob->parameter->name,
                              getCaptionArea (*knob), juce::Justification::centred, 1);

    g.setColour (juce::Colour (titleBarColour));
    g.fillRect (getTitleBarArea());

    g.setColour (juce::Colour (versionColour));
    g.setFont (juce::FontOptions (versionFontHeight));
    g.drawFittedText (getVersionText(), getVersionArea(), juce::Justification::centred, 1);

    g.setColour (juce::Colour (titleColour));
    g.setFont (juce::FontOptions (lookAndFeel.textFontHeight));
    g.drawFittedText (title, getTitleArea(), juce::Justification::centred, 1);
}

void ZantherAudioProcessorEditor::resized()
{
    // The layout is fixed. JUCE's wrappers give the editor back its size through the host's
    // window, rounded to whole pixels at the host's scale, which a change of scale can leave
    // a pixel larger.
    setSize (editorWidth, editorHeight);
}

//==============================================================================
void ZantherAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    auto* knob = getBoundKnob (slider);

    if (knob == nullptr)
        return;

    // A change that comes outside any edit, such as a key press, is a gesture of its own.
    const auto isLoneChange = knob->getEditsInProgress() == 0;

    if (isLoneChange)
        knob->parameter->beginChangeGesture();

    // The value must be written before the recalculation is requested below, so that the request
    // never precedes the value it is for.
    knob->parameter->setValueNotifyingHost ((float) knob->getValue());

    if (isLoneChange)
        knob->parameter->endChangeGesture();

    audioProcessor.RequestPreCalculate();
}

void ZantherAudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    // Only the outermost edit is a gesture: a double-click reset nests inside its press.
    if (auto* knob = getBoundKnob (slider); knob != nullptr && knob->getEditsInProgress() == 1)
        knob->parameter->beginChangeGesture();
}

void ZantherAudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    // The count has already dropped here. For a double-click reset it runs 1 (begin), 2, 1, 0
    // (end), giving the host one matched pair.
    if (auto* knob = getBoundKnob (slider); knob != nullptr && knob->getEditsInProgress() == 0)
        knob->parameter->endChangeGesture();
}

void ZantherAudioProcessorEditor::buttonClicked (juce::Button*)
{
    audioProcessor.RequestPreCalculate();
}

void ZantherAudioProcessorEditor::timerCallback()
{
    copyParameterValuesToKnobs();
    repaint();
}

//==============================================================================
juce::Rectangle<int> ZantherAudioProcessorEditor::getTitleBarArea() const
{
    return getLocalBounds().withHeight ((int) lookAndFeel.textFontHeight + titleBarPadding);
}

juce::Rectangle<int> ZantherAudioProcessorEditor::getTitleArea() const
{
    return getTextRow (titleTop);
}

juce::Rectangle<int> ZantherAudioProcessorEditor::getVersionArea() const
{
    return getTextRow (versionTop);
}

juce::Rectangle<int> ZantherAudioProcessorEditor::getCaptionArea (const juce::Component& knob)
{
    // For the time-offset knob at y = 70 this gives y = 60 to 76: ten pixels above the knob and
    // six over its top.
    return knob.getBounds().translated (0, -captionRaise).withHeight (captionHeight);
}

//==============================================================================
void ZantherAudioProcessorEditor::copyParameterValuesToKnobs()
{
    for (auto* knob : getKnobs())
        if (knob->parameter != nullptr)
            knob->setValue (knob->parameter->get(), juce::dontSendNotification);
}

juce::Rectangle<int> ZantherAudioProcessorEditor::getTextRow (int y) const
{
    // The indent is taken off the width too, so the row ends at the window's right edge: 7 + 263 =
    // 270. Centred text therefore sits 3.5 pixels right of the window's middle.
    return { textIndent, y, getWidth() - textIndent, (int) lookAndFeel.textFontHeight };
}
