/*
 * A JUCE plug-in that does nothing to its audio, with no parameters and no state. Run through the
 * same wrapper and host as the effect, it shows what those two cost by themselves.
 */
#include <juce_audio_processors/juce_audio_processors.h>

/** Leaves its buffer as it came: the wrapper has already put the input into the output. */
class PassThroughProcessor final : public juce::AudioProcessor
{
public:
    PassThroughProcessor()
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    // Being empty is enough, as input and output share the buffer. The using declaration below
    // keeps the base class's double-precision overload visible, which this override would
    // otherwise hide.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using AudioProcessor::processBlock;

    // Accepts mono to mono and stereo to stereo. Input and output have to match, because nothing
    // here could fill an output channel that has no input.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        const auto output = layouts.getMainOutputChannelSet();
        return (output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo())
            && layouts.getMainInputChannelSet() == output;
    }

    const juce::String getName() const override                  { return "Kelvaro Pass Through"; }
    void prepareToPlay (double, int) override                    {}
    void releaseResources() override                             {}
    double getTailLengthSeconds() const override                 { return 0.0; }
    bool acceptsMidi() const override                            { return false; }
    bool producesMidi() const override                           { return false; }
    // An editor, so that the wrapper describes a plug-in UI as it does for the product.
    bool hasEditor() const override                              { return true; }
    // The caller takes ownership of the editor.
    juce::AudioProcessorEditor* createEditor() override          { return new juce::GenericAudioProcessorEditor (*this); }
    // One rather than none, since some hosts cope badly with a plug-in that has no programs.
    int getNumPrograms() override                                { return 1; }
    int getCurrentProgram() override                             { return 0; }
    void setCurrentProgram (int) override                        {}
    const juce::String getProgramName (int) override             { return {}; }
    void changeProgramName (int, const juce::String&) override   {}
    void getStateInformation (juce::MemoryBlock&) override       {}
    void setStateInformation (const void*, int) override         {}
};

// The entry point that JUCE's plug-in wrappers call to create the processor, which they then own.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PassThroughProcessor();
}
