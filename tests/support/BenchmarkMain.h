#pragma once

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

/** Runs the benchmarks that registerBenchmarks adds, with JUCE set up as a host has it. */
inline int runBenchmarks (int argc, char** argv, void (*registerBenchmarks)())
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
