#include "DrivenEffect.h"

#include "EffectControls.h"

#include "AllocationCounter.h"

DrivenEffect::DrivenEffect()
{
    changeLayout (juce::AudioChannelSet::stereo());
    processor.setPlayHead (&playHead);
    playHead.setMusicalPosition (120.0, 4, 0.0);
}

bool DrivenEffect::changeLayout (const juce::AudioChannelSet& channels)
{
    processor.releaseResources();

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channels);
    layout.outputBuses.add (channels);

    if (! processor.setBusesLayout (layout))
        return false;

    announceSampleRate (processor.getSampleRate() > 0.0 ? processor.getSampleRate() : sampleRate);
    return true;
}

void DrivenEffect::announceSampleRate (double rate)
{
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
}

void DrivenEffect::selectMode (int mode)
{
    auto& timeOffset = *static_cast<juce::AudioProcessorParameter*> (processor.timeOffsetParameter);
    timeOffset.setValue (EffectControls::TimeOffset::valueOf ((size_t) mode));
}

void DrivenEffect::process (juce::AudioBuffer<float>& buffer)
{
    run (buffer, [this] (auto& b, auto& midi) { processor.processBlock (b, midi); });
}

void DrivenEffect::processBypassed (juce::AudioBuffer<float>& buffer)
{
    run (buffer, [this] (auto& b, auto& midi) { processor.processBlockBypassed (b, midi); });
}

template <typename Processing>
void DrivenEffect::run (juce::AudioBuffer<float>& buffer, Processing&& processing)
{
    juce::MidiBuffer midi;

    {
        const ScopedAllocationCounter counter;
        processing (buffer, midi);
        allocations += counter.count();
    }

    playHead.advance (buffer.getNumSamples(), sampleRate);
}

void DrivenEffect::settle()
{
    juce::AudioBuffer<float> silence (processor.getTotalNumOutputChannels(), blockSize);

    for (auto done = 0; done < gridStep + 2 * blockSize; done += blockSize)
    {
        silence.clear();
        process (silence);
    }
}
