/*
 * Base class that answers AudioProcessor's interface except for processBlock, so a derived plug-in
 * supplies its name and its processing. It keeps nothing from prepareToPlay, so a derived class
 * that needs the sample rate asks getSampleRate() as it processes or overrides prepareToPlay
 * itself.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** What the yardstick plug-ins share besides their processing: the product's buses (mono or
    stereo in and out alike), no state, no programs, and an editor, so that the wrapper
    describes a plug-in UI as it does for the product.
*/
class YardstickProcessor : public juce::AudioProcessor
{
public:
    explicit YardstickProcessor (const juce::String& nameToShow)
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          name (nameToShow)
    {
    }

    /* Input and output sets must be equal, so mono into stereo is refused and a block has as many
       channels coming in as going out. A disabled main bus is refused too, as an empty set is
       neither mono nor stereo. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        const auto output = layouts.getMainOutputChannelSet();
        return (output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo())
            && layouts.getMainInputChannelSet() == output;
    }

    const juce::String getName() const override                  { return name; }
    void prepareToPlay (double, int) override                    {}
    void releaseResources() override                             {}
    double getTailLengthSeconds() const override                 { return 0.0; }
    bool acceptsMidi() const override                            { return false; }
    bool producesMidi() const override                           { return false; }
    bool hasEditor() const override                              { return true; }
    juce::AudioProcessorEditor* createEditor() override          { return new juce::GenericAudioProcessorEditor (*this); }
    /* One rather than none, although no program exists, because some hosts do not cope with a
       count of 0. */
    int getNumPrograms() override                                { return 1; }
    int getCurrentProgram() override                             { return 0; }
    void setCurrentProgram (int) override                        {}
    const juce::String getProgramName (int) override             { return {}; }
    void changeProgramName (int, const juce::String&) override   {}
    void getStateInformation (juce::MemoryBlock&) override       {}
    void setStateInformation (const void*, int) override         {}

private:
    const juce::String name;
};
