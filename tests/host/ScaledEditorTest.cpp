// The hosted editor of each format on a desktop whose XSETTINGS say a scale of 2, as GNOME
// on X11 does on a laptop or 4K screen, and a host that gives a scale of its own, which
// always wins: the window takes the host's scale and shows the reference picture made at it.

#include "support/EditorPromises.h"
#include "support/HostedFormat.h"
#include "support/PictureComparison.h"
#include "support/PluginUnderTest.h"
#include "support/ScaledDesktop.h"
#include "support/TestDisplay.h"
#include "support/WindowPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
constexpr int desktopScale = 2;

/** Runs every test of this program on a desktop of its own, scaled by 2, opened before
    anything here opens a window. It stays until the program ends, after JUCE has closed its
    connection: X ends a program whose display goes away under it.
*/
class ScaledDesktopEnvironment : public testing::Environment
{
public:
    void SetUp() override       { desktop = std::make_unique<ScaledDesktop> (desktopScale); }

    static juce::String getError()  { return desktop == nullptr ? "not started" : desktop->getError(); }

private:
    static inline std::unique_ptr<ScaledDesktop> desktop;
};

[[maybe_unused]] const auto* const environment = testing::AddGlobalTestEnvironment (new ScaledDesktopEnvironment);

//==============================================================================
/** A scale a host may give, and the editor's reference picture at it. */
struct HostScale
{
    float scale;
    const char* name;

    juce::File getReference() const
    {
        if (juce::approximatelyEqual (scale, 1.0f))
            return juce::File (KELVARO_EDITOR_REFERENCE);

        return juce::File (KELVARO_EDITOR_SCALED_REFERENCES_DIR).getChildFile (juce::String ("editor@") + name + "x.png");
    }

    bool isWhole() const    { return juce::approximatelyEqual (scale, std::round (scale)); }

    /** The window's size in pixels: the editor's 270 x 255 units at the scale, which a host
        rounds to whole pixels as it likes where the scale leaves fractions.
    */
    bool fitsTheWindow (juce::Rectangle<int> window) const
    {
        const auto hostRounding = isWhole() ? 0.0f : 2.0f;
        return std::abs ((float) window.getWidth() - scale * (float) EditorPromises::width) <= hostRounding
            && std::abs ((float) window.getHeight() - scale * (float) EditorPromises::height) <= hostRounding;
    }

    /** Where the scale leaves fractions of a pixel, a window and the reference's snapshot may
        put an edge or a glyph on neighbouring pixels: each pixel may match the reference one
        pixel away, and at most a hundredth of them may differ, the anti-aliasing of letters
        placed on other fractions of a pixel. At a whole scale every pixel matches.
    */
    int getShiftAllowed() const                                 { return isWhole() ? 0 : 1; }
    int getDifferingPixelsAllowed (juce::Rectangle<int> window) const  { return isWhole() ? 0 : window.getWidth() * window.getHeight() / 100; }
};

const HostScale hostScales[] { { 1.0f, "1" }, { 1.25f, "1.25" }, { 1.5f, "1.5" }, { 2.0f, "2" }, { 3.0f, "3" } };

/** What the window that a host shows is like, beside the reference picture at its scale. */
struct WindowMatch
{
    juce::Rectangle<int> size;
    int differingPixels = -1;
    bool isBlank = true;    // one colour throughout: nothing of the editor drawn there

    bool isGood (const HostScale& hostScale) const
    {
        return hostScale.fitsTheWindow (size) && differingPixels >= 0
            && differingPixels <= hostScale.getDifferingPixelsAllowed (size);
    }
};

bool isOneColour (const juce::Image& picture)
{
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.getPixelColour (x, y) != pixels.getPixelColour (0, 0))
                return false;

    return true;
}

