/*
 * Renders one input into one WAV file through a plug-in instance of its own. The constructor
 * prepares the whole chain: the opened input gives the sample rate and channel count, with which
 * the output is made and the effect loaded, and the effect gets its parameters before the render
 * is primed. run() then sends the audio to the output, and finish() checks the input once more
 * before it commits the file. printSummary() reads what these steps leave behind, so it belongs
 * after them.
 */
#include "RenderJob.h"

#include "EffectControls.h"
#include "EffectLoading.h"
#include "MapDescription.h"
#include "ParameterValues.h"
#include "ToolError.h"

#include <iostream>

namespace
{
    // WavFileOutput writes this depth as floating point, so printSummary() can tell the sample
    // type from the depth alone.
    constexpr int floatingPointBits = 32;
    // For an input depth that WAV cannot hold (an AIFF's 20 bits, say): enough for any of them.
    constexpr int fallbackBits = 24;

    /** Refuses an input that holds less than its header promises, unless the user takes what
        it holds, and one that holds no audio at all.
    */
    void checkLength (const RenderSettings& settings, const RenderFiles& files, const AudioInput& input)
    {
        // Comes before the test for silence of length 0, so an input cut down to nothing is
        // reported as truncated. With --allow-truncated it still fails the next test.
        if (input.isShort() && ! settings.allowTruncated)
            throw failure (input.describeShortfall() + "; --allow-truncated renders what it holds");

        if (input.getLength() == 0)
            throw failure (quoted (files.input) + " holds no audio");
    }

    // The user's depth wins, then a floating-point input gets 32 bits whatever its own width, and
    // an integer input keeps its depth if the writer offers it: 16 bits stay 16.
    int chooseBits (const RenderSettings& settings, const AudioInput::Format& input)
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
        // Applied in the order given, so the last value holds when a name is repeated. setValue()
        // takes JUCE's normalised 0 to 1, hence the conversion from text by the parameter itself.
        for (const auto& setting : settings.parameters)
        {
            auto& parameter = ParameterValues::find (effect, setting.name);
            parameter.setValue (ParameterValues::fromText (parameter, setting.value));
        }

        // Follows the named parameters, so this option wins over a setting of the same parameter
        // by name.
        if (settings.crossfade)
        {
            auto& parameter = ParameterValues::find (effect, EffectControls::Crossfade::name);
            parameter.setValue (ParameterValues::crossfadeFromTime (parameter, *settings.crossfade));
        }

        if (settings.offsetMode)
        {
            auto& parameter = ParameterValues::find (effect, EffectControls::TimeOffset::name);
            parameter.setValue (ParameterValues::fromDisplayText (parameter, *settings.offsetMode));
        }
    }

    void scheduleOffsetChanges (const RenderSettings& settings, juce::AudioProcessor& effect, OfflineRender& render)
    {
        // Without changes the parameter is not even looked up, so a plug-in needs no time offset
        // to be rendered.
        if (settings.offsetChanges.empty())
            return;

        auto& parameter = ParameterValues::find (effect, EffectControls::TimeOffset::name);

        // Bars become quarter notes through the whole metre map: in 4/4 throughout, bar 3 starts
        // at quarter note 8.
        const auto metre = settings.getMetre();

        for (const auto& change : settings.offsetChanges)
            render.addParameterChange (parameter, ParameterValues::fromDisplayText (parameter, change.mode),
                                       metre.getPpqOfBar (change.bar));
    }

    juce::String describeParameters (const juce::AudioProcessor& effect)
    {
        juce::StringArray values;

        for (const auto* parameter : effect.getParameters())
            values.add (parameter->getName (64) + " " + parameter->getCurrentValueAsText());

        return values.joinIntoString (", ");
    }
}

RenderJob::RenderJob (const RenderSettings& renderSettings, const RenderFiles& filesToRender)
    : settings (renderSettings), files (filesToRender)
{
    input = std::make_unique<AudioInput> (files.input);
    input->checkRenderable();
    checkLength (settings, files, *input);
    const auto& format = input->getFormat();

    bits = chooseBits (settings, format);
    // The rate and channel count are the input's own, here and for the effect below, so nothing
    // has to be resampled or mixed.
    output = std::make_unique<WavFileOutput> (files.output, format.sampleRate, (int) format.numChannels, bits);

    effect = EffectLoading::load (settings.plugin, format.sampleRate, settings.blockSize, (int) format.numChannels);
    auto& instance = effect->getInstance();
    applySettings (settings, instance);

    render = std::make_unique<OfflineRender> (*effect, *input, settings.transport, settings.getMetre(),
                                             settings.recording, settings.blockSize);
    scheduleOffsetChanges (settings, instance, *render);
    // Priming follows the settings and the scheduled changes, so that the render starts with both
    // in place.
    render->prime();
    // Taken before run(), because scheduled changes move the time offset during the render and the
    // summary shows the starting values.
    parametersAtStart = describeParameters (instance);
    // The length depends on the latency and the tail, so it needs the render. Keep these two
    // arguments the same as in run(), or the room checked is not the room used.
    output->checkRoomFor (render->getOutputLength (! settings.keepLatency, settings.tail));
}

double RenderJob::getSeconds() const
{
    return (double) input->getLength() / input->getFormat().sampleRate;
}

void RenderJob::run (const OfflineRender::BlockCallback& afterBlock)
{
    render->run (*output, ! settings.keepLatency, settings.tail, afterBlock);
}

juce::String RenderJob::finish()
{
    // A FLAC file's end shows only once its decoder runs out.
    checkLength (settings, files, *input);
    // Reached only if the check above passes; when it throws, the destination keeps what it held.
    output->commit();

    // A short input gets this far only with --allow-truncated, so it earns a note and not an
    // error.
    if (! input->isShort())
        return {};

    return input->describeShortfall() + "; rendered the " + input->describeDuration() + " it holds";
}

void RenderJob::printSummary() const
{
    const auto& transport = settings.transport;
    const auto& format = input->getFormat();

    std::cout << "Rendered " << files.output.getFullPathName()
              << "\n  from " << files.input.getFullPathName() << ": "
              << input->describeDuration() << " at "
              << format.sampleRate << " Hz, " << (format.numChannels == 1 ? "mono" : "stereo") << ", "
              << (bits == floatingPointBits ? juce::String ("32-bit float") : juce::String (bits) + "-bit")
              << "\n  through " << effect->getInstance().getName() << " (" << settings.plugin.getFullPathName() << "): "
              << parametersAtStart
              << "\n  tempo " << MapDescription::describeTempo (transport.tempo)
              << "\n  metre " << MapDescription::describeMetre (settings.getMetre());

    // A default-constructed file means that no tempo map was given.
    if (settings.tempoMapFile != juce::File())
        std::cout << "\n  tempo map from " << settings.tempoMapFile.getFullPathName()
                  << (settings.tempoMapHasTempo ? "" : ", which holds no tempo event: 120 BPM, as the MIDI standard says");

    std::cout << "\n  played from quarter note " << transport.startPpq << (settings.recording ? ", recording" : "")
              << "\n  latency " << MapDescription::describeLatencies (render->getLatencyReports(), render->getPlayHead()) << ", "
              << (settings.keepLatency ? "kept" : "removed") << "\n";
}
