#include "EffectControls.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "support/ManualPlayHead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;
constexpr int numModes = 7;

/** The transports the audio thread moves through, each for a stretch of blocks. */
struct Transport
{
    double bpm;
    int numerator;
    bool recording;
};

constexpr std::array<Transport, 4> transports { { { 120.0, 4, false },
                                                  { 93.5, 3, false },
                                                  { 174.0, 7, false },
                                                  { 120.0, 4, true } } };
constexpr int blocksPerTransport = 40;

// Hosts deliver automation inside their process calls as well, between the blocks.
constexpr int blocksPerAudioThreadAutomation = 7;

constexpr int editorSessions = 5;
constexpr int busyRoundsPerSession = 25;
constexpr int roundIntervalMs = 1;

// The editor's timer ticks every 100 ms; this many rounds waiting for it means it never came.
constexpr int maxRoundsWaitingForTheEditor = 3000;

/** Whether a reported latency is none (while recording) or one beat of a transport's tempo. */
bool isOneBeatOrNone (int latency)
{
    return latency == 0 || std::any_of (transports.begin(), transports.end(), [latency] (const Transport& transport)
    {
        return std::abs (latency - 60.0 * sampleRate / transport.bpm) <= 1.0;
    });
}

float modeValue (int mode) { return EffectControls::TimeOffset::valueOf ((size_t) (mode % numModes)); }

/** Host automation of one parameter: a short ramp inside a gesture. */
void automate (juce::AudioProcessorParameter& parameter, float target)
{
    constexpr int steps = 3;
    const auto start = parameter.getValue();

    parameter.beginChangeGesture();

    for (auto step = 1; step <= steps; ++step)
        parameter.setValueNotifyingHost (start + (target - start) * (float) step / (float) steps);

    parameter.endChangeGesture();
}

ParameterSlider* findKnob (juce::Component& editor, const juce::AudioProcessorParameter* parameter)
{
    for (auto* child : editor.getChildren())
        if (auto* knob = dynamic_cast<ParameterSlider*> (child); knob != nullptr && knob->parameter == parameter)
            return knob;

    return nullptr;
}

//==============================================================================
/** The host's side of latency reporting, as JUCE's VST3 wrapper does it: told of a change
    on whichever thread made it, and asking for the new value on the message thread.
*/
class HostLatencyWatcher : public juce::AudioProcessorListener
{
public:
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            latencyChanged = true;
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    std::atomic<bool> latencyChanged { false };
};

//==============================================================================
/** The host's audio thread: blocks of a tone through the processor while the play head
    moves on, with tempo, time signature and recording changing now and then.
*/
class HostAudioThread
{
public:
    explicit HostAudioThread (KelvaroAudioProcessor& processorToRun)
        : processor (processorToRun)
    {
    }

    ~HostAudioThread() { stop(); }

    void start() { thread = std::thread ([this] { run(); }); }

    void stop()
    {
        keepRunning = false;

        if (thread.joinable())
            thread.join();
    }

    int64_t getBlocksProcessed() const noexcept { return blocksProcessed; }
    int64_t getNonFiniteSamples() const noexcept { return nonFiniteSamples; }

private:
    void run()
    {
        ManualPlayHead playHead;
        processor.setPlayHead (&playHead);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        auto ppq = 0.0;

        for (int64_t block = 0; keepRunning; ++block)
        {
            if (block % blocksPerTransport == 0)
            {
                const auto& transport = transports[(size_t) (block / blocksPerTransport) % transports.size()];
                playHead.setMusicalPosition (transport.bpm, transport.numerator, ppq);
                playHead.position->setIsRecording (transport.recording);
            }

            if (block % blocksPerAudioThreadAutomation == 0)
                static_cast<juce::AudioProcessorParameter*> (processor.crossfadeParameter)->setValue ((float) (block % 10) / 10.0f);

            fillWithTone (buffer, block * blockSize);
            processor.processBlock (buffer, midi);
            countNonFiniteSamples (buffer);

            playHead.advance (blockSize, sampleRate);
            ppq = playHead.position->getPpqPosition().orFallback (0.0);
            ++blocksProcessed;
        }

        processor.setPlayHead (nullptr);
    }

    static void fillWithTone (juce::AudioBuffer<float>& buffer, int64_t firstSample)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, 0.5f * (float) std::sin (0.05 * (double) (firstSample + i)));
    }

    void countNonFiniteSamples (const juce::AudioBuffer<float>& buffer)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (channel, i)))
                    ++nonFiniteSamples;
    }

    KelvaroAudioProcessor& processor;
    std::atomic<bool> keepRunning { true };
    std::atomic<int64_t> blocksProcessed { 0 };
    std::atomic<int64_t> nonFiniteSamples { 0 };
    std::thread thread;
};

