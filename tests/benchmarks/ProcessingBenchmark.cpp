/*
 * Times the processor inside this process at three block sizes, and apart from that a state round
 * trip and the formatting of crossfade values. The block benchmark builds a prepared effect with
 * its own play head, runs it past its first blocks and then times one block per iteration while
 * counting allocations. The other two use a processor that is never prepared, since they process
 * no audio. The BENCHMARK lines register the functions before main starts.
 */
#include "PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ManualPlayHead.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double beatsPerMinute = 120.0;
constexpr int numerator = 4;

/** The effect as a host runs it: stereo, prepared, a play head that moves on per block. */
struct RunningEffect
{
    explicit RunningEffect (int blockSize)
        : buffer (2, blockSize)
    {
        processor.enableAllBuses();
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setPlayHead (&playHead);
        playHead.setMusicalPosition (beatsPerMinute, numerator, 0.0);

        // The same tone in both channels, 0.01 radians per sample or about 76 Hz at 48 kHz; a
        // block of 32 holds just a small part of one cycle.
        for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (auto i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, std::sin ((float) i * 0.01f));
    }

    void processOneBlock()
    {
        processor.processBlock (buffer, midi);
        playHead.advance (buffer.getNumSamples(), sampleRate);
    }

    KelvaroAudioProcessor processor;
    ManualPlayHead playHead;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

// Cost of one host block through the frame and the tap engine, with a crossfade under
// way every grid step; "allocations" must stay 0.
void effectBlock (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    RunningEffect effect (blockSize);

    // A fixed number of blocks, not of samples: 3200 samples at a block size of 32, but 409600 at
    // 4096. Allocations made here come before the counter and stay out of the figure.
    for (auto i = 0; i < 100; ++i)
        effect.processOneBlock();

    const ScopedAllocationCounter allocations;

    for (auto _ : state)
    {
        effect.processOneBlock();
        benchmark::DoNotOptimize (effect.buffer.getReadPointer (0));
    }

    // A total over the whole timed loop, not a figure per block. It is reported without failing
    // the run.
    state.counters["allocations"] = (double) allocations.count();
    state.SetItemsProcessed (state.iterations() * blockSize);
}

BENCHMARK (effectBlock)->Arg (32)->Arg (512)->Arg (4096);

void stateSaveAndLoad (benchmark::State& state)
{
    KelvaroAudioProcessor processor;
    juce::MemoryBlock block;

    for (auto _ : state)
    {
        processor.getStateInformation (block);
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }
}

BENCHMARK (stateSaveAndLoad);

void crossfadeText (benchmark::State& state)
{
    KelvaroAudioProcessor processor;
    auto value = 0.0f;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (processor.crossfadeParameter->GetValueAsText (value));
        value = value >= 1.0f ? 0.0f : value + 0.001f;
    }
}

BENCHMARK (crossfadeText);
}

BENCHMARK_MAIN();
