#pragma once

#include "HostedPlugin.h"

#include <memory>

namespace EffectLoading
{
    /** The bundle's first effect, with one main bus of the given width each way, ready for
        an offline render; throws a ToolError that tells the user why it cannot be had.
    */
    std::unique_ptr<HostedPlugin> load (const juce::File& bundle, double sampleRate, int blockSize, int numChannels);
}
