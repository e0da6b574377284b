#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Whether windows can be shown at all: a DISPLAY that names no running X server counts as none. */
inline bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

#if JUCE_LINUX || JUCE_BSD
/** Keeps X errors from ending the process, as hosts do: Xlib's default handler exits, and
    without a window manager JUCE asks for window-manager atoms that do not exist.
*/
class LenientXErrors
{
public:
    LenientXErrors()
    {
        if (library.open ("libX11.so.6"))
            if (auto* setHandler = reinterpret_cast<SetHandler> (library.getFunction ("XSetErrorHandler")))
                setHandler ([] (void*, void*) { return 0; });
    }

private:
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    juce::DynamicLibrary library;
};
#else
struct LenientXErrors {};
#endif
