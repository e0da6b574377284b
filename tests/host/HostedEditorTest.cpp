#include "support/EditorPromises.h"
#include "support/HostedFormat.h"
#include "support/PluginUnderTest.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

namespace
{

/** Processes blocks of a hosted plug-in on a thread of its own, as a host's audio thread does. */
class AudioThread
{
public:
    explicit AudioThread (PluginUnderTest& pluginToRun)
        : plugin (pluginToRun),
          thread ([this] { run(); })
    {
    }

    ~AudioThread()
    {
        stop();
    }

    // A second call finds the thread already joined and does nothing more, so the destructor can
    // follow an explicit stop().
    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks { 0 };
    std::atomic<bool> outputStayedFinite { true };

private:
    void run()
    {
        constexpr int blockSize = 512;
        juce::AudioBuffer<float> buffer (2, blockSize);

        while (running)
        {
            // The block is processed in place, so the sine is written anew each time; otherwise
            // the last output would become the next input.
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, 0.25f * std::sin (0.05f * (float) i));

            plugin.process (buffer);

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        outputStayedFinite = false;

            ++blocks;
        }
    }

    PluginUnderTest& plugin;
    std::atomic<bool> running { true };
    // Declared last because members are initialised in order of declaration: run() may start at
    // once, and it reads plugin, running and both public atomics.
    std::thread thread;
};

//==============================================================================
/** The format's bundle, prepared and with an editor, where there is a display to show it on. */
class HostedEditor : public testing::TestWithParam<HostedFormat>
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "no display to open a window on (on Linux, run under xvfb-run)";

        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
        ASSERT_TRUE (plugin.prepare());
        ASSERT_TRUE (plugin.getInstance().hasEditor());
    }

    /** Opens an editor as a host shows it: on the desktop, visible. */
    std::unique_ptr<juce::AudioProcessorEditor> openEditor()
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.getInstance().createEditorIfNeeded());

        if (editor != nullptr)
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        return editor;
    }

    const LenientXErrors lenientXErrors;
    PluginUnderTest plugin { 48000.0, 512, GetParam().getBundle() };
};

// JUCE's LV2 host embeds the X11 UI that JUCE's LV2 wrapper makes of the editor.
TEST_P (HostedEditor, OpensAtItsSizeAndClosesRepeatedlyWhileAudioRuns)
{
    constexpr int openings = 3;
    constexpr int timerTicksToWatch = 3;

    AudioThread audio (plugin);

    for (int opening = 0; opening < openings; ++opening)
    {
        SCOPED_TRACE (opening);
        auto editor = openEditor();
        ASSERT_NE (editor, nullptr);

        EXPECT_TRUE (HostedPlugin::dispatchMessagesUntil ([&]
        {
            return editor->getWidth() == EditorPromises::width && editor->getHeight() == EditorPromises::height;
        })) << editor->getWidth() << " x " << editor->getHeight();

        const auto blocksBefore = audio.blocks.load();
        HostedPlugin::dispatchMessagesUntil ([] { return false; }, timerTicksToWatch * EditorPromises::refreshIntervalMs);
        EXPECT_GT (audio.blocks.load(), blocksBefore);

        editor.reset();
        HostedPlugin::dispatchMessagesUntil ([] { return false; }, 50);
    }

    audio.stop();
    EXPECT_TRUE (audio.outputStayedFinite);
    EXPECT_EQ (plugin.getInstance().getActiveEditor(), nullptr);
}

// JUCE's hosts finish embedding an editor's window in calls they defer to the message loop. A
// host may close the editor at any turn of the loop after it opened it, and no such call may
// outlive the editor (the sanitizer build stops at the first that reaches freed memory).
TEST_P (HostedEditor, ClosesAtAnyTurnOfTheMessageLoopAfterItOpens)
{
    // The embedding's last deferred call comes within a few turns, but the X server decides how
    // many: every count of turns up to well past that is tried several times.
    constexpr int turnCountsToTry = 12;
    constexpr int triesOfEachCount = 4;

    for (int opening = 0; opening < turnCountsToTry * triesOfEachCount; ++opening)
    {
        const auto turnsBeforeClosing = opening % turnCountsToTry;
        SCOPED_TRACE (turnsBeforeClosing);
        auto editor = openEditor();
        ASSERT_NE (editor, nullptr);

        for (int turn = 0; turn < turnsBeforeClosing; ++turn)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (0);

        editor.reset();
        HostedPlugin::dispatchMessagesUntil ([] { return false; }, 20);
    }

    EXPECT_EQ (plugin.getInstance().getActiveEditor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditor, testing::ValuesIn (hostedFormats()),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

} // namespace
