#pragma once

#include "SpawnedProgram.h"

#include <memory>

#if JUCE_LINUX

/** An X display of its own whose XSETTINGS manager tells a window scale, as GNOME's does on
    a desktop scaled by 2: Debian's Xvfb with Debian's xsettingsd. While it runs, the
    process's DISPLAY names it, so windows opened from then on, and programs started, use it.
*/
class ScaledDesktop
{
public:
    explicit ScaledDesktop (int windowScale);
    ~ScaledDesktop();

    /** Why the desktop is not there, or empty once it runs. */
    const juce::String& getError() const noexcept   { return error; }

private:
    bool startServer();
    bool startSettingsManager (int windowScale);

    std::unique_ptr<SpawnedProgram> server, settingsManager;
    juce::TemporaryFile settingsFile { ".conf" };
    juce::String previousDisplay, error;

    JUCE_DECLARE_NON_COPYABLE (ScaledDesktop)
};

/** The program's path in PATH, or empty. */
juce::String findProgramOnPath (const juce::String& name);

#endif
