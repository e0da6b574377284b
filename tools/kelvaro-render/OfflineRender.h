#pragma once

#include "HostedPlugin.h"
#include "RenderPlayHead.h"

#include <functional>
#include <vector>

class AudioInput;
class WavFileOutput;

/** Plays an audio file through a hosted effect as a DAW bounces a track: block after
    block, with the transport moving on once per block, and with the effect's latency
    removed the way a DAW's delay compensation removes it.
*/
class OfflineRender
{
public:
    OfflineRender (HostedPlugin& effect, AudioInput& input,
                   const Transport& transport, bool isRecording, int blockSize);

    /** Sets a parameter at a song position, as automation does: the change reaches the
        effect with the block that holds the position. Call before prime().
    */
    void addParameterChange (juce::AudioProcessorParameter& parameter, float value, double ppq);

    /** Starts the effect as a DAW does before playback, with the transport stopped at the
        start position, and returns the latency that it then reports.
    */
    int prime();

    /** The samples that run() writes, as far as the input is known to hold audio. */
    juce::int64 getOutputLength (bool removeLatency, bool withTail) const;

    /** Called after each block with the fraction done. */
    using BlockCallback = std::function<void (double fractionDone)>;

    /** Renders the whole input into the output.
        With the latency removed, the output is aligned with the input and as long as it,
        the effect's tail flushed with silence. The latency reported at the start holds for
        the whole render, as a DAW keeps the compensation it set up at the start of playback.
        With the tail, silence plays on until the late modes have played out the input's
        end, and the output is that much longer. Where the input turns out to hold less
        than its header promises, the render ends that much earlier.
    */
    void run (WavFileOutput& output, bool removeLatency, bool withTail, const BlockCallback& afterBlock);

private:
    struct ParameterChange
    {
        juce::AudioProcessorParameter* parameter;
        float value;
        juce::int64 sample;
    };

    /** Applies the changes that fall before the given sample of the render. */
    void applyChangesBefore (juce::int64 endSample);

    juce::int64 getSamplesToDrop (bool removeLatency) const;
    juce::int64 getRenderLength (bool removeLatency, bool withTail) const;

    /** The longest the effect can hold a sample back, at the tempo at a sample of the render. */
    juce::int64 getLongestDelayAt (juce::int64 sample) const;

    HostedPlugin& effect;
    AudioInput& input;
    RenderPlayHead playHead;
    const int blockSize;
    int latency = 0;

    std::vector<ParameterChange> changes;  // in order of time
    size_t nextChange = 0;

    juce::AudioBuffer<float> buffer;
};