WindowMatch matchWindow (juce::Component& hostWindow, const HostScale& hostScale)
{
    const auto reference = juce::ImageFileFormat::loadFrom (hostScale.getReference());
    const auto* peer = hostWindow.getPeer();

    if (! reference.isValid() || peer == nullptr)
        return {};

    const auto picture = captureWindow ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
    const auto common = picture.getBounds().getIntersection (reference.getBounds());
    const auto difference = comparePicturesAllowingShift (picture.getClippedImage (common), reference.getClippedImage (common),
                                                          glyphRasterisationTolerance, hostScale.getShiftAllowed());
    return { picture.getBounds(), difference.differingPixels, isOneColour (picture) };
}

void expectReference (const WindowMatch& match, const HostScale& hostScale)
{
    EXPECT_TRUE (hostScale.fitsTheWindow (match.size)) << match.size.getWidth() << " x " << match.size.getHeight();
    EXPECT_GE (match.differingPixels, 0);
    EXPECT_LE (match.differingPixels, hostScale.getDifferingPixelsAllowed (match.size))
        << "pixels beyond the tolerance from " << hostScale.getReference().getFullPathName();
}

//==============================================================================
class ScaledHostedEditor : public testing::TestWithParam<HostedFormat>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (ScaledDesktopEnvironment::getError().isEmpty()) << ScaledDesktopEnvironment::getError();
        ASSERT_TRUE (hasDisplay());
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getLoadError();
        ASSERT_TRUE (plugin.prepare());
    }

    /** Opens the editor as a host that gives a scale shows it. */
    std::unique_ptr<juce::AudioProcessorEditor> openEditorAt (float scale)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.getInstance().createEditorIfNeeded());

        if (editor != nullptr)
        {
            editor->setScaleFactor (scale);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        return editor;
    }

    /** Opens the editor at the scale and waits until it shows the reference there. JUCE's LV2
        host, on a loaded machine, now and then leaves the window it embeds the editor in
        unpainted for good, whatever the plug-in; such a window is closed and the editor
        opened again.
    */
    std::unique_ptr<juce::AudioProcessorEditor> openEditorShowing (const HostScale& hostScale, WindowMatch& match)
    {
        for (int attempt = 0; attempt < opensAllowed; ++attempt)
        {
            auto editor = openEditorAt (hostScale.scale);

            if (editor == nullptr)
                return {};

            match = waitForPicture (*editor, hostScale);

            if (! match.isBlank)
                return editor;

            editor.reset();
            HostedPlugin::dispatchMessagesUntil ([] { return false; }, 50);
        }

        return {};
    }

    static constexpr int opensAllowed = 3;

    /** Waits until the window shows the reference at the scale, and tells how close it came. */
    static WindowMatch waitForPicture (juce::Component& hostWindow, const HostScale& hostScale)
    {
        WindowMatch match;

        HostedPlugin::dispatchMessagesUntil ([&]
        {
            match = matchWindow (hostWindow, hostScale);
            return match.isGood (hostScale);
        });

        return match;
    }

    const LenientXErrors lenientXErrors;
    PluginUnderTest plugin { 48000.0, 512, GetParam().getBundle() };
};

TEST_P (ScaledHostedEditor, TakesTheHostsScaleOverTheDesktopsAndDrawsItsReference)
{
    for (const auto& hostScale : hostScales)
    {
        SCOPED_TRACE (hostScale.name);
        WindowMatch match;
        auto editor = openEditorShowing (hostScale, match);
        ASSERT_NE (editor, nullptr) << "the window stayed blank in " << opensAllowed << " openings";

        expectReference (match, hostScale);

        editor.reset();
        HostedPlugin::dispatchMessagesUntil ([] { return false; }, 50);
    }
}

TEST_P (ScaledHostedEditor, FollowsAChangeOfTheHostsScaleWhileOpen)
{
    WindowMatch match;
    auto editor = openEditorShowing (hostScales[0], match);
    ASSERT_NE (editor, nullptr) << "the window stayed blank in " << opensAllowed << " openings";

    for (const auto& hostScale : { hostScales[0], hostScales[3], hostScales[2], hostScales[0] })
    {
        SCOPED_TRACE (hostScale.name);
        editor->setScaleFactor (hostScale.scale);

        expectReference (waitForPicture (*editor, hostScale), hostScale);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, ScaledHostedEditor, testing::ValuesIn (hostedFormats()),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });

} // namespace
