#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

/** The tables of hostile host behaviour that the robustness tests replay: what a host
    may report as its transport, put into a block, or shape a block as.
*/
namespace HostileCases
{
    //==============================================================================
    enum class Transport
    {
        noPlayHead,
        playHeadWithoutPosition,
        position
    };

    /** A transport that reports the given fields while it actually plays on at 120 BPM,
        and what the effect makes of it at 48 kHz in "+1 beat" mode.
    */
    struct TransportCase
    {
        const char* name;
        Transport transport;
        juce::Optional<double> bpm;
        juce::Optional<int> numerator;
        juce::Optional<double> ppqAtStart;
        bool isRecording;

        int latency;     // without a position, the beat reported at preparation stays
        int clickDelay;  // how late a click comes out, or HostileRuns::silent
    };

    const std::vector<TransportCase>& transports();

    /** The position the transport reports at the given sample, if it reports one. */
    juce::Optional<juce::AudioPlayHead::PositionInfo> positionAt (const TransportCase& transportCase, int64_t sample);

    //==============================================================================
    /** A value that fills a whole block, and what a tap plays back for it on each side. */
    struct SampleCase
    {
        const char* name;
        float input;
        float heardLeft;
        float heardRight;
    };

    const std::vector<SampleCase>& samples();

    //==============================================================================
    /** A block of an unexpected size for a stereo layout prepared for 512 samples. */
    struct ShapeCase
    {
        const char* name;
        int numChannels;
        int numSamples;
    };

    const std::vector<ShapeCase>& shapes();

    //==============================================================================
    /** A "Time offset" mode and transport at 48 kHz and 120 BPM in 4/4 under which a host
        bypasses the effect on and off, and how late the stream comes out of each kind of block.
    */
    struct BypassCase
    {
        const char* name;
        const char* mode;
        bool hasPosition;    // else a play head without a position yet
        bool isRecording;

        int bypassedDelay;   // the reported latency
        int processedDelay;  // or HostileRuns::silent
    };

    const std::vector<BypassCase>& bypasses();

    //==============================================================================
    /** A sample rate a host announces between blocks, and the latency the effect then
        reports at 120 BPM: one beat at the last rate it accepted, 96 kHz before any.
    */
    struct RateStep
    {
        double announced;
        int latency;
    };

    /** Applied in this order. */
    const std::vector<RateStep>& sampleRates();

    //==============================================================================
    template <typename Case>
    std::string testNameOf (const Case& c)
    {
        std::string name;

        for (const auto* character = c.name; *character != 0; ++character)
            name += juce::CharacterFunctions::isLetterOrDigit (*character) ? *character : '_';

        return name;
    }

    inline void PrintTo (const TransportCase& c, std::ostream* out) { *out << c.name; }
    inline void PrintTo (const SampleCase& c, std::ostream* out)    { *out << c.name; }
    inline void PrintTo (const ShapeCase& c, std::ostream* out)     { *out << c.name; }
    inline void PrintTo (const BypassCase& c, std::ostream* out)    { *out << c.name; }
}
