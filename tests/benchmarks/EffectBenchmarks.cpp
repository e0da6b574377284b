// The effect in this process, without a host: the tap engine alone, the processor's
// processBlock as a host's wrapper calls it, the editor and the settings.

#include "support/BenchmarkMain.h"
#include "support/BenchmarkSession.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ManualPlayHead.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace benchmarksession;

/** The processor as a host runs it: stereo, prepared, a play head that moves on per block. */
struct RunningEffect
{
    // Setup order matters here: buses, rate and block size are settled before prepareToPlay, and
    // the play head and parameters are in place before the first block. The constructor then plays
    // its warm-up, so a caller's first processOneBlock already meets a running effect.
    RunningEffect (int blockSize, Scenario scenarioToRun)
        : scenario (scenarioToRun), input (blockSize, Input::repeated), buffer (numChannels, blockSize)
    {
        processor.enableAllBuses();
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setPlayHead (&playHead);
        playHead.setMusicalPosition (beatsPerMinute, numerator, 0.0);

        processor.timeOffsetParameter->setValueNotifyingHost (onTime);

        if (scenario == Scenario::crossfade)
            processor.crossfadeParameter->setValueNotifyingHost (longestCrossfade);

        // Warm-up runs in whole blocks and so rounds up: a target of 1000 samples at 512 per block
        // would play two blocks, 1024 samples.
        for (auto done = 0; done < warmUpSamples; done += blockSize)
            processOneBlock();
    }

    void processOneBlock()
    {
        // An empty result leaves the parameter alone for this block; a new offset is sent before
        // the audio, so this block already sees it.
        if (scenario == Scenario::crossfade)
            if (const auto offset = crossfade.nextOffset (buffer.getNumSamples()))
                processor.timeOffsetParameter->setValueNotifyingHost (*offset);

        // The block is processed in place, so without a refill the effect would be fed its own
        // output.
        input.copyNextTo (buffer);
        processor.processBlock (buffer, midi);
        // Moved on only after the block, so that the processor reads the position of the block's
        // first sample.
        playHead.advance (buffer.getNumSamples(), sampleRate);
    }

    const Scenario scenario;
    KelvaroAudioProcessor processor;
    ManualPlayHead playHead;
    EndlessCrossfade crossfade;
    NoiseInput input;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

/** The tap engine without processor or host, fed the same session. */
void runEngine (benchmark::State& state, int blockSize, Scenario scenario)
{
    TapEngine engine;
    ManualPlayHead playHead;
    EndlessCrossfade crossfade;
    playHead.setMusicalPosition (beatsPerMinute, numerator, 0.0);

    // Held outside the lambda, which captures by reference: an offset set in one block stays in
    // force until the next one replaces it.
    TapEngine::Controls controls { onTime, TapEngine::numSelectableTaps, scenario == Scenario::crossfade ? longestCrossfade : defaultCrossfade };
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    NoiseInput input (blockSize, Input::repeated);

    const auto processOneBlock = [&]
    {
        if (scenario == Scenario::crossfade)
            if (const auto offset = crossfade.nextOffset (blockSize))
                controls.timeOffset = *offset;

        input.copyNextTo (buffer);
        // The engine gets its position and controls first, then renders the block that starts
        // there.
        engine.followPosition (MusicalPosition::from (*playHead.getPosition()), (float) sampleRate, controls);
        engine.process (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        playHead.advance (blockSize, sampleRate);
    };

    for (auto done = 0; done < warmUpSamples; done += blockSize)
        processOneBlock();

    for (auto _ : state)
    {
        processOneBlock();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Items are sample frames, not samples per channel added up: 1000 iterations of 512 count as
    // 512000, whatever the number of channels.
    state.SetItemsProcessed (state.iterations() * blockSize);
}

// The audio thread must not allocate: a run that does fails the program.
int runsThatAllocated = 0;

// The effect is built and warmed up before the timed loop, so allocations made while preparing
// count neither as time nor against the run.
void processBlock (benchmark::State& state, int blockSize, Scenario scenario)
{
    RunningEffect effect (blockSize, scenario);
    int64_t allocations = 0;

    // Counted around the block alone: the benchmark's own bookkeeping allocates.
    for (auto _ : state)
    {
        const ScopedAllocationCounter allocationsInBlock;
        effect.processOneBlock();
        allocations += allocationsInBlock.count();
        benchmark::DoNotOptimize (effect.buffer.getReadPointer (0));
    }

    // The total over all iterations, not an average, so a single allocating block still shows.
    state.counters["allocations"] = (double) allocations;
    state.SetItemsProcessed (state.iterations() * blockSize);

    if (allocations > 0)
    {
        // The error marks this run alone; the tally outlives it and lets main fail the program.
        // The library may call this function several times for one benchmark, so only zero or not
        // zero matters.
        ++runsThatAllocated;
        state.SkipWithError ("the effect allocated while processing");
    }
}

void openEditor (benchmark::State& state)
{
    KelvaroAudioProcessor processor;

    for (auto _ : state)
    {
        // Built, painted into an image and destroyed within each iteration, so the time covers all
        // three, while the processor is shared.
        ZantherAudioProcessorEditor editor (processor);
        benchmark::DoNotOptimize (editor.createComponentSnapshot (editor.getLocalBounds()));
    }
}

void saveAndLoadState (benchmark::State& state)
{
    KelvaroAudioProcessor processor;
    juce::MemoryBlock block;

    for (auto _ : state)
    {
        processor.getStateInformation (block);
        // Loads what this same iteration saved, so the figure is for a full round trip.
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }
}

void crossfadeText (benchmark::State& state)
{
    KelvaroAudioProcessor processor;
    auto value = 0.0f;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (processor.crossfadeParameter->GetValueAsText (value));
        // Sweeps the range in about a thousand steps and starts again at 0, so that the text is
        // not made from one value over and over.
        value = value >= 1.0f ? 0.0f : value + 0.001f;
    }
}

void registerBenchmarks()
{
    for (const auto blockSize : blockSizes)
        for (const auto scenario : { Scenario::steady, Scenario::crossfade })
        {
            // The arguments after the function are handed to it on each run. Engine and
            // processBlock are registered with the same sizes and scenarios, so what the processor
            // adds can be read from each pair.
            benchmark::RegisterBenchmark ((std::string ("zanther.engine/") + nameOf (scenario) + "/" + std::to_string (blockSize)).c_str(),
                                          runEngine, blockSize, scenario);
            benchmark::RegisterBenchmark ((std::string ("zanther.processBlock/") + nameOf (scenario) + "/" + std::to_string (blockSize)).c_str(),
                                          processBlock, blockSize, scenario);
        }

    benchmark::RegisterBenchmark ("zanther.editor.open", openEditor)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("zanther.state.saveAndLoad", saveAndLoadState);
    benchmark::RegisterBenchmark ("zanther.crossfadeText", crossfadeText);
}
}

int main (int argc, char** argv)
{
    const auto status = runBenchmarks (argc, argv, registerBenchmarks);
    // Read only after the benchmarks have run; an allocation turns even a successful status into
    // 1.
    return runsThatAllocated > 0 ? 1 : status;
}
