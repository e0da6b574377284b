#pragma once

#include "AudioProcessorKelvaro.h"

/** A bare framework processor with the effect's two parameter IDs, for exercising the
    state document and the factory presets without the effect's own program overrides.
*/
class SettingsProcessor : public juce::AudioProcessorKelvaro
{
public:
    static constexpr float defaultOffset = 0.5f;
    static constexpr float defaultCrossfade = 0.31f;

    // The build number that the worked examples' documents show.
    static constexpr int documentBuildNumber = 293;

    SettingsProcessor() : AudioProcessorKelvaro (documentBuildNumber)
    {
        // A continuous range: the short constructor would snap values to steps of 0.01.
        const juce::NormalisableRange<float> normalised (0.0f, 1.0f);

        offset = new juce::AudioParameterFloat (juce::ParameterID { "offset", 1 }, "Time offset",
                                                normalised, defaultOffset);
        addParameter (offset);
        crossfade = new juce::AudioParameterFloat (juce::ParameterID { "xfade", 1 }, "Crossfade",
                                                   normalised, defaultCrossfade);
        addParameter (crossfade);
    }

    void PreCalculate() override {}
    StereoSample ProcessPerSample (StereoSample input) override { return input; }

    const juce::String getName() const override { return "Settings Test"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    /** Whether a recalculation was requested since the last call; clears the request as the
        audio thread would.
    */
    bool takeRecalculationRequest() { return preCalculatePending.exchange (false); }

    /** Lets the audio thread see one sample, which takes up any pending request. */
    void processOneSample()
    {
        juce::AudioBuffer<float> buffer (2, 1);
        buffer.clear();
        juce::MidiBuffer midi;
        processBlock (buffer, midi);
    }

    const std::map<juce::String, juce::String>& carriedAttributes() const { return documentAttributes; }

    // Seen as the host sees them: normalised getValue and setValue are public there.
    juce::AudioProcessorParameter* offset = nullptr;
    juce::AudioProcessorParameter* crossfade = nullptr;
};