//==============================================================================
/** The host's message thread, one round per timer tick: automation of both parameters,
    state saves and loads, and an editor that is opened, turned, painted and closed again.

    Each editor session ends once the editor's own timer has shown a value the host set
    while the audio thread kept running. The whole script runs inside the message loop,
    which it stops when done; JUCE's loop cannot run again after a stop, so a process
    holds one such script.
*/
class HostMessageThread : private juce::Timer
{
public:
    HostMessageThread (KelvaroAudioProcessor& processorToDrive, const HostAudioThread& audioThreadToWatch)
        : processor (processorToDrive), audioThread (audioThreadToWatch)
    {
        processor.addListener (&latencyWatcher);
    }

    ~HostMessageThread() override
    {
        processor.removeListener (&latencyWatcher);
    }

    void run()
    {
        startTimer (roundIntervalMs);
        juce::MessageManager::getInstance()->runDispatchLoop();
    }

    int sessionsCompleted = 0;
    bool editorTimerMissed = false;
    int latencyQueries = 0;
    int implausibleLatencies = 0;

private:
    void timerCallback() override
    {
        if (editor == nullptr)
            openEditor();

        if (latencyWatcher.latencyChanged.exchange (false))
        {
            ++latencyQueries;

            if (! isOneBeatOrNone (processor.getLatencySamples()))
                ++implausibleLatencies;
        }

        if (busyRounds < busyRoundsPerSession)
        {
            runBusyRound();

            if (++busyRounds == busyRoundsPerSession)
                startWaitingForTheEditor();
        }
        else
        {
            saveState();

            if (editorShowsWaitedValue() && audioThread.getBlocksProcessed() > blocksAtSessionStart)
                closeEditor();
            else if (++roundsWaiting > maxRoundsWaitingForTheEditor)
                editorTimerMissed = true;
        }

        if (sessionsCompleted == editorSessions || editorTimerMissed)
        {
            stopTimer();
            editor.reset();
            juce::MessageManager::getInstance()->stopDispatchLoop();
        }
    }

    void openEditor()
    {
        editor.reset (processor.createEditor());
        busyRounds = 0;
        blocksAtSessionStart = audioThread.getBlocksProcessed();
    }

    void closeEditor()
    {
        // Off the desktop, a snapshot is the one way to have the editor paint what its
        // timer has shown.
        editor->createComponentSnapshot (editor->getLocalBounds());
        editor.reset();
        ++sessionsCompleted;
    }

    void runBusyRound()
    {
        const auto round = sessionsCompleted * busyRoundsPerSession + busyRounds;

        automate (*processor.timeOffsetParameter, modeValue (round));
        automate (*processor.crossfadeParameter, (float) (round % 11) / 10.0f);

        // The user turns the small knob, which the editor forwards to the host.
        if (auto* knob = findKnob (*editor, processor.crossfadeParameter))
            knob->setValue ((double) (round % 5) / 4.0, juce::sendNotificationSync);

        saveState();

        if (previousState.getSize() > 0)
            processor.setStateInformation (previousState.getData(), (int) previousState.getSize());

        std::swap (previousState, latestState);
    }

    void saveState() { processor.getStateInformation (latestState); }

    void startWaitingForTheEditor()
    {
        auto* knob = findKnob (*editor, processor.timeOffsetParameter);
        const auto shownMode = knob != nullptr ? juce::roundToInt (knob->getValue() * (numModes - 1)) : 0;

        waitedValue = modeValue (shownMode + numModes / 2);
        automate (*processor.timeOffsetParameter, waitedValue);
        roundsWaiting = 0;
    }

    bool editorShowsWaitedValue() const
    {
        const auto* knob = findKnob (*editor, processor.timeOffsetParameter);
        return knob != nullptr && std::abs (knob->getValue() - (double) waitedValue) < 1.0e-4;
    }

    KelvaroAudioProcessor& processor;
    const HostAudioThread& audioThread;
    HostLatencyWatcher latencyWatcher;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::MemoryBlock latestState, previousState;
    int busyRounds = 0;
    int roundsWaiting = 0;
    int64_t blocksAtSessionStart = 0;
    float waitedValue = 0.0f;
};

} // namespace

//==============================================================================
TEST (ProcessorThreadStress, AudioAndMessageThreadsShareTheProcessorSafely)
{
    KelvaroAudioProcessor processor;
    processor.enableAllBuses();
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    HostAudioThread audioThread (processor);
    HostMessageThread messageThread (processor, audioThread);

    audioThread.start();
    messageThread.run();
    audioThread.stop();

    EXPECT_FALSE (messageThread.editorTimerMissed) << "the editor never showed the host's automation";
    EXPECT_EQ (messageThread.sessionsCompleted, editorSessions);
    EXPECT_GT (audioThread.getBlocksProcessed(), 0);
    EXPECT_GT (messageThread.latencyQueries, 0);
    EXPECT_EQ (messageThread.implausibleLatencies, 0);
    EXPECT_EQ (audioThread.getNonFiniteSamples(), 0);
}
