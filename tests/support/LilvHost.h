#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_processors/format_types/juce_LV2Common.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

/** A number in an atom of the type a host chose for it. */
struct AtomNumber
{
    enum class Type { integer, longInteger, single, doublePrecision };

    Type type;
    double value;
};

/** One property of a time:Position object: a time: URI and its number. */
struct PositionField
{
    const char* key;
    AtomNumber number;
};

/** A small LV2 host on lilv, apart from JUCE's: it plays a stereo bundle block by block and
    hands it exactly the events a test queues, where JUCE's host writes a full position
    into every block. Everything runs on the calling thread.
*/
class LilvHost
{
public:
    LilvHost (const juce::File& bundle, const char* pluginUri, double sampleRate, int maxBlockSize);
    ~LilvHost();

    bool isLoaded() const noexcept                   { return instance != nullptr; }
    const std::string& getLoadError() const noexcept { return loadError; }

    /** Queues a time:Position object at a frame of the next block; queue in frame order. */
    void sendPosition (uint32_t frame, const std::vector<PositionField>& fields);

    /** Queues a patch:Set of one of the plug-in's parameters at the next block's start. */
    void sendParameter (const std::string& propertyUri, float value);

    /** Runs the plug-in over the stereo block in place, with the queued events. */
    void process (juce::AudioBuffer<float>& block);

    /** The latency the plug-in reported after the last block. */
    float getLatency() const noexcept { return latency; }

private:
    struct QueuedEvent
    {
        uint32_t frame;
        std::vector<uint8_t> atom;
    };

    LV2_URID map (const char* uri);
    static LV2_URID mapCallback (LV2_URID_Map_Handle, const char* uri);
    static const char* unmapCallback (LV2_URID_Unmap_Handle, LV2_URID urid);

    uint32_t portIndex (const char* symbol) const;
    void writeInputSequence();

    std::deque<std::string> uris;
    LV2_URID_Map mapFeatureData { this, mapCallback };
    LV2_URID_Unmap unmapFeatureData { this, unmapCallback };
    int32_t maxBlockLength;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureData;
    std::vector<const LV2_Feature*> features;

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    std::string loadError;

    std::vector<QueuedEvent> queuedEvents;
    std::vector<uint8_t> inputSequence, outputSequence;
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;

    JUCE_DECLARE_NON_COPYABLE (LilvHost)
};
