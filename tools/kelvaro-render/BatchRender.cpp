/*
 * Renders a list of files on several threads while the calling thread handles messages, progress
 * and results. Each slot carries one job at a time: startNext makes the job and starts its thread,
 * the thread reports through the slot, and finish joins it, counts the outcome and empties the
 * slot for the next file. The counters and the progress bar are used by the calling thread alone
 * and so need no lock.
 */
#include "BatchRender.h"

#include "HostedPlugin.h"
#include "RenderJob.h"
#include "RendererName.h"
#include "ToolError.h"
#include "ToolMain.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <thread>

namespace
{
    // How often the progress bar is redrawn while no render finishes.
    constexpr int progressIntervalMs = 100;
}

/** A render on its own thread, and what it reports to the message thread. */
struct BatchRender::Slot
{
    // Matters when an exception leaves run while renders are going: destroying a joinable
    // std::thread ends the process. Joining here also keeps the job alive until its thread is
    // done.
    ~Slot()
    {
        if (thread.joinable())
            thread.join();
    }

    std::unique_ptr<RenderJob> job;
    std::thread thread;
    std::atomic<double> fractionDone { 0.0 };
    std::atomic<bool> finished { false };
    // Not atomic: the thread writes it before setting finished, and finish reads it only after the
    // join.
    std::exception_ptr error;
};

BatchRender::BatchRender (const RenderSettings& renderSettings)
    : settings (renderSettings),
      progress (! settings.quiet && ProgressBar::isTerminal())
{
    // No more slots than files: 8 jobs for 3 files make 3 slots.
    const auto numSlots = std::min ((size_t) settings.jobs, settings.files.size());

    for (size_t i = 0; i < numSlots; ++i)
        slots.push_back (std::make_unique<Slot>());
}

// Defined here because destroying the slots needs the complete Slot type.
BatchRender::~BatchRender() = default;

int BatchRender::run()
{
    while (nextFile < settings.files.size() || isBusy())
    {
        for (auto& slot : slots)
            if (slot->job == nullptr)
                startNext (*slot);

        const auto anyFinished = [this]
        {
            return std::any_of (slots.begin(), slots.end(), [] (const auto& slot) { return slot->job != nullptr && slot->finished; });
        };

        HostedPlugin::dispatchMessagesUntil (anyFinished, progressIntervalMs);
        progress.show (getFractionDone());

        for (auto& slot : slots)
            if (slot->job != nullptr && slot->finished)
                finish (*slot);
    }

    printSummary();
    return failed > 0 ? ExitCode::failure : ExitCode::success;
}

void BatchRender::startNext (Slot& slot)
{
    while (nextFile < settings.files.size())
    {
        // Moves on before the attempt, so a file whose job cannot be made is counted once and not
        // tried again.
        const auto& files = settings.files[nextFile++];

        try
        {
            slot.job = std::make_unique<RenderJob> (settings, files);
        }
        catch (const ToolError& error)
        {
            // A usage error ends the whole run instead of counting as one failed file.
            if (error.kind == ToolError::Kind::usage)
                throw;

            reportFailed (files, error.what());
            continue;
        }
        catch (const std::exception& error)
        {
            reportFailed (files, error.what());
            continue;
        }

        // Reset before the thread starts; a finished flag left from the previous job would make
        // run join the new one at once.
        slot.fractionDone = 0.0;
        slot.finished = false;
        slot.error = nullptr;
        slot.thread = std::thread ([&slot]
        {
            try
            {
                slot.job->run ([&slot] (double fraction) { slot.fractionDone = fraction; });
            }
            catch (...)
            {
                slot.error = std::current_exception();
            }

            // Set last, after success and failure alike, or run would wait for this slot forever.
            slot.finished = true;
        });

        return;
    }
}

void BatchRender::finish (Slot& slot)
{
    slot.thread.join();
    const auto& files = slot.job->getFiles();

    try
    {
        if (slot.error != nullptr)
            std::rethrow_exception (slot.error);

        // May throw as well, in which case the file counts as failed, not rendered.
        const auto note = slot.job->finish();
        reportRendered (files);

        if (note.isNotEmpty())
            reportNote (note);
    }
    catch (const std::exception& error)
    {
        reportFailed (files, error.what());
    }

    // On the message thread, where the plug-in instance was made.
    slot.job.reset();
}

bool BatchRender::isBusy() const
{
    return std::any_of (slots.begin(), slots.end(), [] (const auto& slot) { return slot->job != nullptr; });
}

// Running jobs count by their fraction: 2 files done and one at 0.5, out of 4, give 0.625. The
// list is not empty here, as run's loop would not have been entered.
double BatchRender::getFractionDone() const
{
    auto filesDone = (double) (rendered + failed);

    for (const auto& slot : slots)
        if (slot->job != nullptr)
            filesDone += slot->fractionDone;

    return filesDone / (double) settings.files.size();
}

void BatchRender::reportRendered (const RenderFiles& files)
{
    ++rendered;

    if (! settings.quiet && ! ProgressBar::isTerminal())
        std::cout << "Rendered " << files.output.getFullPathName() << " from " << files.input.getFullPathName() << std::endl;
}

void BatchRender::reportFailed (const RenderFiles& files, const juce::String& reason)
{
    ++failed;
    // Most reasons name the input already.
    const auto named = reason.contains (files.input.getFullPathName()) ? reason : quoted (files.input) + ": " + reason;
    progress.printAbove (std::cerr, juce::String (toolName) + ": " + named);
}

void BatchRender::reportNote (const juce::String& note)
{
    progress.printAbove (std::cerr, juce::String (toolName) + ": " + note);
}

void BatchRender::printSummary()
{
    progress.clear();

    const auto summary = juce::String (rendered) + (rendered == 1 ? " file" : " files") + " rendered, "
                       + juce::String (failed) + " failed";

    // Failures are summed up on the error stream even in quiet mode.
    if (failed > 0)
        std::cerr << toolName << ": " << summary << std::endl;
    else if (! settings.quiet)
        std::cout << summary << std::endl;
}
