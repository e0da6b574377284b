/*
 * Names the outputs of a batch and checks input and output pairs for conflicts. Both only work on
 * paths and write nothing, so the check can run before any rendering.
 */
#include "RenderFiles.h"

#include "AudioFiles.h"
#include "ToolError.h"

namespace RenderFileNames
{

std::vector<RenderFiles> nameOutputs (const juce::Array<juce::File>& inputs, const juce::File& folder,
                                      const juce::String& pattern)
{
    std::vector<RenderFiles> files;

    // A pattern without the placeholder gives every input the same output name.
    for (const auto& input : inputs)
        files.push_back ({ input, folder.getChildFile (pattern.replace (namePlaceholder, input.getFileNameWithoutExtension())) });

    return files;
}

void checkOutputs (const std::vector<RenderFiles>& files)
{
    for (size_t i = 0; i < files.size(); ++i)
    {
        const auto& output = files[i].output;
        AudioFiles::checkWavDestination (output);

        // Compares with every input, not just its own: one job's output could otherwise replace a
        // file that another has yet to read.
        for (const auto& other : files)
            if (output == other.input)
                throw usageError ("the OUTPUT file " + quoted (output) + " would replace the INPUT file " + quoted (other.input));

        // Looking back at earlier pairs is enough to compare every two outputs once.
        for (size_t j = 0; j < i; ++j)
            if (output == files[j].output)
                throw usageError (quoted (files[j].input) + " and " + quoted (files[i].input) + " would both be rendered into "
                                  + quoted (output));
    }
}

}
