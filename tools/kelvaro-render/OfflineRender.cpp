#include "OfflineRender.h"

#include "AudioFiles.h"
#include "AudioInput.h"
#include "CompensatedOutput.h"

#include <algorithm>
#include <cmath>

OfflineRender::OfflineRender (HostedPlugin& effectToRun, AudioInput& inputToRead,
                              const Transport& transport, const MetreMap& metre, bool isRecording, int samplesPerBlock)
    : effect (effectToRun),
      input (inputToRead),
      playHead (transport, metre, inputToRead.getFormat().sampleRate, isRecording),
      blockSize (samplesPerBlock),
      buffer ((int) inputToRead.getFormat().numChannels, samplesPerBlock)
{
}

void OfflineRender::addParameterChange (juce::AudioProcessorParameter& parameter, float value, double ppq)
{
    const ParameterChange change { &parameter, value, playHead.getSampleAt (ppq) };
    const auto later = std::upper_bound (changes.begin(), changes.end(), change.sample,
                                         [] (juce::int64 sample, const ParameterChange& c) { return sample < c.sample; });
    changes.insert (later, change);
}

void OfflineRender::applyChangesBefore (juce::int64 endSample)
{
    for (; nextChange < changes.size() && changes[nextChange].sample < endSample; ++nextChange)
        changes[nextChange].parameter->setValue (changes[nextChange].value);
}

int OfflineRender::prime()
{
    // The values in force at the start, then one block at the stopped start position:
    // a plug-in that learns its latency from the transport reports it from then on.
    applyChangesBefore (1);
    effect.prepare (playHead, HostedPlugin::Processing::offline);

    playHead.setSamplePosition (0);
    playHead.setPlaying (false);
    buffer.clear();
    effect.process (buffer);

    latency = effect.getAnnouncedLatency();
    latencyReports = { { latency, 0 } };
    return latency;
}

juce::int64 OfflineRender::getLongestDelayAt (juce::int64 sample) const
{
    // The latest mode plays a beat later than the beat of latency, or two grid steps later
    // where a bar has one beat, at the tempo then.
    const auto beat = playHead.getSamplesPerBeatAt (sample);
    return (juce::int64) std::ceil (beat + std::max (beat, 2.0 * beat / playHead.getNumeratorAt (sample)));
}

juce::int64 OfflineRender::getOutputLength (bool removeLatency, bool withTail) const
{
    // The late modes reach past the on-time tap, which the compensation puts on the input.
    const auto inputLength = input.getLength();
    const auto compensated = removeLatency ? (juce::int64) latency : 0;
    const auto tailLength = withTail ? std::max ((juce::int64) 0, getLongestDelayAt (inputLength) - compensated) : 0;
    return inputLength + tailLength;
}

void OfflineRender::followLatency (CompensatedOutput* compensation, juce::int64 songSample)
{
    const auto reported = effect.getReportedLatency();

    if (reported == latencyReports.back().latency)
        return;

    latencyReports.push_back ({ reported, songSample });

    if (compensation != nullptr)
    {
        compensation->setLatency (reported);
        latency = reported;
    }
}

void OfflineRender::run (WavFileOutput& output, bool removeLatency, bool withTail, const BlockCallback& afterBlock)
{
    const auto numChannels = buffer.getNumChannels();
    CompensatedOutput compensated (output, numChannels, removeLatency ? latency : 0);

    playHead.setPlaying (true);

    // Asked again after every read, which can find the input's end earlier than its header,
    // and after every change of the latency, which moves the tail's end.
    const auto outputLength = [&] { return getOutputLength (removeLatency, withTail); };
    const auto nextBlockLength = [&] { return std::min ((juce::int64) blockSize, compensated.getSamplesToComeFor (outputLength())); };

    for (juce::int64 start = 0; nextBlockLength() > 0;)
    {
        // Past the input's audio the block is silence, which flushes the tail. The read may
        // find the input's end at this block's start, and then nothing is left to render.
        input.read (buffer, start, (int) nextBlockLength());
        const auto numSamples = (int) nextBlockLength();

        if (numSamples <= 0)
            break;

        applyChangesBefore (start + numSamples);
        playHead.setSamplePosition (start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), numChannels, numSamples);
        effect.process (block);

        // The block in which the effect reports another latency is written with it.
        followLatency (removeLatency ? &compensated : nullptr, start);
        compensated.write (block, outputLength());

        start += numSamples;
        afterBlock ((double) compensated.getNumWritten() / (double) outputLength());
    }
}
