#pragma once

#include "HostedPlugin.h"

#include <array>
#include <ostream>
#include <vector>

/** A plug-in format as the hosted tests meet it through JUCE's host for it: the bundles the
    build made in it, and, as data, what the format or that host makes differ. A check that
    every format passes runs over hostedFormats().
*/
struct HostedFormat
{
    /** A parameter as the host lists it. */
    struct Parameter
    {
        const char* name;
        const char* id;             // what a project stores to find the parameter again
        const char* textAtDefault;
    };

    const char* name;               // as JUCE's host names the format
    const char* bundle;             // the product's
    const char* passThroughBundle;  // the pass-through's, built with the same JUCE and settings
    const char* identifier;         // what a scan finds the product by
    const char* category;           // what a scan files it under
    const char* version;            // what a scan tells of it
    int channelsOnScan;             // each way
    std::array<Parameter, 3> parameters;   // the effect's and the host's bypass, in the host's order

    bool tellsWhenItRecords;        // whether the host can ask for the latency while recording
    bool readsLatencyWithTheBlock;  // else it hears of a change later, on the message thread
    bool showsRestoredParameters;   // whether its parameters take the values of a restored state

    /** The plug-in's own document inside what the host keeps of it for a project. */
    juce::MemoryBlock (*savedDocument) (const HostedPlugin&);

    juce::File getBundle() const              { return juce::File (bundle); }
    juce::File getPassThroughBundle() const   { return juce::File (passThroughBundle); }
};

/** The formats that this build makes and the tests host, in KELVARO_PLUGIN_FORMATS's order. */
std::vector<HostedFormat> hostedFormats();

void PrintTo (const HostedFormat& format, std::ostream* out);

/** Whether the host has learnt the latency from the plug-in: at once where it reads it with
    every block, else once the messages that announce a change have arrived.
*/
bool latencyReachesTheHost (const HostedFormat& format, const juce::AudioPluginInstance& instance, int expected);
