// kelvaro-render: renders an audio file through the plug-in, hosted as a DAW hosts it.
// See RenderCommandLine::getHelp() or run it with --help.

#include "AudioFiles.h"
#include "AudioInput.h"
#include "EffectControls.h"
#include "EffectLoading.h"
#include "Interruption.h"
#include "OfflineRender.h"
#include "ParameterValues.h"
#include "ProgressBar.h"
#include "RenderCommandLine.h"
#include "RendererName.h"
#include "ToolError.h"
#include "ToolMain.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    // Shorter renders finish before a progress bar would tell anything.
    constexpr double shortestRenderWithProgressSeconds = 3.0;
    constexpr int floatingPointBits = 32;
    // For an input depth that WAV cannot hold (an AIFF's 20 bits, say): enough for any of them.
    constexpr int fallbackBits = 24;

    /** Refuses an input that holds less than its header promises, unless the user takes what
        it holds, and one that holds no audio at all.
    */
    void checkLength (const RenderSettings& settings, const AudioInput& input)
    {
        if (input.isShort() && ! settings.allowTruncated)
            throw failure (input.describeShortfall() + "; --allow-truncated renders what it holds");

        if (input.getLength() == 0)
            throw failure (quoted (settings.input) + " holds no audio");
    }

    void checkInput (const RenderSettings& settings, const AudioInput& input)
    {
        input.checkRenderable();

        if (settings.output == settings.input)
            throw usageError ("the OUTPUT file would replace the INPUT file " + quoted (settings.input));

        checkLength (settings, input);
    }

    int chooseBits (const RenderSettings& settings, const juce::AudioFormatReader& input)
    {
        if (settings.bitsPerSample)
            return *settings.bitsPerSample;

        if (input.usesFloatingPointData)
            return floatingPointBits;

        const auto depths = WavFileOutput::getPossibleBitDepths();
        return depths.contains ((int) input.bitsPerSample) ? (int) input.bitsPerSample : fallbackBits;
    }

    /** Sets the parameters that the command line names, before anything plays. */
    void applySettings (const RenderSettings& settings, juce::AudioProcessor& effect)
    {
        using namespace EffectControls;

        for (const auto& setting : settings.parameters)
        {
            auto& parameter = ParameterValues::find (effect, setting.name);
            parameter.setValue (ParameterValues::fromText (parameter, setting.value));
        }

        if (settings.crossfade)
        {
            auto& parameter = ParameterValues::find (effect, crossfade);
            parameter.setValue (ParameterValues::crossfadeFromTime (parameter, *settings.crossfade));
        }

        if (settings.offsetMode)
        {
            auto& parameter = ParameterValues::find (effect, timeOffset);
            parameter.setValue (ParameterValues::fromDisplayText (parameter, *settings.offsetMode));
        }
    }

    void scheduleOffsetChanges (const RenderSettings& settings, juce::AudioProcessor& effect, OfflineRender& render)
    {
        if (settings.offsetChanges.empty())
            return;

        auto& parameter = ParameterValues::find (effect, EffectControls::timeOffset);

        for (const auto& change : settings.offsetChanges)
            render.addParameterChange (parameter, ParameterValues::fromDisplayText (parameter, change.mode), change.ppq);
    }

    juce::String describeParameters (const juce::AudioProcessor& effect)
    {
        juce::StringArray values;

        for (const auto* parameter : effect.getParameters())
            values.add (parameter->getName (64) + " " + parameter->getCurrentValueAsText());

        return values.joinIntoString (", ");
    }

    void printSummary (const RenderSettings& settings, const AudioInput& audio, int bits,
                       const juce::String& effectName, const juce::String& parameters, int latency)
    {
        const auto& transport = settings.transport;
        const auto& input = audio.getFormat();

        std::cout << "Rendered " << settings.output.getFullPathName()
                  << "\n  from " << settings.input.getFullPathName() << ": "
                  << audio.describeDuration() << " at "
                  << input.sampleRate << " Hz, " << (input.numChannels == 1 ? "mono" : "stereo") << ", "
                  << (bits == floatingPointBits ? juce::String ("32-bit float") : juce::String (bits) + "-bit")
                  << "\n  through " << effectName << " (" << settings.plugin.getFullPathName() << "): " << parameters
                  << "\n  at " << transport.tempo.getBpmAt (transport.startPpq) << " BPM in "
                  << transport.timeSignature.numerator << "/" << transport.timeSignature.denominator
                  << " from quarter note " << transport.startPpq << (settings.recording ? ", recording" : "")
                  << "\n  latency " << latency << " samples, "
                  << (settings.keepLatency ? "kept" : "removed") << "\n";
    }

    int render (const RenderSettings& settings)
    {
        Interruption::catchSignals();
        const juce::ScopedJuceInitialiser_GUI juce;

        AudioInput input (settings.input);
        checkInput (settings, input);
        const auto& format = input.getFormat();

        const auto bits = chooseBits (settings, format);
        WavFileOutput output (settings.output, format.sampleRate, (int) format.numChannels, bits);

        const auto effect = EffectLoading::load (settings.plugin, format.sampleRate, settings.blockSize, (int) format.numChannels);
        auto& instance = effect->getInstance();
        applySettings (settings, instance);

        OfflineRender render (*effect, input, settings.transport, settings.recording, settings.blockSize);
        scheduleOffsetChanges (settings, instance, render);
        const auto latency = render.prime();
        const auto parametersAtStart = describeParameters (instance);
        output.checkRoomFor (render.getOutputLength (! settings.keepLatency, settings.tail));

        {
            const auto seconds = (double) input.getLength() / format.sampleRate;
            ProgressBar progress (! settings.quiet && ProgressBar::isTerminal() && seconds > shortestRenderWithProgressSeconds);
            render.run (output, ! settings.keepLatency, settings.tail, [&] (double fractionDone) { progress.show (fractionDone); });
        }

        // A FLAC file's end shows only once its decoder runs out.
        checkLength (settings, input);
        output.commit();

        if (input.isShort())
            std::cerr << toolName << ": " << input.describeShortfall() << "; rendered the "
                      << input.describeDuration() << " it holds\n";

        if (! settings.quiet)
            printSummary (settings, input, bits, instance.getName(), parametersAtStart, latency);

        return ExitCode::success;
    }
}

int main (int argc, char** argv)
{
    return runTool (toolName, argc, argv, RenderCommandLine::getOptions(), RenderCommandLine::getHelp(),
                    [] (const CommandLine& commandLine)
    {
        if (commandLine.has ("version"))
        {
            std::cout << toolName << " " << KELVARO_RENDER_VERSION << "\n";
            return ExitCode::success;
        }

        return render (RenderCommandLine::read (commandLine));
    });
}
