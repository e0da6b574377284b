// The editor in a real LV2 host that gives no scale: Debian's jalv.gtk3 on a desktop whose
// XSETTINGS say 2, as GNOME on X11 does on a laptop or 4K screen. jalv draws itself at twice
// the size and gives the editor a frame twice its units; the editor must fill it, drawn at 2.

#include "support/PictureComparison.h"
#include "support/ScaledDesktop.h"
#include "support/ShellRun.h"
#include "support/WindowPicture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace
{
constexpr int desktopScale = 2;
constexpr int hostTimeoutMs = 20000;

// 270 x 255 units at the desktop's scale.
constexpr int scaledWidth = 540;
constexpr int scaledHeight = 510;

// Of this build folder's own, as another checkout's tests may run beside it. JACK keeps at
// most eight servers in its registry, and a name used again takes over a stale entry.
const juce::String jackServerName ("kelvaro-jalv-test-" + juce::String::toHexString (juce::String (KELVARO_JALV_HOME).hashCode()));
constexpr juce::uint32 jackStopTimeoutMs = 5000;

/** The frame that jalv embeds the editor's window in, and that window, once both are there. */
struct EmbeddedEditor
{
    unsigned long frame = 0, window = 0;
};

/** jalv's window is named after the plug-in; inside it lies GTK's socket, then the frame
    (GTK's plug) with the editor's window inside.
*/
EmbeddedEditor findEmbeddedEditor()
{
    const auto windows = findLargestDescendants (findTopLevelWindow ("Kelvaro Zanther"));

    if (windows.size() < 4)
        return {};

    return { windows[windows.size() - 2], windows.back() };
}

class JalvEditor : public testing::Test
{
protected:
    void SetUp() override
    {
        jalv = findProgramOnPath ("jalv.gtk3");
        jackd = findProgramOnPath ("jackd");
        jackWait = findProgramOnPath ("jack_wait");

        if (jalv.isEmpty() || jackd.isEmpty() || jackWait.isEmpty())
            GTEST_SKIP() << "Debian's jalv and jackd2 are not installed; scripts/test.sh installs them";

        desktop = std::make_unique<ScaledDesktop> (desktopScale);
        ASSERT_TRUE (desktop->getError().isEmpty()) << desktop->getError();

        // A JACK server of its own, on no sound card, for jalv to run the plug-in on.
        setenv ("JACK_DEFAULT_SERVER", jackServerName.toRawUTF8(), 1);
        jackServer = std::make_unique<SpawnedProgram> (juce::StringArray { jackd, "--no-realtime", "-n", jackServerName,
                                                                           "-d", "dummy", "-r", "48000", "-p", "512" });
        const auto serverUp = runToEnd ({ jackWait, "-s", jackServerName, "-w", "-t", "10" }, hostTimeoutMs);
        ASSERT_TRUE (serverUp.finished && serverUp.exitStatus == 0) << serverUp.output;

        // Only the bundle just built, and no settings of the user's.
        setenv ("LV2_PATH", juce::File (KELVARO_LV2_BUNDLE_PATH).getParentDirectory().getFullPathName().toRawUTF8(), 1);
        setenv ("HOME", juce::File (KELVARO_JALV_HOME).getFullPathName().toRawUTF8(), 1);
        host = std::make_unique<SpawnedProgram> (juce::StringArray { jalv, KELVARO_LV2_URI });
    }

    void TearDown() override
    {
        // Asked to stop, JACK's server leaves its registry; killed, it stays listed there.
        host.reset();

        if (jackServer != nullptr)
        {
            int status = 0;
            jackServer->sendSignal (SIGTERM);
            jackServer->waitForExit (status, jackStopTimeoutMs);
        }
    }

    juce::String jalv, jackd, jackWait;
    std::unique_ptr<ScaledDesktop> desktop;
    std::unique_ptr<SpawnedProgram> jackServer, host;
};

TEST_F (JalvEditor, FillsTheFrameJalvGivesItOnADesktopScaledBy2)
{
    const auto reference = juce::ImageFileFormat::loadFrom (juce::File (KELVARO_EDITOR_SCALED_REFERENCES_DIR).getChildFile ("editor@2x.png"));
    ASSERT_TRUE (reference.isValid());

    EmbeddedEditor editor;
    juce::Image frame;
    PictureDifference difference;

    const auto shown = waitUntil ([&]
    {
        editor = findEmbeddedEditor();
        frame = captureWindow (editor.frame);
        difference = comparePictures (frame, reference, glyphRasterisationTolerance);
        return frame.isValid() && difference.differingPixels == 0;
    }, hostTimeoutMs);

    ASSERT_NE (editor.frame, 0u) << "jalv showed no window with the editor";

    // What jalv gives, what the editor's window takes, and what it draws there.
    const auto frameSize = getWindowSize (editor.frame), windowSize = getWindowSize (editor.window);
    EXPECT_EQ (frameSize.getWidth(), scaledWidth);
    EXPECT_EQ (frameSize.getHeight(), scaledHeight);
    EXPECT_EQ (windowSize, frameSize);
    std::cout << "jalv's frame " << frameSize.getWidth() << " x " << frameSize.getHeight() << ", the editor's window "
              << windowSize.getWidth() << " x " << windowSize.getHeight() << ", " << difference.differingPixels
              << " pixels beyond the tolerance from the editor drawn at 2\n";
    EXPECT_TRUE (shown) << difference.differingPixels << " pixels of jalv's frame (" << frameSize.getWidth() << " x "
                        << frameSize.getHeight() << ") differ from the editor drawn at 2";
}
} // namespace
