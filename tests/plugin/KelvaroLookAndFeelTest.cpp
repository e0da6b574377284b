/*
 * Draws single parts of the look and feel onto small cleared images, without showing a window, and
 * reads the pixels back to see what was painted and where. Checks with several cases are tables: a
 * struct holds the state to set up and the result to expect, and one test body turns each entry
 * into components and a drawing call. Every Graphics object sits in an inner scope, so its drawing
 * has ended before the image is read. Button text takes one more step through ButtonTextPicture,
 * which reduces an image to the bounds and colour of its ink. Font choice and font heights are
 * compared as plain values.
 */
#include "KelvaroLookAndFeel.h"
#include "support/EditorProbes.h"
#include "support/EditorPromises.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
//==============================================================================
struct TypefaceCase
{
    // Ends up in the test's name, so it must be unique within its table and hold only letters,
    // digits or underscores.
    const char* what;
    // Where several usable faces are listed the preferred one comes last, so code that took the
    // first usable entry would fail.
    std::vector<const char*> installed;
    const char* chosen;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo (const TypefaceCase& c, std::ostream* os) { *os << c.what; }

class KelvaroLookAndFeelTypeface : public testing::TestWithParam<TypefaceCase> {};

TEST_P (KelvaroLookAndFeelTypeface, PrefersHelveticaThenFacesWithItsMetrics)
{
    juce::StringArray installed;

    for (auto* family : GetParam().installed)
        installed.add (family);

    EXPECT_EQ (KelvaroLookAndFeel::ChooseSansSerifTypeface (installed), GetParam().chosen);
}

// Read together, the first four cases fix a ranking: Helvetica, Nimbus Sans, Liberation Sans,
// Arial. A name counts only when it matches whole and in case, which rules out both "helvetica"
// and "Nimbus Sans Narrow".
INSTANTIATE_TEST_SUITE_P (Installed, KelvaroLookAndFeelTypeface, testing::Values (
    TypefaceCase { "Helvetica", { "Arial", "Liberation Sans", "Nimbus Sans", "Helvetica" }, "Helvetica" },
    TypefaceCase { "NimbusSans", { "DejaVu Sans", "Liberation Sans", "Nimbus Sans" }, "Nimbus Sans" },
    TypefaceCase { "LiberationSans", { "DejaVu Sans", "Arial", "Liberation Sans" }, "Liberation Sans" },
    TypefaceCase { "Arial", { "Arial" }, "Arial" },
    TypefaceCase { "OnlyExactNamesCount", { "helvetica", "Nimbus Sans Narrow" }, "" },
    TypefaceCase { "NoneOfThem", { "DejaVu Sans" }, "" },
    TypefaceCase { "NothingInstalled", {}, "" }),
    [] (const auto& testCase) { return std::string (testCase.param.what); });

TEST (KelvaroLookAndFeel, DefaultTextIsDrawnWithAnInstalledFace)
{
    const KelvaroLookAndFeel lookAndFeel;
    const juce::Font font (juce::FontOptions (lookAndFeel.textFontHeight));

    // JUCE resolves the typeface of a plain Font through the default look and feel, so this asks
    // for the same face that drawText uses below.
    const auto typeface = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (font);
    ASSERT_NE (typeface, nullptr);
    // A font engine may quietly substitute a face. Looking the resolved name up among the
    // installed ones shows that the text got a real family.
    EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (typeface->getName())) << typeface->getName();

    juce::Image image (juce::Image::ARGB, 120, 20, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText ("Kelvaro's Zanther", image.getBounds(), juce::Justification::centred);
    }

    // The image started fully transparent, so any pixel with alpha was touched by the text, faint
    // antialiased edges included.
    auto inked = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    // A low bar on purpose: 100 of the 2400 pixels proves that glyphs appeared without depending
    // on the shapes of one face.
    EXPECT_GT (inked, 100);
}

//==============================================================================
struct MarkCase
{
    const char* what;
    double interval;
    // Counts both ends of the range, so a grid of n steps has n + 1 marks.
    int marks;
};

void PrintTo (const MarkCase& c, std::ostream* os) { *os << c.what; }

class KelvaroLookAndFeelMarks : public testing::TestWithParam<MarkCase> {};

