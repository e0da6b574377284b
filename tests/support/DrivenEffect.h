#pragma once

#include "PluginProcessor.h"
#include "ManualPlayHead.h"

#include <cstdint>

/** The effect as a host drives it: a layout, a sample rate, a play head that moves on
    with every block, and blocks processed on this thread, which counts every heap
    allocation made while processing.
*/
class DrivenEffect
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    // At 48 kHz, 120 BPM in 4/4.
    static constexpr int beat = 24000;
    static constexpr int gridStep = 6000;

    // Time-offset modes by where they are heard: "now", "+1 beat" and "+1 bar".
    static constexpr int nowMode = 3;
    static constexpr int oneGridStepLateMode = 4;
    static constexpr int oneBeatLateMode = 6;

    /** Stereo at 48 kHz in blocks of 512, with a transport playing at 120 BPM in 4/4. */
    DrivenEffect();

    /** What a host does to change the layout between blocks: release, re-layout, prepare. */
    bool changeLayout (const juce::AudioChannelSet& channels);

    /** A new host sample rate, handed on as JUCE's VST3 wrapper does. */
    void announceSampleRate (double rate);

    void selectMode (int mode);

    void process (juce::AudioBuffer<float>& buffer);
    void processBypassed (juce::AudioBuffer<float>& buffer);

    /** Plays silence until the transport has crossed a grid step and the selected tap
        has faded in completely.
    */
    void settle();

    int64_t getAllocationsWhileProcessing() const noexcept   { return allocations; }

    KelvaroAudioProcessor processor;
    ManualPlayHead playHead;

private:
    template <typename Processing>
    void run (juce::AudioBuffer<float>& buffer, Processing&& processing);

    int64_t allocations = 0;
};
