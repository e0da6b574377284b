/*
 * Opens, sizes, runs and closes the plug-in's editor three times on one hosted LV2 instance, and
 * ends by checking that the instance keeps no active editor.
 */
#include "support/EditorPromises.h"
#include "support/HostedLv2Plugin.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// JUCE's LV2 host embeds the plug-in's X11 UI, which JUCE's LV2 wrapper makes of the editor.
TEST (Lv2HostedEditor, OpensAtItsSizeAndClosesRepeatedly)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display: run under xvfb-run";

    // Declared before the plug-in, so it outlives it and still covers the windows closed at
    // teardown.
    const LenientXErrors lenientXErrors;

    HostedLv2Plugin plugin;
    ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
    ASSERT_TRUE (plugin.prepare());

    auto& instance = plugin.getInstance();
    ASSERT_TRUE (instance.hasEditor());

    for (int opening = 0; opening < 3; ++opening)
    {
        SCOPED_TRACE (opening);
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        editor->addToDesktop (0);
        editor->setVisible (true);

        EXPECT_TRUE (HostedPlugin::dispatchMessagesUntil ([&]
        {
            return editor->getWidth() == EditorPromises::width && editor->getHeight() == EditorPromises::height;
        }))
            << editor->getWidth() << " x " << editor->getHeight();

        plugin.processSilence (4);
        editor.reset();
        // The condition never holds, so this dispatches messages for the full 50 ms and lets the
        // closing finish before the next opening.
        HostedPlugin::dispatchMessagesUntil ([] { return false; }, 50);
    }

    EXPECT_EQ (instance.getActiveEditor(), nullptr);
}

} // namespace
