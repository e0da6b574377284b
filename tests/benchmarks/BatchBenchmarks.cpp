// The renderer's batch form against one run per file, on the same inputs in the same run:
// 16 stereo files of noise at 48 kHz through the built plug-in, the renderer run as its users
// run it. The figures are for files of 60 s (scripts/benchmark.sh); CI's quick pass renders
// files of a second, to keep the program building and running.

#include "support/BenchmarkMain.h"
#include "support/ShellRun.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace
{
constexpr int numFiles = 16;
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;
constexpr int bitsPerSample = 24;
constexpr int longestRunMs = 600000;

/** The inputs of one length, written once into a folder that goes with the program. */
class Inputs
{
public:
    explicit Inputs (int seconds)
    {
        folder.createDirectory();
        juce::AudioBuffer<float> noise (numChannels, seconds * (int) sampleRate);
        juce::Random random (seconds);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample (channel, i, 0.5f * (random.nextFloat() - 0.5f));

        for (int i = 0; i < numFiles; ++i)
        {
            const auto file = folder.getChildFile ("in-" + juce::String (i) + ".wav");
            std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
                file.createOutputStream().release(), sampleRate, numChannels, bitsPerSample, {}, 0));
            writer->writeFromAudioSampleBuffer (noise, 0, noise.getNumSamples());
            paths.add (file.getFullPathName());
        }

        output.createDirectory();
    }

    ~Inputs()  { folder.deleteRecursively(); }

    const juce::StringArray& getPaths() const noexcept   { return paths; }
    const juce::File& getOutput() const noexcept         { return output; }

private:
    juce::File folder = juce::File::createTempFile ("kelvaro-batch-benchmark");
    juce::File output = folder.getChildFile ("out");
    juce::StringArray paths;
};

const Inputs& inputsOf (int seconds)
{
    static std::map<int, std::unique_ptr<Inputs>> made;
    auto& inputs = made[seconds];

    if (inputs == nullptr)
        inputs = std::make_unique<Inputs> (seconds);

    return *inputs;
}

/** Runs the renderer with the built plug-in; false, with the reason on the state, if it fails. */
bool render (benchmark::State& state, const juce::StringArray& arguments)
{
    juce::StringArray command { KELVARO_RENDER_PROGRAM, "--quiet", "--plugin", KELVARO_BUNDLE_PATH };
    command.addArray (arguments);

    const auto run = runToEnd (command, longestRunMs);

    if (run.exitStatus != 0)
    {
        state.SkipWithError (("the renderer failed: " + run.output).toRawUTF8());
        return false;
    }

    return true;
}

void batch (benchmark::State& state)
{
    const auto& inputs = inputsOf ((int) state.range (0));
    juce::StringArray arguments { "--output-dir", inputs.getOutput().getFullPathName() };
    arguments.addArray (inputs.getPaths());

    for (auto _ : state)
        if (! render (state, arguments))
            return;
}

void oneByOne (benchmark::State& state)
{
    const auto& inputs = inputsOf ((int) state.range (0));

    for (auto _ : state)
        for (const auto& path : inputs.getPaths())
            if (! render (state, { path, inputs.getOutput().getChildFile (juce::File (path).getFileName()).getFullPathName() }))
                return;
}

void registerBenchmarks()
{
    for (const auto& [name, function] : { std::pair { "render.batch", batch }, std::pair { "render.oneByOne", oneByOne } })
        benchmark::RegisterBenchmark (name, function)->ArgName ("seconds")->Arg (1)->Arg (60)
            ->Unit (benchmark::kSecond)->UseRealTime();
}
}

int main (int argc, char** argv)
{
    return runBenchmarks (argc, argv, registerBenchmarks);
}
