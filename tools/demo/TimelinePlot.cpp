/*
 * Lays out an image in strips: title, ruler, one row per track and a legend, with the track labels
 * at the left. The longest track, in seconds, spans the full row width and sets the scale that
 * lines and waveforms share. Lines go from quarter notes through the tempo to seconds and then to
 * x, while waveforms map each pixel column to a range of samples. Tracks must be added before
 * draw, which paints row backgrounds, then lines, then waveforms, each over the last.
 */
#include "TimelinePlot.h"

#include <cmath>

namespace
{
    constexpr float labelWidth = 120.0f;
    constexpr float rightMargin = 20.0f;
    constexpr float titleHeight = 32.0f;
    constexpr float rulerHeight = 22.0f;
    constexpr float legendHeight = 36.0f;
    constexpr float rowGap = 8.0f;
    constexpr float waveScale = 0.45f;       // of a row's height, each way from its centre
    constexpr float fewestPixelsPerLabel = 30.0f;
    constexpr float beatLabelWidth = 44.0f;
    constexpr float waveStroke = 1.6f;      // wider than a line, so that a click stands out
    constexpr float fewestPixelsPerGridStep = 4.0f;
    // Absorbs rounding in positions counted in beats, bars or grid steps, so that 3.9999999999
    // still counts as 4.
    constexpr double positionTolerance = 1.0e-9;

    const juce::Colour background { 0xfff4f3ef };
    const juce::Colour rowBackground { 0xffffffff };
    const juce::Colour text { 0xff1e1e1e };
    const juce::Colour barLine { 0xff3a3a3a };
    const juce::Colour beatLine { 0xffa8a8a8 };
    const juce::Colour gridLine { 0xffcdcdcd };
    const juce::Colour centreLine { 0xffe2e2e2 };
    const juce::Colour inputWave { 0xff1f5fbf };
    const juce::Colour outputWave { 0xffd0471c };

    constexpr float barLineWidth = 1.6f;
    constexpr float beatLineWidth = 1.0f;
    constexpr float gridDash[] { 3.0f, 3.0f };

    juce::Font fontOf (float height, bool bold = false)
    {
        return juce::Font (juce::FontOptions (height, bold ? juce::Font::bold : juce::Font::plain));
    }

    // Rounds down rather than towards zero, so that positions before quarter note 0 count on
    // backwards. With 4 quarter notes per bar, 5 gives bar 1 and beat 1, shown as "2.2"; -1 gives
    // bar -1 and beat 3, shown as "0.4".
    juce::String barAndBeat (double ppq, double quarterNotesPerBar)
    {
        const auto bar = std::floor (ppq / quarterNotesPerBar + positionTolerance);
        const auto beat = std::floor (ppq - bar * quarterNotesPerBar + positionTolerance);
        return juce::String ((int) bar + 1) + "." + juce::String ((int) beat + 1);
    }

    void drawVerticalLine (juce::Graphics& g, juce::Rectangle<float> area, float x, juce::Colour colour, float width)
    {
        g.setColour (colour);
        g.drawLine (x, area.getY(), x, area.getBottom(), width);
    }

    /** The positions, a step apart, that fall between first and last (both in steps). */
    template <typename Function>
    void forEachStep (double first, double last, Function&& function)
    {
        // Both ends count: -1 to 3.5 visits -1, 0, 1, 2 and 3, and -0.5 to 2 starts at 0.
        for (auto step = std::ceil (first - positionTolerance); step <= last + positionTolerance; step += 1.0)
            function (step);
    }
}

TimelinePlot::TimelinePlot (const Transport& transportToShow, const juce::String& plotTitle)
    : transport (transportToShow), title (plotTitle)
{
}

void TimelinePlot::addTrack (const juce::String& label, juce::AudioFormatReader& reader)
{
    juce::AudioBuffer<float> audio ((int) reader.numChannels, (int) reader.lengthInSamples);
    reader.read (audio.getArrayOfWritePointers(), audio.getNumChannels(), 0, audio.getNumSamples());
    // The rate stays with each track, since files of different rates share one axis in seconds.
    tracks.push_back ({ label, std::move (audio), reader.sampleRate });
}

// Needs area.seconds above 0. On an axis of 2 seconds, 1060 pixels wide from x = 120, 0.5 seconds
// lands at 120 + 265 = 385.
float TimelinePlot::xOf (const Area& area, double seconds) const
{
    return area.tracks.getX() + (float) (seconds / area.seconds) * area.tracks.getWidth();
}

