#include "AudioProcessorKelvaro.h"

#include "InputRange.h"

namespace juce
{

namespace
{
    // Unrequested recalculations come every 2^18 - 1 samples.
    constexpr int32_t samplesBetweenPreCalculates = (1 << 18) - 1;

    // The most samples one pass handles at the processing rate.
    constexpr int maxSamplesPerPiece = 1 << 19;

    // The oversampler builds at most four 2x stages.
    constexpr int maxOversamplingFactor = 16;

    constexpr double lowestValidSampleRate = 999.0;
    constexpr double highestValidSampleRate = 10000000001.0;

    size_t getNumOversamplingStages (int factor) noexcept
    {
        size_t numStages = 0;

        for (auto remaining = factor; remaining >= 2; remaining /= 2)
            ++numStages;

        return numStages;
    }
}

AudioProcessorKelvaro::AudioProcessorKelvaro (int pluginBuildNumber)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", AudioChannelSet::stereo(), false)
                          .withOutput ("Output", AudioChannelSet::stereo(), false)),
      stateEnvironment (std::make_unique<StateEnvironment>()),
      buildNumber (pluginBuildNumber)
{
}

AudioProcessorKelvaro::~AudioProcessorKelvaro() = default;

void AudioProcessorKelvaro::ProcessPerBuffer (AudioBuffer<float>&, int) {}

//==============================================================================
void AudioProcessorKelvaro::processBlock (AudioBuffer<float>& buffer, MidiBuffer&)
{
    const ScopedNoDenormals noDenormals;

    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();
    const auto factor = getSupportedOversamplingFactor();

    if (needsNewOversampler (factor, numChannels))
        rebuildOversampler (factor, numChannels);

    const auto numOutputs = jmin (getTotalNumOutputChannels(), numChannels);

    for (auto channel = getTotalNumInputChannels(); channel < numOutputs; ++channel)
        buffer.clear (channel, 0, numSamples);

    const auto isStereo = numOutputs > 1;
    const auto pieceSize = factor == 1 ? maxSamplesPerPiece : oversamplerBlockSize;

    if (numSamples <= pieceSize)
    {
        processPiece (buffer, factor, isStereo);
        return;
    }

    // A block longer than the frame holds runs as consecutive pieces, exactly as if the
    // host had sent them one by one, so each piece gets its own ProcessPerBuffer call.
    for (auto start = 0; start < numSamples; start += pieceSize)
    {
        AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), numChannels,
                                  start, jmin (pieceSize, numSamples - start));
        processPiece (piece, factor, isStereo);
    }
}

void AudioProcessorKelvaro::prepareToPlay (double, int samplesPerBlock)
{
    // A host that announces no block size keeps the previous one.
    if (samplesPerBlock > 0)
        oversamplingBlockSize = samplesPerBlock;

    // Preparation is the place to allocate, so an existing oversampler follows the new
    // block size here rather than in the middle of playback.
    if (oversampler != nullptr)
        prepareOversampler();

    RequestPreCalculate();
}

void AudioProcessorKelvaro::releaseResources() {}

float AudioProcessorKelvaro::GetProcessingRate()
{
    const auto hostRate = getSampleRate();

    if (isValidSampleRate (hostRate))
        lastValidSampleRate = hostRate;

    return GetProcessingRateFor (lastValidSampleRate);
}

float AudioProcessorKelvaro::GetProcessingRateFor (double hostRate) const noexcept
{
    // Anything outside the window (including 0 and NaN) stands for the last good rate.
    const auto rate = isValidSampleRate (hostRate) ? hostRate : lastValidSampleRate;
    return (float) (rate * getSupportedOversamplingFactor());
}

bool AudioProcessorKelvaro::isValidSampleRate (double hostRate) noexcept
{
    return hostRate > lowestValidSampleRate && hostRate < highestValidSampleRate;
}

//==============================================================================
int AudioProcessorKelvaro::getSupportedOversamplingFactor() const noexcept
{
    // Factors the oversampler cannot build are rounded down to the nearest power of two
    // within 1..16, so that its stages, the processed sample count and the processing
    // rate always agree.
    const auto requested = oversamplingFactor.load (std::memory_order_relaxed);
    auto factor = 1;

    while (factor < maxOversamplingFactor && factor * 2 <= requested)
        factor *= 2;

    return factor;
}

