/*
 * Loads a VST3 effect and drives it through an offline render. The constructor lists the bundle's
 * types, creates the first that is not an instrument and fixes its buses, throwing at the first
 * step that fails, so a constructed object has an instance. After that prepare comes first, then
 * process block by block; getAnnouncedLatency lets the message loop run before it reads the
 * latency.
 */
#include "HostedEffect.h"

#include "ToolError.h"

namespace
{
    // The list must hold at least one entry: when no effect is found, the message takes its name
    // from the first. The reference points into the array, which has to outlive it.
    const juce::PluginDescription& findEffect (const juce::OwnedArray<juce::PluginDescription>& descriptions,
                                               const juce::File& bundle)
    {
        for (const auto* description : descriptions)
            if (! description->isInstrument)
                return *description;

        throw failure (quoted (bundle) + " holds the instrument '" + descriptions.getFirst()->name
                       + "', not an effect");
    }

    juce::AudioProcessor::BusesLayout mainBusesOf (int numChannels)
    {
        const auto channels = juce::AudioChannelSet::canonicalChannelSet (numChannels);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (channels);
        layout.outputBuses.add (channels);
        return layout;
    }
}

HostedEffect::HostedEffect (const juce::File& bundle, double rate, int largestBlock, int numChannels)
    : sampleRate (rate), blockSize (largestBlock)
{
    if (! bundle.exists())
        throw failure ("no such plug-in: " + quoted (bundle));

    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundle.getFullPathName());

    if (descriptions.isEmpty())
        throw failure ("cannot load the plug-in " + quoted (bundle) + ": it holds no VST3 plug-in that this host can open");

    juce::String error;
    instance = format.createInstanceFromDescription (findEffect (descriptions, bundle), sampleRate, blockSize, error);

    if (instance == nullptr)
        throw failure ("cannot load the plug-in " + quoted (bundle) + ": " + error);

    if (instance->getBusCount (true) == 0)
        throw failure (quoted (bundle) + " holds '" + instance->getName() + "', which takes no audio input: not an effect");

    // Buses beyond the main ones stay off, as a DAW leaves a side chain it does not feed.
    auto layout = mainBusesOf (numChannels);

    // JUCE takes a layout only with as many buses as the plug-in has. With two inputs, one output
    // and stereo asked for, the inputs become stereo and disabled, the output stereo.
    for (int bus = 1; bus < instance->getBusCount (true); ++bus)
        layout.inputBuses.add (juce::AudioChannelSet::disabled());

    for (int bus = 1; bus < instance->getBusCount (false); ++bus)
        layout.outputBuses.add (juce::AudioChannelSet::disabled());

    if (! instance->setBusesLayout (layout))
        throw failure ("'" + instance->getName() + "' does not take "
                       + (numChannels == 1 ? "mono" : "stereo") + " audio in and out");
}

HostedEffect::~HostedEffect()
{
    if (instance != nullptr)
        instance->releaseResources();
}

void HostedEffect::prepare (juce::AudioPlayHead& playHead)
{
    // The instance keeps this pointer, so the play head must outlive the processing.
    instance->setPlayHead (&playHead);
    // Before prepareToPlay, so that the plug-in knows it runs offline when it sets itself up.
    instance->setNonRealtime (true);
    instance->prepareToPlay (sampleRate, blockSize);
}

int HostedEffect::getAnnouncedLatency()
{
    // A VST3 plug-in announces a new latency through its message thread, and JUCE's host
    // takes it up through its own; both messages are queued by now.
    constexpr int messageRoundsMs = 50;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (messageRoundsMs);
    return instance->getLatencySamples();
}

void HostedEffect::process (juce::AudioBuffer<float>& buffer)
{
    // A plug-in may leave MIDI events of its own in the buffer; without this they would come back
    // as input with the next block.
    noMidi.clear();
    instance->processBlock (buffer, noMidi);
}
