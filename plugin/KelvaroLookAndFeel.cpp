/*
 * Paints rotary sliders and text buttons from fixed colours and from proportions of the area each
 * control is given. A knob is built back to front: two passes of step marks, the ring, the body
 * and last the pointer, so the order of the calls decides what covers what. The soft shadows come
 * from one helper that blurs in device pixels, which keeps them sharp in scaled windows. The
 * constructor picks a typeface and hands it to JUCE's default look-and-feel, so the choice reaches
 * text outside the controls drawn here.
 */
#include "KelvaroLookAndFeel.h"

namespace
{
    // Helvetica first; then faces drawn to its metrics, so texts keep their width.
    constexpr const char* sansSerifPreferences[] { "Helvetica", "Nimbus Sans", "Liberation Sans", "Arial" };

    constexpr juce::uint32 valueTextColour          = 0xffa0a0a0;
    constexpr juce::uint32 buttonShadowColour       = 0xff000000;
    constexpr juce::uint32 buttonFaceColour         = 0xff484848;
    constexpr juce::uint32 buttonFaceOnColour       = 0xff808080;
    constexpr juce::uint32 buttonTextColour         = 0xffb0b0b0;
    constexpr juce::uint32 buttonTextOnColour       = 0xffffffff;
    constexpr juce::uint32 buttonTextDisabledColour = 0xffa0a0a0;

    constexpr juce::uint32 ringColour               = 0xff000000;
    // The leading byte is the opacity: 0x50 lets about two thirds of what lies below show through.
    constexpr juce::uint32 ringShadowColour         = 0x50000000;
    constexpr juce::uint32 knobShadowColour         = 0xff000000;
    constexpr juce::uint32 knobUpperRimColour       = 0xffffffff;
    constexpr juce::uint32 knobLowerRimColour       = 0xff000000;
    constexpr juce::uint32 knobCentreColour         = 0xffa0a0a0;
    constexpr juce::uint32 knobEdgeColour           = 0xff707070;
    constexpr juce::uint32 pointerColour            = 0xfff0f0f0;
    constexpr juce::uint32 pointerShadowColour      = 0xff000000;
    constexpr juce::uint32 markColour               = 0xff000000;
    constexpr juce::uint32 markGlowColour           = 0x40ffffff;
    constexpr juce::uint32 markOverlayColour        = 0x50000000;

    constexpr int maximumButtonTextLines = 2;

    // Of the smaller side of a knob's area; the knob sits this far below the area's middle.
    constexpr double knobRadiusOfArea = 0.4;
    constexpr double knobDrop = 6.0;

    // Marks for grids too fine or too coarse to show step by step.
    constexpr float finestMarkedStep = 0.019f;
    constexpr float coarsestMarkedStep = 0.79f;
    constexpr float fallbackMarkStep = 0.1f;
    // Adding up a float step can overshoot 1 slightly, and the end mark would then be lost. The
    // slack stays below finestMarkedStep, so it cannot let in an extra mark.
    constexpr float lastMarkTolerance = 1.01f;

    // JUCE's shadows need a radius of at least one pixel.
    int shadowRadius (double size)
    {
        return juce::jmax (1, (int) size);
    }