bool AudioProcessorKelvaro::needsNewOversampler (int factor, int numChannels) const noexcept
{
    if (factor != (int) activeOversamplingFactor)
        return true;

    // A buffer wider than the oversampler was built for would run past its channels.
    return factor > 1 && (oversampler == nullptr || oversampler->numChannels < (size_t) numChannels);
}

void AudioProcessorKelvaro::rebuildOversampler (int factor, int numChannels)
{
    activeOversamplingFactor = (float) factor;
    oversampler.reset();
    oversampler = std::make_unique<dsp::Oversampling<float>> ((size_t) jmax (1, numChannels),
                                                              getNumOversamplingStages (factor),
                                                              dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                                              true,
                                                              false);
    prepareOversampler();
    setLatencySamples ((int) oversampler->getLatencyInSamples());

    // The processing rate has changed, so whatever the effect derived from it is stale.
    RequestPreCalculate();
}

void AudioProcessorKelvaro::prepareOversampler()
{
    const auto maxHostSamples = maxSamplesPerPiece / (int) activeOversamplingFactor;
    oversamplerBlockSize = (int) jlimit ((int64) 1, (int64) maxHostSamples, oversamplingBlockSize);

    oversampler->reset();
    oversampler->initProcessing ((size_t) oversamplerBlockSize);
}

//==============================================================================
void AudioProcessorKelvaro::processPiece (AudioBuffer<float>& piece, int factor, bool isStereo)
{
    const auto numSamples = piece.getNumSamples();

    ProcessPerBuffer (piece, numSamples * factor);

    if (numSamples == 0 || piece.getNumChannels() == 0)
        return;

    if (factor == 1)
    {
        auto* left = piece.getWritePointer (0);
        processSamples (left, isStereo ? piece.getWritePointer (1) : left, numSamples);
        return;
    }

    dsp::AudioBlock<float> hostBlock (piece);
    auto upsampled = oversampler->processSamplesUp (hostBlock);

    if (upsampled.getNumSamples() > 0)
    {
        auto* left = upsampled.getChannelPointer (0);
        processSamples (left, isStereo ? upsampled.getChannelPointer (1) : left, (int) upsampled.getNumSamples());
    }

    oversampler->processSamplesDown (hostBlock);
}

void AudioProcessorKelvaro::processSamples (float* left, float* right, int numSamples)
{
    for (int done = 0; done < numSamples;)
    {
        runPreCalculateIfDue();

        const auto runLength = jmin (numSamples - done, samplesBetweenPreCalculates - preCalculateCounter);
        const auto processed = ProcessRun (left + done, right + done, runLength);
        jassert (processed > 0 && processed <= runLength);

        preCalculateCounter += processed;
        done += processed;
    }
}

void AudioProcessorKelvaro::runPreCalculateIfDue()
{
    // The counter holds the samples processed since PreCalculate last ran, so the sample
    // right after it counts as 1 and unrequested runs come every 2^18 - 1 samples.
    if (preCalculateCounter == samplesBetweenPreCalculates || preCalculatePending.load (std::memory_order_relaxed))
    {
        preCalculateCounter = 0;
        preCalculatePending.store (false, std::memory_order_relaxed);
        PreCalculate();
    }
}

int AudioProcessorKelvaro::ProcessRun (float* left, float* right, int numSamples)
{
    // In mono both pointers name the one channel, which takes the left channel's limits.
    const auto isStereo = right != left;
    const auto rightFloor = InputRange::floorOf (isStereo);

    for (int i = 0; i < numSamples;)
    {
        const auto result = ProcessPerSample ({ InputRange::clamp (left[i], InputRange::leftFloor),
                                                InputRange::clamp (right[i], rightFloor) });
        left[i] = result.left;

        if (isStereo)
            right[i] = result.right;

        ++i;

        if (preCalculatePending.load (std::memory_order_relaxed))
            return i;
    }

    return numSamples;
}

} // namespace juce
