/*
 * Tests the effect's processor without a plug-in format around it: where clicks are heard in each
 * mode, what happens without a transport position, how the latency follows the transport, and that
 * processing does not allocate. UnwrappedEffect plays the host; it prepares the processor once and
 * moves the play head on after each block. Tests that need a position set it on the play head
 * before the first block.
 */
#include "EffectControls.h"
#include "PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ManualPlayHead.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int beat = 24000;      // 120 BPM at 48 kHz
constexpr int gridStep = 6000;   // a beat in 4/4
constexpr int numBeats = 6;
constexpr int numModes = 7;

/** The effect's processor run directly, without a format wrapper, as a host runs it:
    stereo, 48 kHz, 512-sample blocks, a play head that moves on with every block.
*/
struct UnwrappedEffect
{
    // The buses and the rate are settled before prepareToPlay, which already reports a latency of
    // one beat.
    UnwrappedEffect()
    {
        processor.enableAllBuses();
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setPlayHead (&playHead);
    }

    // Sets the value directly, without notifying listeners, as no host is attached to hear of it.
    void setTimeOffsetMode (int mode)
    {
        static_cast<juce::AudioProcessorParameter*> (processor.timeOffsetParameter)->setValue (EffectControls::TimeOffset::valueOf ((size_t) mode));
    }

    void process (juce::AudioBuffer<float>& block)
    {
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        // Moves on after the block, so the processor sees the position of the block's first
        // sample.
        playHead.advance (block.getNumSamples(), sampleRate);
    }

    // Declared before the processor and so destroyed after it, because the processor keeps a
    // pointer to it.
    ManualPlayHead playHead;
    KelvaroAudioProcessor processor;
};

// A click on every beat, each beat at its own level so that the output tells which
// beat it hears; the right channel carries the click inverted at half level.
float clickLevel (int beatIndex) { return (float) (beatIndex + 1) / 16.0f; }

juce::AudioBuffer<float> makeClickTrack()
{
    // Two beats more than there are clicks: the last click, at 120000, comes out at 168000 at the
    // latest, after a beat of latency and a beat of offset, and the track has 192000 samples.
    juce::AudioBuffer<float> track (2, (numBeats + 2) * beat);
    track.clear();

    for (int b = 0; b < numBeats; ++b)
    {
        track.setSample (0, b * beat, clickLevel (b));
        track.setSample (1, b * beat, -0.5f * clickLevel (b));
    }

    return track;
}

void processInBlocks (UnwrappedEffect& host, juce::AudioBuffer<float>& track)
{
    for (int start = 0; start < track.getNumSamples(); start += blockSize)
    {
        // The block refers to the track's own memory, so the track is processed in place. At
        // 192000 samples it divides into exactly 375 blocks; a track of another length would end
        // in a shorter one.
        juce::AudioBuffer<float> block (track.getArrayOfWritePointers(), 2, start,
                                        juce::jmin (blockSize, track.getNumSamples() - start));
        host.process (block);
    }
}

//==============================================================================
struct HeardCase
{
    int mode;
    const char* name;
    int heardAt;   // relative to the beat, after latency compensation
};

constexpr std::array<HeardCase, numModes> heardCases {{
    { 0, "-1 bar", -beat },
    { 1, "-2 beats", -2 * gridStep },
    { 2, "-1 beat", -gridStep },
    { 3, "now", 0 },
    { 4, "+1 beat", gridStep },
    { 5, "+2 beats", 2 * gridStep },
    { 6, "+1 bar", beat },
}};

class ClickTrack : public testing::TestWithParam<HeardCase> {};

TEST_P (ClickTrack, ClicksAreHeardAtTheSelectedMusicalOffset)
{
    const auto& c = GetParam();
    UnwrappedEffect host;
    host.playHead.setMusicalPosition (120.0, 4, 0.0);
    host.setTimeOffsetMode (c.mode);

    auto track = makeClickTrack();
    processInBlocks (host, track);

    const auto latency = host.processor.getLatencySamples();
    ASSERT_EQ (latency, beat);

    std::vector<int> beatsHeard;

    for (int t = 0; t < track.getNumSamples(); ++t)
    {
        const auto left = track.getSample (0, t);

        if (! (std::abs (left) > 0.0f))
            continue;

        // Reads the beat back from the level: 3/16 times 16 is 3, less 1 gives beat 2. The exact
        // comparison that follows rejects a click that a fade has scaled.
        const auto beatIndex = (int) std::lround (left * 16.0f) - 1;
        ASSERT_EQ (left, clickLevel (beatIndex)) << "a partial click at sample " << t;
        EXPECT_EQ (track.getSample (1, t), -0.5f * left) << "sample " << t;
        // Beat 2 in mode 4 comes out at sample 78000, and 78000 - 24000 - 48000 = 6000, one grid
        // step late.
        EXPECT_EQ (t - latency - beatIndex * beat, c.heardAt) << "beat " << beatIndex;
        beatsHeard.push_back (beatIndex);
    }

    // The first beat falls into the silence before the first switch when it plays at once.
    const auto firstBeatHeard = c.heardAt == -beat ? 1 : 0;
    std::vector<int> expectedBeats;

    for (int b = firstBeatHeard; b < numBeats; ++b)
        expectedBeats.push_back (b);

    // Comparing the whole list catches a lost click, a doubled one and a wrong order.
    EXPECT_EQ (beatsHeard, expectedBeats);
}

