/*
 * Opens a plug-in bundle as a HostedPlugin and hands it over only once its format, its loading and
 * its channel layout have been checked, in that order. The first check that fails throws a
 * ToolError, and the unique_ptr then destroys the effect. The helpers above load turn a failure
 * into the sentence the user reads.
 */
#include "EffectLoading.h"

#include "ToolError.h"

namespace
{
    // The renderer hosts VST3 alone: the render's latency and automation are checked through it.
    constexpr const char* renderedFormat = "VST3";

    ToolError noPluginToOpen (const juce::File& bundle)
    {
        return failure ("cannot load the plug-in " + quoted (bundle) + ": it holds no " + juce::String (renderedFormat)
                        + " plug-in that this host can open");
    }

    ToolError describeLoadFailure (const HostedPlugin& effect, const juce::File& bundle)
    {
        const auto& detail = effect.getLoadFailureDetail();

        switch (effect.getLoadFailure())
        {
            case HostedPlugin::LoadFailure::noSuchFile:
                return failure ("no such plug-in: " + quoted (bundle));

            case HostedPlugin::LoadFailure::noPluginThisHostOpens:
                return noPluginToOpen (bundle);

            case HostedPlugin::LoadFailure::onlyAnInstrument:
                return failure (quoted (bundle) + " holds the instrument '" + detail + "', not an effect");

            case HostedPlugin::LoadFailure::creationFailed:
                return failure ("cannot load the plug-in " + quoted (bundle) + ": " + detail);

            case HostedPlugin::LoadFailure::noAudioInput:
                return failure (quoted (bundle) + " holds '" + detail + "', which takes no audio input: not an effect");

            case HostedPlugin::LoadFailure::none:
                break;
        }

        // load comes here only after isLoaded has said no, so a reason of none contradicts it: a
        // debug build stops, a release build still gives a general message.
        jassertfalse;
        return failure ("cannot load the plug-in " + quoted (bundle));
    }
}

namespace EffectLoading
{

std::unique_ptr<HostedPlugin> load (const juce::File& bundle, double sampleRate, int blockSize, int numChannels)
{
    auto effect = std::make_unique<HostedPlugin> (bundle, sampleRate, blockSize);

    // Ahead of isLoaded, so that a bundle of another format is turned down even when it would
    // load. A path that does not exist is left to describeLoadFailure, which has a message for it.
    if (bundle.exists() && effect->getFormatName() != renderedFormat)
        throw noPluginToOpen (bundle);

    if (! effect->isLoaded())
        throw describeLoadFailure (*effect, bundle);

    const auto channels = juce::AudioChannelSet::canonicalChannelSet (numChannels);

    // The same set goes both ways: 1 channel asks for mono in and out, 2 for stereo.
    if (! effect->layOutMainBuses (channels, channels))
        throw failure ("'" + effect->getInstance().getName() + "' does not take "
                       + (numChannels == 1 ? "mono" : "stereo") + " audio in and out");

    return effect;
}

}
