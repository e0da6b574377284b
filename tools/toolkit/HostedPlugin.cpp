/*
 * Loads one effect from a plug-in bundle and drives it through JUCE's hosting classes. The
 * constructor runs the whole load: it picks a host format by extension, scans the bundle and
 * creates the first description that is not an instrument. A step that fails records its reason
 * and leaves no instance, so isLoaded() must hold before buses are laid out or audio is prepared
 * and processed. Bus layout comes before preparing, and preparing before the first block.
 */
#include "HostedPlugin.h"

namespace
{
    // Bundles are told apart by their extension, as hosts' scanners do.
    std::unique_ptr<juce::AudioPluginFormat> formatOf (const juce::File& bundle)
    {
        // The extension is compared without regard to case. Whatever is not "lv2", even a name
        // without an extension, is opened as VST3.
        if (bundle.hasFileExtension ("lv2"))
            return std::make_unique<juce::LV2PluginFormat>();

        return std::make_unique<juce::VST3PluginFormat>();
    }

    const juce::PluginDescription* findEffect (const juce::OwnedArray<juce::PluginDescription>& descriptions)
    {
        for (const auto* description : descriptions)
            if (! description->isInstrument)
                return description;

        return nullptr;
    }
}

// The format is chosen from the member `bundle`, which works because `bundle` is declared before
// `format` and so is initialised first.
HostedPlugin::HostedPlugin (const juce::File& bundleToLoad, double rate, int largestBlock)
    : sampleRate (rate), blockSize (largestBlock), bundle (bundleToLoad), format (formatOf (bundle))
{
    load();
}

HostedPlugin::~HostedPlugin()
{
    // There is no instance after a failed load. Resources are released here, while the latency
    // reader and the format still exist; the members then go in reverse order of declaration.
    if (instance != nullptr)
        instance->releaseResources();
}

void HostedPlugin::load()
{
    if (! bundle.exists())
        return fail (LoadFailure::noSuchFile);

    // JUCE's LV2 host creates only what the same format object has scanned.
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format->findAllTypesForFile (descriptions, bundle.getFullPathName());

    if (descriptions.isEmpty())
        return fail (LoadFailure::noPluginThisHostOpens);

    const auto* effect = findEffect (descriptions);

    // The list is not empty at this point, so a null effect means that it holds instruments alone
    // and getFirst() has a name to give.
    if (effect == nullptr)
        return fail (LoadFailure::onlyAnInstrument, descriptions.getFirst()->name);

    juce::String error;
    // `effect` points into `descriptions`, which must therefore outlive this call.
    instance = format->createInstanceFromDescription (*effect, sampleRate, blockSize, error);

    if (instance == nullptr)
        return fail (LoadFailure::creationFailed, error);

    if (instance->getBusCount (true) == 0)
    {
        // The name has to be read before the reset destroys the instance. The reset then makes
        // isLoaded() false, as after the other failures.
        fail (LoadFailure::noAudioInput, instance->getName());
        instance.reset();
        return;
    }

    // Reached only with an instance that is kept, so the latency reader exists exactly when the
    // instance does.
    vst3Latency = std::make_unique<Vst3Latency> (*instance);
}

// Only records the reason; load() itself must return after calling it.
void HostedPlugin::fail (LoadFailure failure, const juce::String& detail)
{
    loadFailure = failure;
    loadFailureDetail = detail;
}

juce::String HostedPlugin::getLoadError() const
{
    const auto path = bundle.getFullPathName();

    // Without a default case, a compiler that warns of unhandled enumerators points here when a
    // LoadFailure is added.
    switch (loadFailure)
    {
        case LoadFailure::none:                  return {};
        case LoadFailure::noSuchFile:            return "No such bundle: " + path;
        case LoadFailure::noPluginThisHostOpens: return "No " + getFormatName() + " plug-in found in " + path;
        case LoadFailure::onlyAnInstrument:      return path + " holds only the instrument " + loadFailureDetail;
        case LoadFailure::creationFailed:        return "Cannot create the plug-in in " + path + ": " + loadFailureDetail;
        case LoadFailure::noAudioInput:          return path + " holds " + loadFailureDetail + ", which takes no audio input";
    }

    return {};
}

juce::OwnedArray<juce::PluginDescription> HostedPlugin::scanBundle (const juce::File& bundle)
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    formatOf (bundle)->findAllTypesForFile (descriptions, bundle.getFullPathName());
    return descriptions;
}

bool HostedPlugin::layOutMainBuses (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    // The host expects an entry for each bus that the plug-in has, so the loops start at 1, after
    // the main bus. With two inputs and one output, the layout is {input, disabled} and {output}.
    auto layout = makeLayout (input, output);

    for (int bus = 1; bus < instance->getBusCount (true); ++bus)
        layout.inputBuses.add (juce::AudioChannelSet::disabled());

    for (int bus = 1; bus < instance->getBusCount (false); ++bus)
        layout.outputBuses.add (juce::AudioChannelSet::disabled());

    return instance->setBusesLayout (layout);
}

void HostedPlugin::prepare (juce::AudioPlayHead& playHead, Processing processing)
{
    prepareAt (sampleRate, blockSize, playHead, processing);
}

void HostedPlugin::prepareAt (double newSampleRate, int largestBlockSize, juce::AudioPlayHead& playHead, Processing processing)
{
    // Play head and processing mode are set first, so that they are in place when prepareToPlay
    // activates the plug-in.
    instance->setPlayHead (&playHead);
    instance->setNonRealtime (processing == Processing::offline);
    instance->prepareToPlay (newSampleRate, largestBlockSize);
}

void HostedPlugin::process (juce::AudioBuffer<float>& buffer)
{
    // A plug-in may leave its own MIDI output in this buffer; uncleared, it would come back as
    // input with the next block.
    noMidi.clear();
    instance->processBlock (buffer, noMidi);
}

int HostedPlugin::getAnnouncedLatency()
{
    // A VST3 plug-in announces a new latency through its message thread, and JUCE's host
    // takes it up through its own; both messages are queued by now.
    constexpr int messageRoundsMs = 50;
    // Each call holds the message thread for about this long, whether or not a change is on its
    // way.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (messageRoundsMs);
    return instance->getLatencySamples();
}

int HostedPlugin::getReportedLatency() const
{
    // JUCE's LV2 host takes up the latency port after every run.
    return vst3Latency->isAvailable() ? vst3Latency->read() : instance->getLatencySamples();
}

juce::MemoryBlock HostedPlugin::getComponentState() const
{
    // JUCE's host keeps the component's and the controller's streams side by side in a document.
    juce::MemoryBlock hostState;
    instance->getStateInformation (hostState);

    juce::MemoryBlock componentState;

    // Without a readable document or an IComponent element the result stays empty. The text is in
    // JUCE's own base64 form, which fromBase64Encoding reads, not the standard one.
    if (const auto document = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (const auto* component = document->getChildByName ("IComponent"))
            componentState.fromBase64Encoding (component->getAllSubText());

    return componentState;
}

bool HostedPlugin::dispatchMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    constexpr int sliceMs = 10;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0, and it gets a last test after the final slice.
    while (! condition())
    {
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
