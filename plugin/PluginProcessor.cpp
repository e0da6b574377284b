/*
 * Feeds stereo runs through the tap engine in place and reports the engine's latency to the host.
 * A run first lets the engine follow the host position with the current control values, then has
 * its samples processed, either mixed or bypassed. A bypassed block takes the same path with a
 * flag set, so position, latency and engine state carry on across both.
 */
#include "PluginProcessor.h"

#include "EffectControls.h"
#include "KelvaroBuildNumber.h"
#include "PluginEditor.h"

namespace
{
    std::vector<std::string> namesOfTimeOffsetModes()
    {
        std::vector<std::string> names;

        // The order is kept, because a mode's index is also the index of the tap it selects.
        for (const auto& mode : EffectControls::TimeOffset::modes)
            names.emplace_back (mode.name);

        return names;
    }
}

KelvaroAudioProcessor::KelvaroAudioProcessor()
    : AudioProcessorKelvaro (KELVARO_BUILD_NUMBER),
      timeOffsetModeNames (namesOfTimeOffsetModes())
{
    using namespace EffectControls;

    // The value stays normalised and the engine turns it into an index: with seven modes, 0.5 * 6
    // gives 3, the tap on time.
    timeOffsetParameter = new juce::AudioParameterFloatKelvaro (TimeOffset::id, TimeOffset::name, 0.0f, 1.0f,
                                                                (int) timeOffsetModeNames.size(),
                                                                timeOffsetModeNames, (int) TimeOffset::defaultMode);
    // The processor owns the parameter from here on, so the raw pointer stays valid as long as the
    // processor does and must not be deleted.
    addParameter (timeOffsetParameter);

    crossfadeParameter = new juce::AudioParameterFloatKelvaro (Crossfade::id, Crossfade::name,
                                                               Crossfade::shortestSeconds, Crossfade::longestSeconds,
                                                               Crossfade::defaultValue,
                                                               juce::ValueTranslation::LogDuration, Crossfade::unit);
    addParameter (crossfadeParameter);
}

KelvaroAudioProcessor::~KelvaroAudioProcessor() = default;

void KelvaroAudioProcessor::PreCalculate() {}

juce::AudioProcessorKelvaro::StereoSample KelvaroAudioProcessor::ProcessPerSample (StereoSample input)
{
    // A run of one, so the position is read again for this single sample; the result replaces the
    // values in input.
    ProcessRun (&input.left, &input.right, 1);
    return input;
}

// Overwrites both channels in place. The position comes first, so a bypassed run is already
// delayed by the latency just reported.
int KelvaroAudioProcessor::ProcessRun (float* left, float* right, int numSamples)
{
    // A host holds one position for a whole block, so it is followed once per run. Without
    // one the taps play on as they are; latency and switching wait.
    if (const auto position = readHostPosition())
        setLatencySamples (tapEngine.followPosition (MusicalPosition::from (*position), GetProcessingRate(), readControls()));

    // The taps run on while bypassed, so that the mix takes over seamlessly afterwards.
    if (isBypassing)
        tapEngine.processBypassed (left, right, numSamples, getLatencySamples());
    else
        tapEngine.process (left, right, numSamples);

    return numSamples;
}

void KelvaroAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // The flag falls back to its earlier value on every way out, so the next normal block is mixed
    // again.
    const juce::ScopedValueSetter<bool> bypassing (isBypassing, true);
    processBlock (buffer, midiMessages);
}

TapEngine::Controls KelvaroAudioProcessor::readControls() const noexcept
{
    // Without mode translation the count passed on is 0, and below two modes the engine selects
    // the first tap.
    const auto selectsModes = timeOffsetParameter->translation == juce::ValueTranslation::Modes;

    return { timeOffsetParameter->get(),
             selectsModes ? timeOffsetParameter->modeCount : 0,
             crossfadeParameter->get() };
}

juce::Optional<juce::AudioPlayHead::PositionInfo> KelvaroAudioProcessor::readHostPosition() const
{
    // Both a missing play head and one without a position give an empty result, which makes
    // ProcessRun skip the following step.
    if (auto* hostPlayHead = getPlayHead())
        return hostPlayHead->getPosition();

    return {};
}

const juce::String KelvaroAudioProcessor::getName() const { return "Kelvaro Zanther"; }
double KelvaroAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool KelvaroAudioProcessor::acceptsMidi() const { return false; }
bool KelvaroAudioProcessor::producesMidi() const { return false; }
bool KelvaroAudioProcessor::isMidiEffect() const { return false; }

// Some hosts cope badly with a count of zero, so one nameless program is reported.
int KelvaroAudioProcessor::getNumPrograms() { return 1; }
int KelvaroAudioProcessor::getCurrentProgram() { return 0; }
void KelvaroAudioProcessor::setCurrentProgram (int) {}
const juce::String KelvaroAudioProcessor::getProgramName (int) { return {}; }
void KelvaroAudioProcessor::changeProgramName (int, const juce::String&) {}

void KelvaroAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // The history grows here for a higher rate; otherwise the engine runs on untouched.
    // Hosts take the latency when they activate a plug-in; with the beat it will have at a
    // steady tempo, the first block changes nothing.
    const auto processingRate = GetProcessingRateFor (sampleRate);
    tapEngine.prepare (processingRate);
    setLatencySamples (tapEngine.beatLatencyAt (processingRate));
}
void KelvaroAudioProcessor::releaseResources() {}

bool KelvaroAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Mono to mono and stereo to stereo pass; a disabled main output is neither and is refused.
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

bool KelvaroAudioProcessor::hasEditor() const { return true; }
juce::AudioProcessorEditor* KelvaroAudioProcessor::createEditor() { return new ZantherAudioProcessorEditor (*this); }

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // Ownership goes to the caller.
    return new KelvaroAudioProcessor();
}
