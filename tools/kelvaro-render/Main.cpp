// kelvaro-render: renders audio files through the plug-in, hosted as a DAW hosts it.
// See RenderCommandLine::getHelp() or run it with --help.

#include "BatchRender.h"
#include "Interruption.h"
#include "ProgressBar.h"
#include "RenderCommandLine.h"
#include "RenderJob.h"
#include "RendererName.h"
#include "ToolMain.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    // Shorter renders finish before a progress bar would tell anything.
    constexpr double shortestRenderWithProgressSeconds = 3.0;

    // Renders the first file only, so settings.files must not be empty.
    int renderOne (const RenderSettings& settings)
    {
        RenderJob job (settings, settings.files.front());

        {
            // The inner scope ends the progress bar before the note and summary are printed.
            ProgressBar progress (! settings.quiet && ProgressBar::isTerminal() && job.getSeconds() > shortestRenderWithProgressSeconds);
            job.run ([&] (double fractionDone) { progress.show (fractionDone); });
        }

        const auto note = job.finish();

        // The note goes to stderr even when quiet, which silences only the progress bar and the
        // summary.
        if (note.isNotEmpty())
            std::cerr << toolName << ": " << note << "\n";

        if (! settings.quiet)
            job.printSummary();

        return ExitCode::success;
    }

    int render (const RenderSettings& settings)
    {
        // Runs before the signals are caught and JUCE starts, so a throw from here leaves neither
        // to undo.
        RenderFileNames::checkOutputs (settings.files);

        Interruption::catchSignals();
        // Outlives the batch or single job below, whose plug-ins need JUCE's message thread.
        const juce::ScopedJuceInitialiser_GUI juce;

        return settings.batch ? BatchRender (settings).run() : renderOne (settings);
    }
}

int main (int argc, char** argv)
{
    return runTool (toolName, argc, argv, RenderCommandLine::getOptions(), RenderCommandLine::getHelp(),
                    [] (const CommandLine& commandLine)
    {
        // This and the manual page return before the arguments are read as render settings, so
        // neither starts JUCE or loads a plug-in.
        if (commandLine.has ("version"))
        {
            std::cout << toolName << " " << KELVARO_RENDER_VERSION << "\n";
            return ExitCode::success;
        }

        if (commandLine.has ("manual-page"))
        {
            std::cout << RenderCommandLine::getManualPage();
            return ExitCode::success;
        }

        return render (RenderCommandLine::read (commandLine));
    });
}
