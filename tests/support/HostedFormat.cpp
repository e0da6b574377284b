#include "HostedFormat.h"
#include "DocumentInHostState.h"

std::vector<HostedFormat> hostedFormats()
{
    return {
       #ifdef KELVARO_VST3_BUNDLE_PATH
        HostedFormat {
            "VST3",
            KELVARO_VST3_BUNDLE_PATH,
            KELVARO_VST3_PASS_THROUGH_BUNDLE_PATH,
            KELVARO_VST3_BUNDLE_PATH,
            "Fx",
            "1.0.0",
            0,      // the scan reads the module's factory, which tells no buses

            // The effect's IDs reach the host as JUCE's hashes of "offset" and "xfade"; the
            // wrapper adds its bypass, 'byps', last.
            { { { "Time offset", "1127703699", "now" },
                { "Crossfade", "113957620", "1 ms" },
                { "Bypass", "1652125811", "Off" } } },

            true,   // tellsWhenItRecords
            false,  // readsLatencyWithTheBlock: restartComponent reaches the message thread later
            true,   // showsRestoredParameters
            [] (const HostedPlugin& plugin) { return documentInVst3ComponentState (plugin.getComponentState()); },
        },
       #endif
       #ifdef KELVARO_LV2_BUNDLE_PATH
        HostedFormat {
            "LV2",
            KELVARO_LV2_BUNDLE_PATH,
            KELVARO_LV2_PASS_THROUGH_BUNDLE_PATH,
            KELVARO_LV2_URI,
            "Plugin",   // the plug-in's LV2 class, the plain lv2:Plugin
            "",         // the scan reads no version
            2,

            // JUCE's host lists the lv2:enabled port first and names the effect's parameters
            // by "des:" and the LV2 property the wrapper makes of each ID. It shows a
            // parameter's value as a bare number, asking the plug-in for no text.
            { { { "Bypass", "sym:enabled", "Off" },
                { "Time offset", "des:" KELVARO_LV2_URI ":offset", "0.5" },
                { "Crossfade", "des:" KELVARO_LV2_URI ":xfade", "0.31" } } },

            false,  // tellsWhenItRecords: time:Position has no recording flag
            true,   // readsLatencyWithTheBlock: the latency port, after every run
            false,  // showsRestoredParameters: the host keeps its own copy of lv2:Parameter values
            [] (const HostedPlugin& plugin)
            {
                juce::MemoryBlock lv2State;
                plugin.getInstance().getStateInformation (lv2State);
                return documentInLv2State (lv2State);
            },
        },
       #endif
    };
}

void PrintTo (const HostedFormat& format, std::ostream* out)
{
    *out << format.name;
}

bool latencyReachesTheHost (const HostedFormat& format, const juce::AudioPluginInstance& instance, int expected)
{
    const auto reached = [&] { return instance.getLatencySamples() == expected; };
    return format.readsLatencyWithTheBlock ? reached() : HostedPlugin::dispatchMessagesUntil (reached);
}
