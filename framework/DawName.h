#pragma once

#include <juce_core/juce_core.h>

namespace juce
{

/** Names the host in a saved document by the trailing half of its executable's path,
    e.g. "Contents/MacOS/HostApp" for "/Applications/HostApp.app/Contents/MacOS/HostApp":
    enough to tell hosts apart without recording where the user installed them.
    Backslashes count as separators; a path of a single segment gives an empty name.
*/
String dawNameFromExecutablePath (const String& executablePath);

} // namespace juce
