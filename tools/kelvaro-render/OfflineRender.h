#pragma once

#include "HostedPlugin.h"
#include "RenderPlayHead.h"

#include <functional>
#include <vector>

class AudioInput;
class CompensatedOutput;
class WavFileOutput;

/** Plays an audio file through a hosted effect as a DAW bounces a track: block after
    block, with the transport moving on once per block, and with the effect's latency
    removed the way a DAW's delay compensation removes it.
*/
class OfflineRender
{
public:
    OfflineRender (HostedPlugin& effect, AudioInput& input,
                   const Transport& transport, const MetreMap& metre, bool isRecording, int blockSize);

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
        the effect's tail flushed with silence. When the effect reports another latency, the
        render compensates it from the block in which the effect reported it, as a DAW's
        delay compensation does, and the output runs on without a gap: for a longer latency
        the output leaves out the difference, for a shorter one it plays the difference
        twice. With the tail, silence plays on until the late modes have played out the
        input's end at the tempo there, and the output is that much longer. Where the input
        turns out to hold less than its header promises, the render ends that much earlier.
    */
    void run (WavFileOutput& output, bool removeLatency, bool withTail, const BlockCallback& afterBlock);

    /** A latency that the effect reported, and the sample of the song from which it did. */
    struct LatencyReport
    {
        int latency;
        juce::int64 sample;
    };

    /** The latency reported at the start, then each change during the render. */
    const std::vector<LatencyReport>& getLatencyReports() const noexcept   { return latencyReports; }

    const RenderPlayHead& getPlayHead() const noexcept                      { return playHead; }

private:
    struct ParameterChange
    {
        juce::AudioProcessorParameter* parameter;
        float value;
        juce::int64 sample;
    };

    /** Applies the changes that fall before the given sample of the render. */
    void applyChangesBefore (juce::int64 endSample);

    /** Takes up the latency that the effect reports after the block that started at this
        sample of the song: the compensation, where there is one, follows it.
    */
    void followLatency (CompensatedOutput* compensation, juce::int64 songSample);

    /** The longest the effect can hold a sample back, at the tempo at a sample of the render. */
    juce::int64 getLongestDelayAt (juce::int64 sample) const;

    HostedPlugin& effect;
    AudioInput& input;
    RenderPlayHead playHead;
    const int blockSize;
    int latency = 0;   // the latency compensated now, where the render removes it
    std::vector<LatencyReport> latencyReports;

    std::vector<ParameterChange> changes;  // in order of time
    size_t nextChange = 0;

    juce::AudioBuffer<float> buffer;
};
