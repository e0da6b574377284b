#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** An input file and the output that it is rendered into. */
struct RenderFiles
{
    juce::File input;
    juce::File output;
};

namespace RenderFileNames
{
    /** The placeholder that an output name pattern replaces with an input's name. */
    constexpr auto namePlaceholder = "{name}";
    constexpr auto defaultPattern = "{name}.wav";

    /** Each input with its output in the folder, named by the pattern: {name} stands for
        the input's name without its extension.
    */
    std::vector<RenderFiles> nameOutputs (const juce::Array<juce::File>& inputs, const juce::File& folder,
                                          const juce::String& pattern);

    /** Throws a usage error, before anything is written, when an output cannot be written
        as a WAV file, would replace an input, or is the output of two inputs.
    */
    void checkOutputs (const std::vector<RenderFiles>& files);
}