    /*  JUCE's DropShadow::drawForPath, blurred in device pixels: JUCE's blurs an image of
        the window's units, which a scaled window shows enlarged and soft. At scale 1 it
        draws the same pixels as JUCE's.
    */
    void drawShadow (juce::Graphics& g, const juce::Path& path, juce::uint32 colour, int radius, int offsetY)
    {
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        // The blur grows with the window: a radius of 1 becomes 2 device pixels at scale 2.
        const auto deviceRadius = juce::jmax (1, juce::roundToInt ((float) radius * scale));
        const juce::Point<int> deviceOffset (0, juce::roundToInt ((float) offsetY * scale));

        // The path's bounds in device pixels, moved by the offset and widened so that the blur is
        // not cut off. The clip is widened by the same margin, because a shape just outside it can
        // still blur into view.
        const auto area = ((path.getBounds() * scale).getSmallestIntegerContainer() + deviceOffset)
                              .expanded (deviceRadius + 1)
                              .getIntersection ((g.getClipBounds().toFloat() * scale).getSmallestIntegerContainer()
                                                    .expanded (deviceRadius + 1));

        // Both margins are at least two pixels wide, so an overlap this thin lies wholly outside
        // the clip and would show nothing. This also covers an empty overlap, which has no size to
        // make an image from.
        if (area.getWidth() <= 2 || area.getHeight() <= 2)
            return;

        juce::Image pathImage (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);

        {
            // The context has a scope of its own, so drawing into the mask has ended before the
            // blur reads it.
            juce::Graphics pathGraphics (pathImage);
            pathGraphics.setColour (juce::Colours::white);
            // Scales the path to device pixels first, then moves the area's corner to the image's
            // origin.
            pathGraphics.fillPath (path, juce::AffineTransform::scale (scale)
                                             .translated ((float) (deviceOffset.x - area.getX()),
                                                          (float) (deviceOffset.y - area.getY())));
        }

        juce::Image blurred;
        juce::ImageEffects::applySingleChannelBoxBlurEffect (deviceRadius, pathImage, blurred);

        g.setColour (juce::Colour (colour));
        // The inverse of the way in: place the image in device pixels, then shrink to layout
        // units, so that one image pixel meets one device pixel. The final true makes the mask's
        // alpha be filled with the colour set above.
        g.drawImageTransformed (blurred, juce::AffineTransform::translation ((float) area.getX(), (float) area.getY())
                                             .scaled (1.0f / scale),
                                true);
    }

    juce::Path circle (double centreX, double centreY, double radius)
    {
        juce::Path path;
        path.addEllipse ((float) (centreX - radius), (float) (centreY - radius), (float) (2.0 * radius), (float) (2.0 * radius));
        return path;
    }

    // Turns a shape drawn around the origin, then moves it to the centre. Such shapes point up,
    // towards negative y, so angle 0 is twelve o'clock and positive angles run clockwise.
    juce::AffineTransform rotationAbout (float angle, double centreX, double centreY)
    {
        return juce::AffineTransform::rotation (angle).translated ((float) centreX, (float) centreY);
    }
}

//==============================================================================
KelvaroLookAndFeel::KelvaroLookAndFeel()
    : buttonFontHeight (16.0f),
      textFontHeight (14.0f)
{
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (valueTextColour));

    // Static, so the installed fonts are listed once, by the first instance constructed, and later
    // instances reuse the answer.
    static const auto sansSerifTypeface = ChooseSansSerifTypeface (juce::Font::findAllTypefaceNames());
    // JUCE resolves fonts through its default look-and-feel, whichever one is drawing, so the name
    // has to be set there.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (sansSerifTypeface);
}

KelvaroLookAndFeel::~KelvaroLookAndFeel() = default;

juce::String KelvaroLookAndFeel::ChooseSansSerifTypeface (const juce::StringArray& installedFamilies)
{
    // The order of preference decides, not that of the installed list: with both Arial and
    // Liberation Sans present, Liberation Sans is taken.
    for (auto* family : sansSerifPreferences)
        if (installedFamilies.contains (family))
            return family;

    return {};
}

//==============================================================================
void KelvaroLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool, bool shouldDrawButtonAsDown)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    // The shadow starts 2 units in and the face is equally large, so together they fill the
    // button. For 100 by 30 both measure 98 by 28, with the face at 0, 0, or at 1, 1 when pressed.
    // The minimum keeps sizes from going negative on tiny buttons.
    const auto shadowX = juce::jmin (width, 2);
    const auto shadowY = juce::jmin (height, 2);

    g.setColour (juce::Colour (buttonShadowColour));
    g.fillRect (shadowX, shadowY, width - shadowX, height - shadowY);

    const auto faceOffset = shouldDrawButtonAsDown ? -1 : -2;
    g.setColour (juce::Colour (button.getToggleState() ? buttonFaceOnColour : buttonFaceColour));
    g.fillRect (shadowX + faceOffset, shadowY + faceOffset, width - shadowX, height - shadowY);
}