juce::Image TimelinePlot::draw (int width, int height) const
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);

    auto bounds = image.getBounds().toFloat();
    // Each removeFrom call shrinks bounds, so the order of these lines is the layout. An image of
    // 1200 by 310 leaves 1060 by 220 for the rows: two tracks get 110 each, or 102 once the gap is
    // taken off.
    const auto titleRow = bounds.removeFromTop (titleHeight);
    bounds.removeFromTop (rulerHeight);
    const auto legend = bounds.removeFromBottom (legendHeight);
    bounds.removeFromRight (rightMargin);
    const auto labels = bounds.removeFromLeft (labelWidth);

    Area area { bounds, 0.0 };

    for (const auto& track : tracks)
        area.seconds = juce::jmax (area.seconds, track.audio.getNumSamples() / track.sampleRate);

    g.setColour (text);
    g.setFont (fontOf (17.0f, true));
    g.drawText (title, titleRow.withTrimmedLeft (12.0f), juce::Justification::centredLeft);

    // At least 1, so that a plot without tracks does not divide by zero.
    const auto rowHeight = bounds.getHeight() / (float) juce::jmax ((size_t) 1, tracks.size());
    const auto rowAt = [&] (size_t i)
    {
        return bounds.withY (bounds.getY() + (float) i * rowHeight).withHeight (rowHeight).reduced (0.0f, rowGap / 2.0f);
    };

    for (size_t i = 0; i < tracks.size(); ++i)
    {
        g.setColour (rowBackground);
        g.fillRect (rowAt (i));
    }

    // With no tracks, or only empty ones, the axis has no length and xOf would divide by zero.
    if (area.seconds > 0.0)
        drawMusicalLines (g, area);

    for (size_t i = 0; i < tracks.size(); ++i)
    {
        const auto row = rowAt (i);
        drawTrack (g, area, tracks[i], row, i == 0);

        g.setColour (text);
        g.setFont (fontOf (15.0f, true));
        g.drawText (tracks[i].label, labels.withY (row.getY()).withHeight (row.getHeight()).withTrimmedLeft (12.0f),
                    juce::Justification::centredLeft);
    }

    drawLegend (g, legend);
    return image;
}

void TimelinePlot::drawMusicalLines (juce::Graphics& g, const Area& area) const
{
    const auto numerator = transport.timeSignature.numerator;
    const auto quarterNotesPerBar = transport.timeSignature.getQuarterNotesPerBar();
    const auto startPpq = transport.startPpq;
    const auto endPpq = transport.tempo.getPpqAfter (startPpq, area.seconds);
    const auto xAt = [&] (double ppq) { return xOf (area, transport.tempo.getSecondsBetween (startPpq, ppq)); };
    const auto pixelsPerBeat = area.tracks.getWidth() / (float) (endPpq - startPpq);

    // Grid lines are dropped once they would crowd together: in 4/4, 106 pixels per beat give 26.5
    // per step and are drawn, while 12 per beat give 3 and are not.
    if (pixelsPerBeat / (float) numerator >= fewestPixelsPerGridStep)
    {
        g.setColour (gridLine);

        // Counts in whole grid steps and divides back to quarter notes for x: with a numerator of
        // 4, a start at -1 begins at step -4.
        forEachStep (startPpq * numerator, endPpq * numerator, [&] (double step)
        {
            const auto x = xAt (step / numerator);
            g.drawDashedLine ({ x, area.tracks.getY(), x, area.tracks.getBottom() }, gridDash, 2);
        });
    }

    // The strip that draw set aside just above the rows; both places must use rulerHeight.
    const auto ruler = area.tracks.withY (area.tracks.getY() - rulerHeight).withHeight (rulerHeight);
    const auto labelsEveryBeat = pixelsPerBeat >= fewestPixelsPerLabel;

    forEachStep (startPpq, endPpq, [&] (double beat)
    {
        const auto x = xAt (beat);
        // remainder measures the distance to the nearest bar line on either side, so negative
        // beats work as well.
        const auto isBarStart = std::abs (std::remainder (beat, quarterNotesPerBar)) < positionTolerance;
        drawVerticalLine (g, area.tracks, x, beatLine, beatLineWidth);

        // When beats lie closer than 30 pixels, only those that start a bar are labelled. A label
        // that would run past the right edge is left out, though its line is still drawn.
        if ((labelsEveryBeat || isBarStart) && x + beatLabelWidth <= ruler.getRight())
        {
            g.setColour (text);
            g.setFont (fontOf (12.0f, isBarStart));
            g.drawText (barAndBeat (beat, quarterNotesPerBar), juce::Rectangle<float> (x + 3.0f, ruler.getY(), beatLabelWidth, ruler.getHeight()),
                        juce::Justification::centredLeft);
        }
    });

    // Drawn last to cover the thinner beat lines. A separate pass is needed because a bar may
    // start between beats: with 3.5 quarter notes per bar, the second starts at 3.5.
    forEachStep (startPpq / quarterNotesPerBar, endPpq / quarterNotesPerBar, [&] (double bar)
    {
        drawVerticalLine (g, area.tracks, xAt (bar * quarterNotesPerBar), barLine, barLineWidth);
    });
}

