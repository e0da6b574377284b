// The product and a pass-through plug-in built with the same JUCE, each loaded from its VST3
// bundle through JUCE's VST3 hosting as a DAW loads it, with a plain copy of the same buffers
// as the memory floor and a ring written and read back a beat late as the floor of the job.
// Run through scripts/benchmark.sh, which turns the figures into ratios.

#include "support/BenchmarkMain.h"
#include "support/BenchmarkSession.h"
#include "support/ResidentMemory.h"
#include "support/PluginUnderTest.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using namespace benchmarksession;

// The block size instances are created and prepared with, where the figure is not per block.
constexpr int preparedBlockSize = 512;

void processHosted (benchmark::State& state, const juce::File& bundle, int blockSize, std::optional<Scenario> scenario)
{
    PluginUnderTest plugin (sampleRate, blockSize, bundle);

    if (! plugin.isLoaded() || ! plugin.prepare())
    {
        state.SkipWithError (plugin.getLoadError().toRawUTF8());
        return;
    }

    auto& instance = plugin.getInstance();
    auto* timeOffset = parameterNamed (instance, "Time offset");
    EndlessCrossfade crossfade;

    if (scenario.has_value())
    {
        timeOffset->setValue (onTime);

        if (*scenario == Scenario::crossfade)
            parameterNamed (instance, "Crossfade")->setValue (longestCrossfade);
    }

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    const FreshInput input (blockSize);
    const auto next = [&]
    {
        if (scenario == Scenario::crossfade)
            if (const auto offset = crossfade.nextOffset (blockSize))
                timeOffset->setValue (*offset);

        input.copyTo (buffer);
        plugin.process (buffer);
    };

    for (auto done = 0; done < warmUpSamples; done += blockSize)
        next();

    for (auto _ : state)
    {
        next();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

// The memory floor: what moving the block from input to output costs at the least.
void copyBuffers (benchmark::State& state, int blockSize)
{
    juce::AudioBuffer<float> input (numChannels, blockSize), output (numChannels, blockSize);
    fillWithNoise (input);

    for (auto _ : state)
    {
        for (auto channel = 0; channel < numChannels; ++channel)
            std::memcpy (output.getWritePointer (channel), input.getReadPointer (channel), sizeof (float) * (size_t) blockSize);

        benchmark::DoNotOptimize (output.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

// The ring floor: what keeping a history and playing it back a beat late costs at the least.
// Each block is written into a stereo ring as long as the history at 48 kHz and read back
// one beat behind, a copy per channel each way (two where the read wraps round the ring).
void writeAndReadRing (benchmark::State& state, int blockSize)
{
    constexpr int ringLength = 1 << 18;
    constexpr int samplesPerBeat = (int) (sampleRate * 60.0 / beatsPerMinute);
    juce::AudioBuffer<float> ring (numChannels, ringLength), buffer (numChannels, blockSize);
    ring.clear();
    fillWithNoise (buffer);
    auto writeIndex = 0;

    const auto readBack = [&] (int channel, int start)
    {
        const auto first = juce::jmin (blockSize, ringLength - start);
        auto* out = buffer.getWritePointer (channel);
        std::memcpy (out, ring.getReadPointer (channel, start), sizeof (float) * (size_t) first);
        std::memcpy (out + first, ring.getReadPointer (channel), sizeof (float) * (size_t) (blockSize - first));
    };

    for (auto _ : state)
    {
        // Block sizes divide the ring, so a write never wraps.
        for (auto channel = 0; channel < numChannels; ++channel)
            std::memcpy (ring.getWritePointer (channel, writeIndex), buffer.getReadPointer (channel), sizeof (float) * (size_t) blockSize);

        const auto readIndex = (writeIndex - samplesPerBeat + ringLength) % ringLength;

        for (auto channel = 0; channel < numChannels; ++channel)
            readBack (channel, readIndex);

        writeIndex = (writeIndex + blockSize) % ringLength;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

void createInstance (benchmark::State& state, const juce::File& bundle)
{
    const auto descriptions = HostedPlugin::scanBundle (bundle);
    juce::VST3PluginFormat format;
    juce::String error;

    for (auto _ : state)
        benchmark::DoNotOptimize (format.createInstanceFromDescription (*descriptions.getFirst(), sampleRate, preparedBlockSize, error));
}

// Resident memory that one more running instance takes at a sample rate, averaged over a
// few, once the module itself is loaded. Each plays long enough to have written its whole
// history, which holds 2^18 samples at 48 kHz and 2^20 at 192 kHz.
void residentPerInstance (benchmark::State& state, const juce::File& bundle, double rate, int historyLength)
{
    constexpr int numInstances = 8;
    const auto blocksToFillTheHistory = historyLength / preparedBlockSize;
    const PluginUnderTest moduleLoader (rate, preparedBlockSize, bundle);

    for (auto _ : state)
    {
        const auto before = residentBytes();
        std::vector<std::unique_ptr<PluginUnderTest>> plugins;

        for (auto i = 0; i < numInstances; ++i)
        {
            plugins.push_back (std::make_unique<PluginUnderTest> (rate, preparedBlockSize, bundle));
            plugins.back()->prepare();
            plugins.back()->processSilence (blocksToFillTheHistory);
        }

        state.counters["residentBytesPerInstance"] = (double) (residentBytes() - before) / numInstances;
    }
}

juce::File passThroughBundle() { return juce::File (KELVARO_PASS_THROUGH_BUNDLE_PATH); }

void registerBenchmarks()
{
    const auto product = PluginUnderTest::getBundle();
    const auto passThrough = passThroughBundle();

    for (const auto blockSize : blockSizes)
    {
        const auto size = "/" + std::to_string (blockSize);

        benchmark::RegisterBenchmark (("floor.copy" + size).c_str(), copyBuffers, blockSize);
        benchmark::RegisterBenchmark (("floor.ring" + size).c_str(), writeAndReadRing, blockSize);
        benchmark::RegisterBenchmark (("passThrough.vst3" + size).c_str(), processHosted, passThrough, blockSize, std::nullopt);

        for (const auto scenario : { Scenario::steady, Scenario::crossfade })
            benchmark::RegisterBenchmark ((std::string ("zanther.vst3/") + nameOf (scenario) + size).c_str(),
                                          processHosted, product, blockSize, scenario);
    }

    benchmark::RegisterBenchmark ("passThrough.vst3.createInstance", createInstance, passThrough)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("zanther.vst3.createInstance", createInstance, product)->Unit (benchmark::kMillisecond);
    // Freed instances leave their pages with the allocator, so each figure is taken once.
    struct MemoryCase { const char* name; juce::File bundle; double rate; int historyLength; };

    for (const auto& c : { MemoryCase { "passThrough.vst3.memory/48000", passThrough, 48000.0, 1 << 18 },
                           MemoryCase { "zanther.vst3.memory/48000", product, 48000.0, 1 << 18 },
                           MemoryCase { "zanther.vst3.memory/192000", product, 192000.0, 1 << 20 } })
        benchmark::RegisterBenchmark (c.name, residentPerInstance, c.bundle, c.rate, c.historyLength)->Iterations (1)->Repetitions (1);
}
}

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv, registerBenchmarks);
}