juce::Font KelvaroLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (juce::FontOptions (buttonFontHeight));
}

void KelvaroLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                         bool, bool shouldDrawButtonAsDown)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    const auto font = getTextButtonFont (button, height);
    g.setFont (font);

    // Being disabled outranks the toggle state, so a disabled button that is on still gets the
    // disabled text colour.
    const auto colour = ! button.isEnabled()     ? buttonTextDisabledColour
                      : button.getToggleState()  ? buttonTextOnColour
                                                 : buttonTextColour;
    g.setColour (juce::Colour (colour));

    const auto cornerSize = juce::jmin (width, height) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // A side joined to a neighbour gets the smaller indent. At 80 by 24 the corner size is 12,
    // giving 8 on a free side and 5 on a joined one; on larger buttons the cap of 10, from the
    // 16-unit font, takes over.
    const auto leftIndent  = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft()  ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = width - leftIndent - rightIndent;

    if (textWidth <= 0)
        return;

    const auto yIndent = juce::jmin (4, juce::roundToInt (height * 0.3));
    const auto pressOffset = shouldDrawButtonAsDown ? 3 : 1;

    g.drawFittedText (button.getButtonText(),
                      leftIndent + pressOffset, yIndent + pressOffset, textWidth, height - 2 * yIndent - 4,
                      juce::Justification::centred, maximumButtonTextLines);
}

juce::Font KelvaroLookAndFeel::getLabelFont (juce::Label& label)
{
    // Keeps the label's typeface and style but overrides its height with 12.8, whatever size it
    // was given.
    return label.getFont().withHeight (buttonFontHeight * 0.8f);
}

//==============================================================================
KelvaroLookAndFeel::KnobGeometry KelvaroLookAndFeel::getKnobGeometry (juce::Rectangle<int> area)
{
    // The drop is a fixed distance while the radius scales: an area of 100 by 100 at the origin
    // gives a radius of 40 and a centre at 50, 56.
    return { { area.getX() + area.getWidth() * 0.5, area.getY() + area.getHeight() * 0.5 + knobDrop },
             knobRadiusOfArea * juce::jmin (area.getWidth(), area.getHeight()) };
}

void KelvaroLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPosProportional, float rotaryStartAngle,
                                           float rotaryEndAngle, juce::Slider& slider)
{
    const auto knob = getKnobGeometry ({ x, y, width, height });
    const auto radius = knob.radius;
    // Line widths, shadow sizes and offsets derive from this unit, so they scale with the knob: a
    // radius of 40 gives 1.6.
    const auto lineUnit = 0.04 * radius;
    const auto centreX = knob.centre.x;
    const auto centreY = knob.centre.y;
    const auto tickLength = (float) (radius * 0.1);
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    // The glowing pass must come first, since the translucent marks of the second are laid over
    // it.
    AddSteps (g, slider, rotaryStartAngle, rotaryEndAngle, radius, lineUnit, centreX, centreY, tickLength, true);
    AddSteps (g, slider, rotaryStartAngle, rotaryEndAngle, radius, lineUnit, centreX, centreY, tickLength, false);

    const auto ring = circle (centreX, centreY, 1.02 * radius);
    g.setColour (juce::Colour (ringColour));
    g.strokePath (ring, juce::PathStrokeType ((float) (0.5 * lineUnit), juce::PathStrokeType::mitered,
                                              juce::PathStrokeType::butt));
    // The helper fills the closed circle, so this is a translucent disc, not an outline. Drawn
    // after the marks, it darkens them too; the body then covers its middle.
    drawShadow (g, ring, ringShadowColour, shadowRadius (0.5 * lineUnit), -(int) lineUnit);

    // Leaves the step marks uncovered: at radius 40 the body ends at 32, and the marks run from
    // 34.4 to 38.4.
    const auto bodyRadius = 0.8 * radius;
    drawShadow (g, circle (centreX, centreY, bodyRadius), knobShadowColour, shadowRadius (lineUnit), (int) lineUnit);

    const auto bodyLeft = (float) (centreX - bodyRadius);
    const auto bodyTop = centreY - bodyRadius;
    const auto bodySize = (float) (2.0 * bodyRadius);

    // Two discs, one unit higher and one unit lower than the body, which covers all but a light
    // crescent above and a dark one below.
    g.setColour (juce::Colour (knobUpperRimColour));
    g.fillEllipse (bodyLeft, (float) (bodyTop - 1.0), bodySize, bodySize);
    g.setColour (juce::Colour (knobLowerRimColour));
    g.fillEllipse (bodyLeft, (float) (bodyTop + 1.0), bodySize, bodySize);

    // A radial gradient centred above the middle, so the knob looks lit from above. The extra 0.1
    // keeps its two points apart even at radius 0.
    g.setGradientFill (juce::ColourGradient (juce::Colour (knobCentreColour), (float) centreX, (float) (centreY - 0.6 * radius),
                                             juce::Colour (knobEdgeColour), (float) centreX, (float) (centreY + radius + 0.1),
                                             true));
    g.fillEllipse (bodyLeft, (float) bodyTop, bodySize, bodySize);

    juce::Path pointer;
    // Built upright around the origin: at radius 40 it is 4.8 wide and reaches from 28.8 down to
    // 12.8 above the centre.
    pointer.addRectangle ((float) (-1.5 * lineUnit), (float) (2.0 * lineUnit - bodyRadius),
                          (float) (3.0 * lineUnit), (float) (0.4 * radius));
    pointer.applyTransform (rotationAbout (angle, centreX, centreY));
    // Cast after the rotation, so the shadow falls downwards on screen at whatever angle the
    // pointer stands.
    drawShadow (g, pointer, pointerShadowColour, shadowRadius (0.5 * lineUnit), (int) lineUnit);
    g.setColour (juce::Colour (pointerColour));
    g.fillPath (pointer);
}

void KelvaroLookAndFeel::AddSteps (juce::Graphics& g, juce::Slider& slider, float startAngle, float endAngle,
                                   double radius, double lineUnit, double centreX, double centreY,
                                   double tickLength, bool withGlow)
{
    // The step as a share of the range: an interval of 0.25 over 0 to 1 gives five marks. A slider
    // without a grid has interval 0, which would never advance the loop below; the fallback of 0.1
    // gives it eleven marks.
    auto step = (float) (slider.getInterval() / (slider.getMaximum() - slider.getMinimum()));

    // Written to also catch the NaN of an empty range.
    if (! (step >= finestMarkedStep && step <= coarsestMarkedStep))
        step = fallbackMarkStep;

    const auto markWidth = (float) ((withGlow ? 0.707f : 0.4f) * lineUnit);

    for (float position = 0.0f; position <= lastMarkTolerance; position += step)
    {
        juce::Path mark;
        mark.addRectangle (-markWidth, (float) -(radius - lineUnit), markWidth, (float) tickLength);
        mark.applyTransform (rotationAbout (startAngle + position * (endAngle - startAngle), centreX, centreY));

        if (withGlow)
        {
            // Drawn before the mark so that the mark covers its middle. Both sizes are cut to
            // whole units: at radius 40 the blur is the minimum of 1 and the offset 0.
            drawShadow (g, mark, markGlowColour, shadowRadius (0.1 * lineUnit), (int) (0.25 * lineUnit));
            g.setColour (juce::Colour (markColour));
        }
        else
        {
            g.setColour (juce::Colour (markOverlayColour));
        }

        g.fillPath (mark);
    }
}