void TimelinePlot::drawTrack (juce::Graphics& g, const Area& area, const Track& track,
                              juce::Rectangle<float> row, bool isFirst) const
{
    const auto centre = row.getCentreY();
    const auto scale = row.getHeight() * waveScale;

    g.setColour (centreLine);
    g.drawHorizontalLine ((int) centre, row.getX(), row.getRight());
    g.setColour (isFirst ? inputWave : outputWave);

    const auto numSamples = track.audio.getNumSamples();
    // Uses the track's own rate: 2 seconds at 48000 Hz over 1060 pixels is about 90.6 samples, so
    // column 0 covers samples 0 to 89 and column 1 covers 90 to 180.
    const auto samplesPerPixel = area.seconds * track.sampleRate / area.tracks.getWidth();

    for (int column = 0; column < (int) area.tracks.getWidth(); ++column)
    {
        const auto first = (int) (column * samplesPerPixel);
        // Takes at least one sample, because a short file can have more pixels than samples;
        // neighbouring columns then repeat it. The upper limit keeps the last column inside the
        // buffer.
        const auto end = juce::jmin (numSamples, juce::jmax (first + 1, (int) ((column + 1) * samplesPerPixel)));

        // A track shorter than the longest one ends here. The test also ensures that the range
        // read below is not empty.
        if (first >= numSamples)
            break;

        // Starting from zero ties every bar to the centre line, even where all samples have one
        // sign. The channels are merged into one outline.
        auto lowest = 0.0f;
        auto highest = 0.0f;

        for (int channel = 0; channel < track.audio.getNumChannels(); ++channel)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (track.audio.getReadPointer (channel, first), end - first);
            lowest = juce::jmin (lowest, range.getStart());
            highest = juce::jmax (highest, range.getEnd());
        }

        // y grows downwards, so the highest sample gives the top. Limiting to 1 keeps loud audio
        // within 0.45 of the row's height from its centre.
        const auto top = centre - juce::jlimit (-1.0f, 1.0f, highest) * scale;
        const auto bottom = centre - juce::jlimit (-1.0f, 1.0f, lowest) * scale;
        // Silence still draws one pixel. The shift of 0.3 centres the 1.6 wide stroke on its
        // column.
        g.fillRect (area.tracks.getX() + (float) column - 0.5f * (waveStroke - 1.0f), top, waveStroke, juce::jmax (1.0f, bottom - top));
    }
}

void TimelinePlot::drawLegend (juce::Graphics& g, juce::Rectangle<float> bounds) const
{
    constexpr float sampleWidth = 22.0f;
    constexpr float itemGap = 26.0f;

    auto row = bounds.withTrimmedLeft (labelWidth).reduced (0.0f, 8.0f);
    const auto middle = row.getCentreY();
    const auto numerator = transport.timeSignature.numerator;
    g.setFont (fontOf (13.0f));

    // Each item cuts its space off the left of row, so the calls run from left to right and the
    // tempo text gets what remains. The width is measured in the current font, which must be set
    // beforehand.
    const auto item = [&] (const juce::String& name, auto&& drawSample)
    {
        drawSample (row.getX(), row.getX() + sampleWidth);
        row.removeFromLeft (sampleWidth + 6.0f);

        g.setColour (text);
        const auto width = (float) juce::GlyphArrangement::getStringWidthInt (g.getCurrentFont(), name) + 2.0f;
        g.drawText (name, row.removeFromLeft (width), juce::Justification::centredLeft);
        row.removeFromLeft (itemGap);
    };

    const auto solid = [&] (juce::Colour colour, float width)
    {
        // Colour and width are copied, since they are parameters of solid and are gone by the time
        // the returned lambda runs.
        return [&g, colour, width, middle] (float from, float to)
        {
            g.setColour (colour);
            g.drawLine (from, middle, to, middle, width + 1.0f);
        };
    };

    item ("bar", solid (barLine, barLineWidth));
    item ("beat (a quarter note)", solid (beatLine, beatLineWidth));
    item ("grid step (a beat / " + juce::String (numerator) + ")", [&] (float from, float to)
    {
        g.setColour (gridLine.darker (0.2f));
        g.drawDashedLine ({ from, middle, to, middle }, gridDash, 2, 2.0f);
    });

    g.setColour (text);
    // Shows the tempo at the start position only.
    g.drawText (juce::String (transport.tempo.getBpmAt (transport.startPpq)) + " BPM, "
                    + juce::String (numerator) + "/" + juce::String (transport.timeSignature.denominator),
                row, juce::Justification::centredRight);
}
