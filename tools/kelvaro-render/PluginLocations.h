#pragma once

#include <juce_core/juce_core.h>

/** Where the renderer finds the plug-in when it is given none: while it runs from its build
    folder, the bundle built beside it, else the user's; installed, the user's, else the one
    installed with it in the system's plug-in folder.
*/
namespace PluginLocations
{
    /** The places searched, in order. */
    juce::Array<juce::File> getSearchOrder();

    /** The places an installed renderer searches, as its manual names them: the home as "~",
        and the system's folder as found from the renderer's own.
    */
    juce::StringArray describeInstalledSearchOrder();

    /** The first of them that exists; the user's when none does, so that the error names it. */
    juce::File findDefault();
}
