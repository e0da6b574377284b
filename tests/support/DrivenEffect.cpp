/*
 * Drives whatever processor getProcessor() returns through a host's sequence of calls. A test
 * prepares it first, then sends blocks, and both kinds of processing meet in run(), which adds up
 * allocations and moves the play head on. That play head is shared state: prepare() attaches it,
 * reportTransport() overwrites its position, and the next block starts from there.
 */
#include "DrivenEffect.h"

#include "AllocationCounter.h"

#include "EffectControls.h"

DrivenEffect::DrivenEffect (int largestBlock) : largestBlockSize (largestBlock)
{
    playHead.setMusicalPosition (120.0, 4, 0.0);

    // JUCE's VST3 host takes the time in samples of every position it hands on.
    playHead.position->setTimeInSamples (0);
}

testing::AssertionResult DrivenEffect::prepare (double rate, const juce::AudioChannelSet& layout)
{
    // This comes before the first getProcessor(), since a subclass may have no processor to
    // return.
    if (auto reached = isReached(); ! reached)
        return reached;

    auto& processor = getProcessor();
    processor.releaseResources();

    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (layout);
    buses.outputBuses.add (layout);

    if (! processor.setBusesLayout (buses))
        return testing::AssertionFailure() << "the effect refuses " << layout.getDescription().toStdString();

    processor.setPlayHead (&playHead);
    processor.setRateAndBufferSizeDetails (rate, largestBlockSize);
    processor.prepareToPlay (rate, largestBlockSize);
    return testing::AssertionSuccess();
}

void DrivenEffect::selectMode (const char* modeName)
{
    for (auto* parameter : getProcessor().getParameters())
        if (parameter->getName (1024) == EffectControls::TimeOffset::name)
            parameter->setValueNotifyingHost (EffectControls::TimeOffset::valueOf (modeName));
}

juce::AudioProcessorParameter* DrivenEffect::getBypassParameter()
{
    return getProcessor().getBypassParameter();
}

void DrivenEffect::reportTransport (const HostileCases::TransportCase& transport, int64_t start)
{
    getProcessor().setPlayHead (transport.transport == HostileCases::Transport::noPlayHead ? nullptr : &playHead);
    playHead.position = HostileCases::positionAt (transport, start);
}

void DrivenEffect::process (juce::AudioBuffer<float>& block)
{
    run (block, false);
}

void DrivenEffect::processBypassed (juce::AudioBuffer<float>& block)
{
    run (block, true);
}

void DrivenEffect::run (juce::AudioBuffer<float>& block, bool bypassed)
{
    auto& processor = getProcessor();

    {
        const ScopedAllocationCounter counter;

        if (bypassed)
            processor.processBlockBypassed (block, noMidi);
        else
            processor.processBlock (block, noMidi);

        // Read before the play head advances, so that only the processor's own call is counted.
        allocations += counter.count();
    }

    playHead.advance (block.getNumSamples(), sampleRate);
}

void DrivenEffect::settle()
{
    juce::AudioBuffer<float> silence (getProcessor().getTotalNumOutputChannels(), blockSize);

    // Rounded up to whole blocks, this plays at least two blocks beyond 6000 samples, so a grid
    // step is crossed wherever the transport stood.
    for (auto done = 0; done < gridStep + 2 * blockSize; done += blockSize)
    {
        // Processing is in place, so the buffer holds the last block's output and would feed it
        // back in.
        silence.clear();
        process (silence);
    }
}

testing::AssertionResult DrivenEffect::reportsLatency (int expected)
{
    auto& processor = getProcessor();
    deliverMessagesUntil ([&] { return processor.getLatencySamples() == expected; });

    // The wait ends on the condition or on running out of time, so the latency is checked again.
    if (processor.getLatencySamples() == expected)
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << "the host was told a latency of " << processor.getLatencySamples();
}
