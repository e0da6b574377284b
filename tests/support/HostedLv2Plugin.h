#pragma once

#include "PluginUnderTest.h"

/** The product's LV2 bundle (or another one), hosted as Linux hosts do: JUCE's LV2 host
    hands the transport to the plug-in as a time:Position event at the start of every block,
    and lists the lv2:enabled port, its bypass, before the plug-in's own parameters (its
    VST3 host lists it last), so tests find parameters by name.
*/
class HostedLv2Plugin : public PluginUnderTest
{
public:
    explicit HostedLv2Plugin (const juce::File& bundleToLoad = getBundle(), double rate = 48000.0, int samplesPerBlock = 512)
        : PluginUnderTest (rate, samplesPerBlock, bundleToLoad)
    {
    }

    /** The product's bundle that the build produced. */
    static juce::File getBundle()               { return juce::File (KELVARO_LV2_BUNDLE_PATH); }

    /** The pass-through's bundle, built with the same JUCE and settings. */
    static juce::File getPassThroughBundle()    { return juce::File (KELVARO_PASS_THROUGH_LV2_BUNDLE_PATH); }
};