INSTANTIATE_TEST_SUITE_P (Modes, ClickTrack, testing::ValuesIn (heardCases),
                          [] (const testing::TestParamInfo<HeardCase>& paramInfo) { return "mode" + std::to_string (paramInfo.param.mode); });

//==============================================================================
TEST (EffectTransport, WithoutAPositionTheEffectIsSilentAndKeepsTheBeatReportedAtPreparation)
{
    struct Case { const char* name; bool hasPlayHead; };

    // The processor can be left without a position in two ways: with no play head, or with one on
    // which setMusicalPosition was never called.
    for (const auto c : { Case { "no play head", false }, Case { "play head without position", true } })
    {
        SCOPED_TRACE (c.name);

        UnwrappedEffect host;
        host.processor.setPlayHead (c.hasPlayHead ? &host.playHead : nullptr);

        juce::AudioBuffer<float> block (2, blockSize);

        for (int i = 0; i < 4 * beat / blockSize; ++i)
        {
            block.clear();
            // A full-scale sample in every block makes sure that silence at the output is the
            // effect's doing.
            block.setSample (0, 0, 1.0f);
            host.process (block);
            ASSERT_EQ (block.getMagnitude (0, blockSize), 0.0f) << "block " << i;
        }

        EXPECT_EQ (host.processor.getLatencySamples(), beat);
    }
}

TEST (EffectTransport, LatencyFollowsTempoAndRecordingAtOnce)
{
    struct Case { double bpm; bool recording; int latency; };

    // One beat at 90 BPM is 48000 * 60 / 90 = 32000 samples; recording brings the latency down to
    // 0.
    constexpr std::array<Case, 3> cases {{ { 120.0, false, 24000 }, { 90.0, false, 32000 }, { 90.0, true, 0 } }};

    UnwrappedEffect host;
    host.playHead.setMusicalPosition (120.0, 4, 0.0);
    juce::AudioBuffer<float> block (2, blockSize);

    // The cases share one processor and run in order, so each is a change from the one before, and
    // a single block has to be enough to report it.
    for (const auto& c : cases)
    {
        host.playHead.position->setBpm (c.bpm);
        host.playHead.position->setIsRecording (c.recording);
        block.clear();
        host.process (block);

        EXPECT_EQ (host.processor.getLatencySamples(), c.latency) << c.bpm << " BPM, recording " << c.recording;
    }
}

TEST (EffectProcessing, SteadyStateAllocatesNothing)
{
    UnwrappedEffect host;
    host.playHead.setMusicalPosition (120.0, 4, 0.0);

    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();
    // The first block stays outside the count.
    host.process (block);

    // Spans the whole loop, so the parameter changes and the test's own steps must not allocate
    // either; the audio buffer is therefore made beforehand.
    const ScopedAllocationCounter counter;

    // Two beats per mode: switches, fades, and a tempo change that moves the latency.
    for (int i = 0; i < 2 * numModes * beat / blockSize; ++i)
    {
        if (i % (2 * beat / blockSize) == 0)
        {
            host.setTimeOffsetMode (i / (2 * beat / blockSize));
            // The block index here is a multiple of 48000 / 512 = 93, an odd number, so the tempo
            // alternates between 120 and 100 BPM and a beat between 24000 and 28800 samples.
            host.playHead.position->setBpm (i % 2 == 0 ? 120.0 : 100.0);
        }

        for (int channel = 0; channel < 2; ++channel)
            for (int s = 0; s < blockSize; ++s)
                block.setSample (channel, s, std::sin (0.05f * (float) (i * blockSize + s)));

        host.process (block);
    }

    EXPECT_EQ (counter.count(), 0);
}

} // namespace
