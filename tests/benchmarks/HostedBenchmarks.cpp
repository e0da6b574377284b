// The product and two yardsticks built with the same JUCE, each loaded from its VST3 bundle
// through JUCE's VST3 hosting as a DAW loads it: the pass-through, which does nothing, and
// the history floor, which does the least the job itself needs (a history written and read
// back a beat late). Run through scripts/benchmark.sh, which turns the figures into ratios.

#include "support/BenchmarkMain.h"
#include "support/BenchmarkSession.h"
#include "support/ResidentMemory.h"
#include "support/PluginUnderTest.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
using namespace benchmarksession;

// The block size instances are created and prepared with, where the figure is not per block.
constexpr int preparedBlockSize = 512;

void processHosted (benchmark::State& state, const juce::File& bundle, int blockSize, std::optional<Scenario> scenario, Input inputKind)
{
    PluginUnderTest plugin (sampleRate, blockSize, bundle);

    if (! plugin.isLoaded() || ! plugin.prepare())
    {
        state.SkipWithError (plugin.getLoadError().toRawUTF8());
        return;
    }

    // The yardsticks have no controls: they play as the product does at "now".
    auto& instance = plugin.getInstance();
    auto* timeOffset = scenario.has_value() ? parameterNamed (instance, "Time offset") : nullptr;
    EndlessCrossfade crossfade;

    if (scenario.has_value())
    {
        timeOffset->setValue (onTime);

        if (*scenario == Scenario::crossfade)
            parameterNamed (instance, "Crossfade")->setValue (longestCrossfade);
    }

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    NoiseInput input (blockSize, inputKind);
    const auto next = [&]
    {
        if (scenario == Scenario::crossfade)
            if (const auto offset = crossfade.nextOffset (blockSize))
                timeOffset->setValue (*offset);

        input.copyNextTo (buffer);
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

juce::File passThroughBundle()   { return juce::File (KELVARO_PASS_THROUGH_BUNDLE_PATH); }
juce::File historyFloorBundle()  { return juce::File (KELVARO_HISTORY_FLOOR_BUNDLE_PATH); }

void registerBenchmarks()
{
    const auto product = PluginUnderTest::getBundle();
    const auto passThrough = passThroughBundle();

    // Every figure at a block size runs in the same program, so their ratios compare.
    for (const auto blockSize : blockSizes)
        for (const auto input : { Input::fresh, Input::repeated })
        {
            const auto suffix = std::string ("/") + nameOf (input) + "/" + std::to_string (blockSize);
            const auto add = [&] (const std::string& name, const juce::File& bundle, std::optional<Scenario> scenario)
            {
                benchmark::RegisterBenchmark ((name + suffix).c_str(), processHosted, bundle, blockSize, scenario, input);
            };

            add ("passThrough.vst3", passThrough, std::nullopt);
            add ("historyFloor.vst3", historyFloorBundle(), std::nullopt);

            for (const auto scenario : { Scenario::steady, Scenario::crossfade })
                add (std::string ("zanther.vst3/") + nameOf (scenario), product, scenario);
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
