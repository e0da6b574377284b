/*
 * Brings up a private X server and then a settings manager on it, and points DISPLAY at that
 * server until the object is destroyed. Each step needs the one before: the display number arrives
 * through a pipe, DISPLAY is set from it, and both the connection probes and the settings manager
 * find the server through DISPLAY. A step that fails leaves its reason in the error string and
 * stops the sequence. DISPLAY belongs to the whole process, so two of these objects must be
 * destroyed in reverse order of creation.
 */
#include "ScaledDesktop.h"

#if JUCE_LINUX

 #include <X11/Xlib.h>
 #include <poll.h>
 #include <unistd.h>

 #include <cstdlib>

namespace
{
    constexpr juce::uint32 startTimeoutMs = 10000;
    constexpr juce::uint32 settingsManagerTryMs = 2000;

    // XSETTINGS gives the font resolution in 1024ths of a dot per inch.
    constexpr int unscaledDpi = 96;
    // For a window scale of 2 the Xft/DPI value becomes 2 * 96 * 1024 = 196608.
    constexpr int dpiUnit = 1024;

    // Reads single bytes so that nothing beyond the newline is consumed. On a timeout or a closed
    // pipe it returns what has arrived so far, which may be empty.
    juce::String readLine (int fd, juce::uint32 timeoutMs)
    {
        juce::String line;
        const auto deadline = juce::Time::getMillisecondCounter() + timeoutMs;

        while (juce::Time::getMillisecondCounter() < deadline)
        {
            // Polling in slices of 100 ms lets the loop look at the deadline again even if nothing
            // is ever written.
            pollfd readable { fd, POLLIN, 0 };

            if (poll (&readable, 1, 100) <= 0)
                continue;

            char c = 0;

            if (read (fd, &c, 1) != 1 || c == '\n')
                break;

            line += c;
        }

        return line;
    }

    bool acceptsConnections()
    {
        auto* display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return false;

        XCloseDisplay (display);
        return true;
    }

    // A settings manager announces itself by owning this selection, whose suffix is the screen
    // number; an owner therefore means that it has taken over screen 0.
    bool hasSettingsOwner()
    {
        auto* display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return false;

        const auto owner = XGetSelectionOwner (display, XInternAtom (display, "_XSETTINGS_S0", False));
        XCloseDisplay (display);
        return owner != None;
    }
}

juce::String findProgramOnPath (const juce::String& name)
{
    for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        if (const auto program = juce::File (folder).getChildFile (name); program.existsAsFile())
            return program.getFullPathName();

    return {};
}

ScaledDesktop::ScaledDesktop (int windowScale)
    : previousDisplay (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}))
{
    if (startServer())
        startSettingsManager (windowScale);
}

ScaledDesktop::~ScaledDesktop()
{
    // The settings manager is a client of the server, so it is stopped while the server still
    // runs.
    settingsManager.reset();
    server.reset();
    setenv ("DISPLAY", previousDisplay.toRawUTF8(), 1);
}

bool ScaledDesktop::startServer()
{
    const auto xvfb = findProgramOnPath ("Xvfb");

    if (xvfb.isEmpty())
    {
        error = "Xvfb is not installed (Debian's xvfb)";
        return false;
    }

    // The server picks a free display and writes its number down the pipe.
    int displayPipe[2];

    if (pipe (displayPipe) != 0)
    {
        error = "no pipe for Xvfb's display number";
        return false;
    }

    server = std::make_unique<SpawnedProgram> (juce::StringArray { xvfb, "-displayfd", juce::String (displayPipe[1]),
                                                                   "-screen", "0", "1920x1200x24", "-nolisten", "tcp" });
    // The child inherited its own copy of the write end. With ours closed, a server that exits
    // early ends the read at once instead of holding it until the timeout.
    close (displayPipe[1]);
    const auto displayNumber = readLine (displayPipe[0], startTimeoutMs);
    close (displayPipe[0]);

    // isRunning only tells that the spawn succeeded; a server that started and then quit shows up
    // as an empty number.
    if (! server->isRunning() || displayNumber.isEmpty())
    {
        error = "Xvfb did not start";
        return false;
    }

    // Must come before the probe below, because XOpenDisplay (nullptr) reads DISPLAY, and before
    // the settings manager is spawned, which inherits the environment.
    setenv ("DISPLAY", (":" + displayNumber).toRawUTF8(), 1);

    if (! waitUntil (acceptsConnections, startTimeoutMs))
    {
        error = "Xvfb took no connection on display :" + displayNumber;
        return false;
    }

    return true;
}

bool ScaledDesktop::startSettingsManager (int windowScale)
{
    const auto xsettingsd = findProgramOnPath ("xsettingsd");

    if (xsettingsd.isEmpty())
    {
        error = "xsettingsd is not installed (Debian's xsettingsd)";
        return false;
    }

    // As GNOME says a desktop scaled by 2: the window scale, and fonts at twice 96 dpi.
    settingsFile.getFile().replaceWithText ("Gdk/WindowScalingFactor " + juce::String (windowScale) + "\n"
                                            "Xft/DPI " + juce::String (windowScale * unscaledDpi * dpiUnit) + "\n");

    // On a loaded machine xsettingsd can give up on a server that has only just started: it
    // is started again until it takes over or the time is up.
    const auto deadline = juce::Time::getMillisecondCounter() + startTimeoutMs;

    while (juce::Time::getMillisecondCounter() < deadline)
    {
        // Assigning the new program destroys the one from the last try, which kills it. With 2 s
        // for each try and 10 s in all, there are about five tries.
        settingsManager = std::make_unique<SpawnedProgram> (juce::StringArray { xsettingsd, "-c", settingsFile.getFile().getFullPathName() });

        if (waitUntil (hasSettingsOwner, settingsManagerTryMs))
            return true;
    }

    error = "xsettingsd did not take over the desktop's settings";
    return false;
}

#endif
