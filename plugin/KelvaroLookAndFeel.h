#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The maker's drawing style: shaded knobs with a ring of step marks and flat,
    shadowed text buttons, over JUCE's dark colour scheme.

    Constructing one also sets the default sans-serif face of every text drawn in
    this module (see ChooseSansSerifTypeface).
*/
class KelvaroLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KelvaroLookAndFeel();
    ~KelvaroLookAndFeel() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getLabelFont (juce::Label& label) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    /** Where drawRotarySlider puts a knob inside the area it is given: the knob sits a
        little below the middle, leaving room for a caption above, and its step marks lie
        just inside the radius.
    */
    struct KnobGeometry
    {
        juce::Point<double> centre;
        double radius;
    };

    static KnobGeometry getKnobGeometry (juce::Rectangle<int> area);

    /** Draws one mark per step of the slider's value grid around a knob: a black mark
        with a faint glow below it, or the narrower translucent mark drawn over it.
    */
    void AddSteps (juce::Graphics& g, juce::Slider& slider, float startAngle, float endAngle,
                   double radius, double lineUnit, double centreX, double centreY,
                   double tickLength, bool withGlow);

    /** The family to draw sans-serif text with: Helvetica where it is installed, else
        a free face with its metrics, else an empty name, which leaves JUCE's default.

        JUCE looks families up by their exact name, without the system's aliases, so a
        missing family would make every text vanish rather than fall back.
    */
    static juce::String ChooseSansSerifTypeface (const juce::StringArray& installedFamilies);

    const float buttonFontHeight;
    const float textFontHeight;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaroLookAndFeel)
};
