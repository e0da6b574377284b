#pragma once

#include "ProgressBar.h"
#include "RenderSettings.h"

#include <memory>
#include <vector>

/** Many inputs rendered into a folder, each through its own plug-in instance, as many at
    a time as the settings' jobs. Jobs are set up and finished on the message thread and
    render on threads of their own. A file that fails is named with its reason and the
    others go on; a terminal shows one progress bar for the whole batch, anything else a
    line for each finished file; a summary line counts both.
*/
class BatchRender
{
public:
    explicit BatchRender (const RenderSettings& settings);
    ~BatchRender();

    /** Renders every file; the exit code is a failure when any file failed. A usage
        error, which every file would meet alike, ends the batch before any render starts.
    */
    int run();

private:
    struct Slot;

    void startNext (Slot& slot);
    void finish (Slot& slot);
    bool isBusy() const;
    double getFractionDone() const;

    void reportRendered (const RenderFiles& files);
    void reportFailed (const RenderFiles& files, const juce::String& reason);
    void reportNote (const juce::String& note);
    void printSummary();

    const RenderSettings& settings;
    std::vector<std::unique_ptr<Slot>> slots;
    ProgressBar progress;

    size_t nextFile = 0;
    int rendered = 0;
    int failed = 0;

    JUCE_DECLARE_NON_COPYABLE (BatchRender)
};
