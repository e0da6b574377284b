#pragma once

#include "AudioFiles.h"
#include "AudioInput.h"
#include "HostedPlugin.h"
#include "OfflineRender.h"
#include "RenderSettings.h"

#include <memory>

/** One input rendered into its output through an instance of its own. Setting up and
    finishing run on the message thread, which carries the plug-in's messages to the
    host; the render itself may run on any thread, beside other jobs.
*/
class RenderJob
{
public:
    /** Opens and checks the input, loads and starts the plug-in with the settings, and
        checks that the output fits; throws a ToolError that says why it cannot render.
    */
    RenderJob (const RenderSettings& settings, const RenderFiles& files);

    const RenderFiles& getFiles() const noexcept    { return files; }

    /** The input's length in seconds, as far as it is known to hold audio. */
    double getSeconds() const;

    /** Renders the whole input, calling back after each block with the fraction done. */
    void run (const OfflineRender::BlockCallback& afterBlock);

    /** Checks what the render found and puts the output in place; throws a ToolError if
        the output cannot stand. Returns a note for the user when the input held less than
        its header promised, else nothing.
    */
    juce::String finish();

    /** What was rendered from what, through what, with which settings. */
    void printSummary() const;

private:
    const RenderSettings& settings;
    const RenderFiles files;

    // Destroyed in reverse: the render before the effect it plays through, and the effect
    // before the input and output.
    std::unique_ptr<AudioInput> input;
    int bits = 0;
    std::unique_ptr<WavFileOutput> output;
    std::unique_ptr<HostedPlugin> effect;
    std::unique_ptr<OfflineRender> render;
    juce::String parametersAtStart;

    JUCE_DECLARE_NON_COPYABLE (RenderJob)
};
