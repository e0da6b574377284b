#include "HostedFormat.h"
#include "DocumentInHostState.h"

#include <string_view>

namespace
{
    /** A format as the build made it: its name in KELVARO_PLUGIN_FORMATS and its bundles. */
    struct BuiltFormat
    {
        std::string_view name;
        const char* bundle;
        const char* passThroughBundle;
    };

    // Written by tests/support/CMakeLists.txt, one line for each format the hosted tests load.
    constexpr BuiltFormat builtFormats[] = {
       #include "BuiltFormats.inc"
    };

    // What each format makes differ, by its name; hostedFormats() adds the bundles.
    constexpr HostedFormat describedFormats[] = {
        HostedFormat {
            "VST3",
            nullptr,
            nullptr,
            nullptr,    // the product's bundle: the scan names the plug-in by its file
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
        HostedFormat {
            "LV2",
            nullptr,
            nullptr,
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
    };

    constexpr const HostedFormat* describedFormatNamed (std::string_view name)
    {
        for (const auto& format : describedFormats)
            if (name == format.name)
                return &format;

        return nullptr;
    }

    constexpr bool everyBuiltFormatIsDescribed()
    {
        for (const auto& built : builtFormats)
            if (describedFormatNamed (built.name) == nullptr)
                return false;

        return true;
    }

    static_assert (everyBuiltFormatIsDescribed(),
                   "A format that the build makes has no entry in describedFormats, so the hosted tests would never load it");
}

std::vector<HostedFormat> hostedFormats()
{
    std::vector<HostedFormat> formats;

    for (const auto& built : builtFormats)
    {
        auto format = *describedFormatNamed (built.name);
        format.bundle = built.bundle;
        format.passThroughBundle = built.passThroughBundle;

        if (format.identifier == nullptr)
            format.identifier = built.bundle;

        formats.push_back (format);
    }

    return formats;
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
