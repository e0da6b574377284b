#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "KelvaroLookAndFeel.h"
#include "ParameterSlider.h"
#include "PluginProcessor.h"

#include <array>

/** The effect's window: a title bar, a version line and one knob per parameter.

    Knob changes go to the host at once, each inside a change gesture that lasts from
    press to release, so hosts can record touch automation; a timer copies the parameters
    back into the knobs, so automation and restored states show up within one tick.
*/
class ZantherAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::Slider::Listener,
                                    public juce::Button::Listener,
                                    public juce::Timer
{
public:
    explicit ZantherAudioProcessorEditor (KelvaroAudioProcessor& processorToEdit);
    ~ZantherAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    /** Where paint() draws its parts, in the editor's coordinates. */
    juce::Rectangle<int> getTitleBarArea() const;
    juce::Rectangle<int> getTitleArea() const;
    juce::Rectangle<int> getVersionArea() const;

    /** Where the caption of a knob, its parameter's name, is drawn: across the knob's top edge. */
    static juce::Rectangle<int> getCaptionArea (const juce::Component& knob);

private:
    std::array<ParameterSlider*, 2> getKnobs() noexcept { return { &timeOffsetSlider, &crossfadeSlider }; }
    void copyParameterValuesToKnobs();
    juce::Rectangle<int> getTextRow (int y) const;

    ParameterSlider timeOffsetSlider;
    ParameterSlider crossfadeSlider;
    KelvaroAudioProcessor& audioProcessor;
    KelvaroLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantherAudioProcessorEditor)
};
