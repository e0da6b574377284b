/*
 * Loads a plug-in bundle through JUCE's VST3 or LV2 hosting and drives it block by block. The
 * constructor scans the bundle and creates the instance or leaves an error text; preparing then
 * sets the buses, attaches the play head and activates the plug-in, which has to happen before
 * blocks are processed. The play head is shared with the plug-in, which can read the position
 * during a block, and it moves on once the block is done.
 */
#include "PluginHost.h"

#include <cmath>

namespace
{
    // Bundles are told apart by their extension, as hosts' scanners do.
    std::unique_ptr<juce::AudioPluginFormat> formatOf (const juce::File& bundle)
    {
        if (bundle.hasFileExtension ("lv2"))
            return std::make_unique<juce::LV2PluginFormat>();

        return std::make_unique<juce::VST3PluginFormat>();
    }
}

juce::Optional<juce::AudioPlayHead::PositionInfo> TestPlayHead::getPosition() const
{
    // Counted in quarter notes whatever the denominator: 7/8 gives 3.5.
    const auto quarterNotesPerBar = numerator * 4.0 / denominator;

    PositionInfo position;
    position.setBpm (bpm);
    position.setTimeSignature (TimeSignature { numerator, denominator });
    position.setPpqPosition (ppqPosition);
    // Counts bars from position 0 as if the present metre had held throughout: 8.0 in 7/8 gives
    // floor (2.29) * 3.5 = 7.0. Rounding down also suits positions before the start: -1.0 in 4/4
    // gives -4.0.
    position.setPpqPositionOfLastBarStart (std::floor (ppqPosition / quarterNotesPerBar) * quarterNotesPerBar);
    position.setTimeInSamples (timeInSamples);
    position.setIsPlaying (isPlaying);
    position.setIsRecording (isRecording);
    return position;
}

void TestPlayHead::advance (int numSamples, double sampleRate)
{
    if (! isPlaying)
        return;

    timeInSamples += numSamples;
    // At 48 kHz and 120 BPM, 24000 samples last 0.5 s, which is one quarter note.
    ppqPosition += numSamples / sampleRate * bpm / 60.0;
}

juce::AudioProcessorParameter* parameterNamed (const juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

//==============================================================================
HostedPlugin::HostedPlugin (double rate, int samplesPerBlock, const juce::File& bundle)
    : sampleRate (rate), blockSize (samplesPerBlock), format (formatOf (bundle))
{
    // JUCE's LV2 host creates only what the same format object has scanned.
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format->findAllTypesForFile (descriptions, bundle.getFullPathName());

    if (descriptions.isEmpty())
    {
        loadError = "No plug-in found in " + bundle.getFullPathName();
        return;
    }

    // On failure this leaves instance null and the reason in loadError, so a test has to check for
    // that before it prepares the plug-in.
    instance = format->createInstanceFromDescription (*descriptions.getFirst(), sampleRate, blockSize, loadError);
}

HostedPlugin::~HostedPlugin()
{
    if (instance != nullptr)
        instance->releaseResources();
}

juce::File HostedPlugin::getBundle()
{
    return juce::File (KELVARO_BUNDLE_PATH);
}

juce::OwnedArray<juce::PluginDescription> HostedPlugin::scanBundle (const juce::File& bundle)
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    formatOf (bundle)->findAllTypesForFile (descriptions, bundle.getFullPathName());
    return descriptions;
}

bool HostedPlugin::prepare (const juce::AudioProcessor::BusesLayout& layout)
{
    return prepareAt (sampleRate, blockSize, layout);
}

bool HostedPlugin::prepareAt (double newSampleRate, int largestBlockSize, const juce::AudioProcessor::BusesLayout& layout)
{
    // The layout has to be settled before activation; if the plug-in refuses it, nothing is
    // activated.
    if (! instance->setBusesLayout (layout))
        return false;

    instance->setPlayHead (&playHead);
    instance->prepareToPlay (newSampleRate, largestBlockSize);
    return true;
}

void HostedPlugin::process (juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    instance->processBlock (buffer, midi);
    // Moved on only after the block, so that during it the play head tells the position of the
    // block's first sample.
    playHead.advance (buffer.getNumSamples(), sampleRate);
}

void HostedPlugin::processSilence (int numBlocks)
{
    const auto numChannels = juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (numChannels, blockSize);

    for (int i = 0; i < numBlocks; ++i)
    {
        // Processing works in place, so from the second round on the buffer holds the previous
        // block's output.
        buffer.clear();
        process (buffer);
    }
}

juce::MemoryBlock HostedPlugin::getComponentState() const
{
    // JUCE's host keeps the component's and the controller's streams side by side in a document.
    juce::MemoryBlock hostState;
    instance->getStateInformation (hostState);

    juce::MemoryBlock componentState;

    if (const auto document = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (const auto* component = document->getChildByName ("IComponent"))
            componentState.fromBase64Encoding (component->getAllSubText());

    // Still empty if the document can't be read or has no IComponent child.
    return componentState;
}

bool HostedPlugin::dispatchMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    constexpr int sliceMs = 10;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        // The condition is tested first, so it wins even at the deadline. One that stays false
        // simply runs the message loop for the whole timeout, which tests use as a pause.
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (sliceMs);
    }

    return true;
}

juce::AudioProcessor::BusesLayout HostedPlugin::makeLayout (const juce::AudioChannelSet& input,
                                                            const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}
