#pragma once

#include "HostileCases.h"
#include "HostileRuns.h"
#include "ManualPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

/** The effect as a host drives it, whichever way the test reaches it: prepared at a rate
    and layout, a play head that moves on with every block, and blocks processed on this
    thread, which counts every heap allocation made while processing.
*/
class DrivenEffect
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = HostileRuns::blockSize;

    // At 48 kHz, 120 BPM in 4/4.
    static constexpr int beat = HostileRuns::beat;
    static constexpr int gridStep = 6000;

    /** Unprepared, for blocks of up to the given size, with a transport playing at 120 BPM in 4/4. */
    explicit DrivenEffect (int largestBlock = blockSize);
    virtual ~DrivenEffect() = default;

    /** What a host does before it plays, and to change the rate or the layout: releases the
        effect, lays out its main buses both ways, attaches the play head and prepares it.
        Says why not, where it fails.
    */
    testing::AssertionResult prepare (double rate = sampleRate,
                                      const juce::AudioChannelSet& layout = juce::AudioChannelSet::stereo());

    /** Selects a "Time offset" mode by its name. */
    void selectMode (const char* modeName);

    /** The bypass parameter the host sees, where the way the effect is reached adds one. */
    juce::AudioProcessorParameter* getBypassParameter();

    /** Reports what the hostile transport reports at the start of the next block, and takes
        the play head away where it has none.
    */
    void reportTransport (const HostileCases::TransportCase& transport, int64_t start);

    void process (juce::AudioBuffer<float>& block);

    /** The host's own bypassed processing. */
    void processBypassed (juce::AudioBuffer<float>& block);

    /** Plays silence until the transport has crossed a grid step and the selected tap has
        faded in completely.
    */
    void settle();

    /** Whether the host has been told this latency; where news of it travels by messages,
        they get a few seconds to arrive.
    */
    testing::AssertionResult reportsLatency (int expected);

    int64_t getAllocationsWhileProcessing() const noexcept   { return allocations; }

    ManualPlayHead playHead;

protected:
    /** The processor the host drives: the effect's own, or the host's instance of it. */
    virtual juce::AudioProcessor& getProcessor() = 0;

    /** Whether there is a processor to drive; says why not. */
    virtual testing::AssertionResult isReached() const    { return testing::AssertionSuccess(); }

    /** Lets the messages that carry news from the effect to the host arrive until the
        condition holds, for a few seconds at most; in this process news arrives at once.
    */
    virtual void deliverMessagesUntil (const std::function<bool()>&) {}

private:
    void run (juce::AudioBuffer<float>& block, bool bypassed);

    const int largestBlockSize;
    juce::MidiBuffer noMidi;
    int64_t allocations = 0;
};
