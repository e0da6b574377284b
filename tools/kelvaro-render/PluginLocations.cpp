#include "PluginLocations.h"

namespace
{
    juce::String getBundleName()
    {
        return juce::File (KELVARO_BUILT_BUNDLE).getFileName();
    }

    juce::File getThisProgram()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    }

    juce::File getUserPluginFolder()
    {
       #if JUCE_MAC
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Library/Audio/Plug-Ins/VST3");
       #elif JUCE_WINDOWS
        return juce::File::getSpecialLocation (juce::File::windowsLocalAppData).getChildFile ("Programs/Common/VST3");
       #else
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3");
       #endif
    }

    juce::File getSystemPluginFolder()
    {
       #if JUCE_MAC
        return juce::File ("/Library/Audio/Plug-Ins/VST3");
       #elif JUCE_WINDOWS
        return juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory).getChildFile ("Common Files/VST3");
       #else
        // Found from where the renderer was installed, so that a package unpacked anywhere
        // (/usr/bin beside /usr/lib/vst3) finds its own plug-in.
        return getThisProgram().getParentDirectory().getChildFile (KELVARO_INSTALLED_PLUGIN_FOLDER);
       #endif
    }
}

namespace PluginLocations
{

juce::Array<juce::File> getSearchOrder()
{
    const auto userBundle = getUserPluginFolder().getChildFile (getBundleName());

    // An installed copy of the renderer must not pick up a build folder that happens to remain,
    // and the one in the build folder has no installation beside it.
    if (getThisProgram() == juce::File (KELVARO_BUILT_RENDERER))
        return { juce::File (KELVARO_BUILT_BUNDLE), userBundle };

    return { userBundle, getSystemPluginFolder().getChildFile (getBundleName()) };
}

juce::StringArray describeInstalledSearchOrder()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto userBundle = getUserPluginFolder().getChildFile (getBundleName());

   #if JUCE_MAC || JUCE_WINDOWS
    const auto systemBundle = getSystemPluginFolder().getChildFile (getBundleName()).getFullPathName();
   #else
    const auto systemBundle = juce::String (KELVARO_INSTALLED_PLUGIN_FOLDER) + "/" + getBundleName()
                                + " from the renderer's folder (/usr/lib/vst3 for /usr/bin)";
   #endif

    return { "~/" + userBundle.getRelativePathFrom (home), systemBundle };
}

juce::File findDefault()
{
    for (const auto& candidate : getSearchOrder())
        if (candidate.exists())
            return candidate;

    return getUserPluginFolder().getChildFile (getBundleName());
}

}