TEST_P (KelvaroLookAndFeelMarks, OneMarkPerStepOfTheValueGrid)
{
    constexpr int size = 300;
    KelvaroLookAndFeel lookAndFeel;
    juce::Slider slider;
    slider.setRange (0.0, 1.0, GetParam().interval);

    // The slider's own angles are passed on, as it would do when painting itself, so the marks are
    // spread over the arc it really uses.
    const auto rotary = slider.getRotaryParameters();

    juce::Image image (juce::Image::ARGB, size, size, true);
    {
        juce::Graphics g (image);
        g.fillAll (EditorPromises::background);
        lookAndFeel.drawRotarySlider (g, 0, 0, size, size, 0.0f, rotary.startAngleRadians, rotary.endAngleRadians, slider);
    }

    EXPECT_EQ (countKnobMarks (image, KelvaroLookAndFeel::getKnobGeometry (image.getBounds())), GetParam().marks);
}

// An interval of 1/6 gives 6 steps and 7 marks. Grids from 2 to 52 steps get a mark per step;
// outside that the knob falls back to 11 marks. So 1/53 does not give 54 marks, an interval of 1
// does not give 2, and 0, which means no grid, gets 11 as well.
INSTANTIATE_TEST_SUITE_P (Grids, KelvaroLookAndFeelMarks, testing::Values (
    MarkCase { "SevenModes", 1.0 / 6.0, 7 },
    MarkCase { "ThreeModes", 0.5, 3 },
    MarkCase { "Continuous", 0.0, 11 },
    MarkCase { "FiftyTwoSteps", 1.0 / 52.0, 53 },
    MarkCase { "FiftyThreeStepsTooFine", 1.0 / 53.0, 11 },
    MarkCase { "SingleStepTooCoarse", 1.0, 11 }),
    [] (const auto& testCase) { return std::string (testCase.param.what); });

//==============================================================================
struct ButtonFaceCase
{
    const char* what;
    bool down;
    bool toggledOn;
};

void PrintTo (const ButtonFaceCase& c, std::ostream* os) { *os << c.what; }

class KelvaroLookAndFeelButtonFace : public testing::TestWithParam<ButtonFaceCase> {};

TEST_P (KelvaroLookAndFeelButtonFace, FaceLiesOnItsShadowAndMovesWhenPressed)
{
    const auto& c = GetParam();
    KelvaroLookAndFeel lookAndFeel;
    juce::TextButton button ("Go");
    button.setBounds (0, 0, 40, 20);
    button.setToggleState (c.toggledOn, juce::dontSendNotification);

    juce::Image image (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (image);
        // Red and the highlight flag are passed in every case although no expected pixel depends
        // on them: the face colour follows the toggle state alone.
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, true, c.down);
    }

    const juce::Colour face (c.toggledOn ? 0xff808080 : 0xff484848);
    const juce::Colour shadow (0xff000000);
    const juce::Colour nothing (0x00000000);

    // The four points lie on the diagonal of the 40 by 20 button. Unpressed, the face reaches from
    // (0, 0) to (37, 17) and the shadow shows at (38, 18). Pressed, the face leaves (0, 0) clear
    // and covers (38, 18) but not (39, 19), which is a move of one pixel, while the shadow stays
    // put.
    EXPECT_EQ (image.getPixelAt (0, 0), c.down ? nothing : face);
    EXPECT_EQ (image.getPixelAt (37, 17), face);
    EXPECT_EQ (image.getPixelAt (38, 18), c.down ? face : shadow);
    EXPECT_EQ (image.getPixelAt (39, 19), shadow);
}

INSTANTIATE_TEST_SUITE_P (States, KelvaroLookAndFeelButtonFace, testing::Values (
    ButtonFaceCase { "Up", false, false },
    ButtonFaceCase { "Down", true, false },
    ButtonFaceCase { "UpOn", false, true },
    ButtonFaceCase { "DownOn", true, true }),
    [] (const auto& testCase) { return std::string (testCase.param.what); });

