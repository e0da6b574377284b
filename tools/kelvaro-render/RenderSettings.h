#pragma once

#include "MetreMap.h"
#include "MusicalTime.h"
#include "RenderFiles.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** Everything a render is asked to do, as read from the command line. */
struct RenderSettings
{
    struct ParameterSetting
    {
        juce::String name;
        juce::String value;
    };

    /** "Time offset" switches to a mode where a bar starts; bar 1 starts at quarter note 0. */
    struct OffsetChange
    {
        double bar;
        juce::String mode;
    };

    static constexpr int defaultBlockSize = 512;

    std::vector<RenderFiles> files;
    bool batch = false;  // --output-dir: many inputs, rendered side by side
    int jobs = juce::SystemStats::getNumCpus();  // renders at the same time in a batch
    juce::File plugin;

    Transport transport;
    std::vector<MetreChange> metreChanges;   // over transport.timeSignature
    juce::File tempoMapFile;                 // where the tempo and metre came from, if from a file
    bool tempoMapHasTempo = true;            // a file without a tempo event plays at 120 BPM
    bool recording = false;
    int blockSize = defaultBlockSize;

    std::vector<ParameterSetting> parameters;
    std::optional<juce::String> crossfade;
    std::optional<juce::String> offsetMode;
    std::vector<OffsetChange> offsetChanges;

    bool allowTruncated = false;
    bool keepLatency = false;
    bool tail = false;
    std::optional<int> bitsPerSample;  // 32 is floating point
    bool quiet = false;

    MetreMap getMetre() const   { return { transport.timeSignature, metreChanges }; }
};
