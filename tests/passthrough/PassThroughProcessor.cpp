#include "YardstickProcessor.h"

/** Leaves its buffer as it came: the wrapper has already put the input into the output. */
class PassThroughProcessor final : public YardstickProcessor
{
public:
    PassThroughProcessor() : YardstickProcessor ("Kelvaro Pass Through") {}

    // Being empty is enough, as input and output share the buffer. The using declaration below
    // keeps the base class's double-precision overload visible, which this override would
    // otherwise hide.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using AudioProcessor::processBlock;
};

// The entry point that JUCE's plug-in wrappers call to create the processor, which they then own.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PassThroughProcessor();
}