//==============================================================================
/** Paints a button's text onto a clear image and finds where and in which colour it went. */
struct ButtonTextPicture
{
    // The image takes its size from the button, so the button needs its bounds before it gets
    // here; anything drawn outside them is lost.
    ButtonTextPicture (KelvaroLookAndFeel& lookAndFeel, juce::TextButton& button, bool down)
        : image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true)
    {
        {
            juce::Graphics g (image);
            lookAndFeel.drawButtonText (g, button, false, down);
        }

        auto strongestAlpha = 0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);

                if (pixel.getAlpha() == 0)
                    continue;

                // The first inked pixel starts the bounds and later ones widen them. Ink at (12,
                // 9) and (40, 20) alone would give x 12, y 9, width 29 and height 12. With no ink
                // the bounds stay empty.
                inkBounds = inkBounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                : inkBounds.getUnion ({ x, y, 1, 1 });

                // Edge pixels are only partly covered, and their colour is stored multiplied by
                // alpha, which rounds it coarsely. The most opaque pixel therefore gives the
                // truest text colour; among equals the first one found is kept.
                if (pixel.getAlpha() > strongestAlpha)
                {
                    strongestAlpha = pixel.getAlpha();
                    inkColour = pixel.withAlpha ((juce::uint8) 0xff);
                }
            }
        }
    }

    juce::Image image;
    juce::Rectangle<int> inkBounds;
    juce::Colour inkColour;
};

TEST (KelvaroLookAndFeel, PressedButtonTextMovesTwoPixelsDownRight)
{
    KelvaroLookAndFeel lookAndFeel;
    juce::TextButton button ("MIMI");
    button.setBounds (0, 0, 100, 30);

    const ButtonTextPicture up (lookAndFeel, button, false);
    const ButtonTextPicture down (lookAndFeel, button, true);

    // Without ink there is no position to compare, so the test stops here.
    ASSERT_FALSE (up.inkBounds.isEmpty());
    // Comparing whole rectangles checks the size too: text that was squeezed or cut off by the
    // move would fail.
    EXPECT_EQ (down.inkBounds, up.inkBounds.translated (2, 2));
}

struct ButtonTextCase
{
    const char* what;
    bool enabled;
    bool parentEnabled;
    bool toggledOn;
    juce::uint32 colour;
};

void PrintTo (const ButtonTextCase& c, std::ostream* os) { *os << c.what; }

class KelvaroLookAndFeelButtonText : public testing::TestWithParam<ButtonTextCase> {};

TEST_P (KelvaroLookAndFeelButtonText, ColourFollowsStateAndDisabling)
{
    const auto& c = GetParam();
    KelvaroLookAndFeel lookAndFeel;
    juce::Component parent;
    juce::TextButton button ("MIMI");
    // A JUCE component counts as enabled only if its parents are, so the button must be a child
    // for the parent's state to reach it.
    parent.addAndMakeVisible (button);
    button.setBounds (0, 0, 100, 30);
    button.setEnabled (c.enabled);
    parent.setEnabled (c.parentEnabled);
    button.setToggleState (c.toggledOn, juce::dontSendNotification);

    const ButtonTextPicture picture (lookAndFeel, button, false);
    const juce::Colour expected (c.colour);

    // Each channel may be off by 2, since even the strongest pixel can be slightly transparent and
    // lose precision.
    EXPECT_NEAR (picture.inkColour.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (picture.inkColour.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (picture.inkColour.getBlue(), expected.getBlue(), 2);
}

// Being disabled outranks the toggle: on or off, and whether the button or only its parent is
// disabled, the text is 0xa0 grey.
INSTANTIATE_TEST_SUITE_P (States, KelvaroLookAndFeelButtonText, testing::Values (
    ButtonTextCase { "Off", true, true, false, 0xffb0b0b0 },
    ButtonTextCase { "On", true, true, true, 0xffffffff },
    ButtonTextCase { "DisabledOff", false, true, false, 0xffa0a0a0 },
    ButtonTextCase { "DisabledOn", false, true, true, 0xffa0a0a0 },
    ButtonTextCase { "ParentDisabledOn", true, false, true, 0xffa0a0a0 }),
    [] (const auto& testCase) { return std::string (testCase.param.what); });

TEST (KelvaroLookAndFeel, ButtonAndLabelFontHeights)
{
    KelvaroLookAndFeel lookAndFeel;
    juce::TextButton button;
    juce::Label label;
    label.setFont (juce::FontOptions ("Nimbus Sans", 30.0f, juce::Font::bold));

    // The button height of 200 is far more than the text needs, which shows that the font does not
    // grow along with it.
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 200).getHeight(), 16.0f);

    const auto labelFont = lookAndFeel.getLabelFont (label);
    // Only the height of the label's font is replaced, 30 becoming 12.8; its family and bold style
    // must survive.
    EXPECT_FLOAT_EQ (labelFont.getHeight(), 12.8f);
    EXPECT_EQ (labelFont.getTypefaceName(), "Nimbus Sans");
    EXPECT_TRUE (labelFont.isBold());
}
} // namespace
