#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Steinberg::Vst
{
    class IAudioProcessor;
}

/** A VST3 plug-in's latency read from its processor, as a DAW reads it once the plug-in
    says that it changed. JUCE's host learns of a change only through the message thread;
    this reads the value on the thread that processes, right after the block in which the
    plug-in set it.
*/
class Vst3Latency
{
public:
    /** Finds the processor of a VST3 instance; of any other instance, none. */
    explicit Vst3Latency (juce::AudioPluginInstance& instance);
    ~Vst3Latency();

    bool isAvailable() const noexcept   { return processor != nullptr; }

    /** The processor's latency now; call only where isAvailable(). */
    int read() const;

private:
    Steinberg::Vst::IAudioProcessor* processor = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Vst3Latency)
};
