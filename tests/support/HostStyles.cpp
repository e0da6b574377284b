#include "HostStyles.h"

#include <cmath>

using Type = AtomNumber::Type;

// Ardour writes an object at a cycle's start only when the transport moved other than the last
// cycle predicts, and one at each tempo-map point inside a cycle, without time:beat. jalv
// forwards JACK's position on the same kind of change. Every host here numbers bars from 0.
const HostStyle ardourStyle { "Ardour", HostStyle::Sends::onChange, true, HostStyle::Beat::none, Type::integer };
const HostStyle jalvStyle { "jalv", HostStyle::Sends::onChange, false, HostStyle::Beat::none, Type::integer };

// Ardour's export from the song's first frame runs the plug-in for the latency it compensates
// first, and writes an object into each of those blocks, since its transport stands.
const HostStyle ardourExportStyle { "ArdourExport", HostStyle::Sends::onChange, true, HostStyle::Beat::none, Type::integer, true };

// Carla writes an object into every block, with the whole beat inside the bar as time:beat
// and the beat unit as a float.
const HostStyle carlaStyle { "Carla", HostStyle::Sends::everyBlock, false, HostStyle::Beat::wholeFromZero, Type::single };

// Qtractor writes one whenever its bar, beat, metre or tempo changed, with JACK's beat inside
// the bar, counted from 1, as time:beat.
const HostStyle qtractorStyle { "Qtractor", HostStyle::Sends::onBeatChange, false, HostStyle::Beat::wholeFromOne, Type::integer };

void HostTransport::queueBlock (LilvHost& host, int64_t sample, int numSamples)
{
    const auto start = TestSong::at (TestSong::frameAt (sample));

    // Standing at the start before it: bars and beats go no further back.
    if (start.frame < 0)
    {
        auto standing = TestSong::at (0);
        standing.frame = start.frame;
        host.sendPosition (0, fieldsAt (standing, 0.0));
        previousBlockStart.reset();
        lastSent.reset();
        return;
    }

    const auto isContinuous = previousBlockStart.has_value() && start.frame == expectedFrame;

    if (sendsAtStartOf (start, isContinuous))
    {
        host.sendPosition (0, fieldsAt (start, 1.0));
        lastSent = start;
    }

    if (style.sendsChangesInsideBlocks)
    {
        if (const auto change = TestSong::changeInside (start.frame, numSamples))
        {
            host.sendPosition ((uint32_t) (*change - start.frame), fieldsAt (TestSong::at (*change), 1.0));
            lastSent = TestSong::at (*change);
        }
    }

    previousBlockStart = start;
    expectedFrame = start.frame + numSamples;
}

bool HostTransport::sendsAtStartOf (const SongMoment& moment, bool isContinuous) const
{
    if (! lastSent.has_value())
        return true;

    switch (style.sends)
    {
        case HostStyle::Sends::onChange:
            return ! isContinuous || ! juce::exactlyEqual (moment.bpm, previousBlockStart->bpm);

        case HostStyle::Sends::everyBlock:
            return true;

        case HostStyle::Sends::onBeatChange:
            return moment.bar != lastSent->bar
                || (int64_t) moment.barBeat != (int64_t) lastSent->barBeat
                || moment.numerator != lastSent->numerator
                || moment.denominator != lastSent->denominator
                || ! juce::exactlyEqual (moment.bpm, lastSent->bpm);
    }

    return true;
}

std::vector<PositionField> HostTransport::fieldsAt (const SongMoment& moment, double speed) const
{
    std::vector<PositionField> fields {
        { LV2_TIME__frame, { Type::longInteger, (double) moment.frame } },
        { LV2_TIME__speed, { Type::single, speed } },
        { LV2_TIME__bar, { Type::longInteger, (double) moment.bar } },
        { LV2_TIME__barBeat, { Type::single, moment.barBeat } },
        { LV2_TIME__beatUnit, { style.beatUnitType, (double) moment.denominator } },
        { LV2_TIME__beatsPerBar, { Type::single, (double) moment.numerator } },
        { LV2_TIME__beatsPerMinute, { Type::single, moment.bpm } },
    };

    const auto wholeBeat = std::floor (moment.barBeat);

    if (style.beat == HostStyle::Beat::wholeFromZero)
        fields.push_back ({ LV2_TIME__beat, { Type::longInteger, wholeBeat } });
    else if (style.beat == HostStyle::Beat::wholeFromOne)
        fields.push_back ({ LV2_TIME__beat, { Type::doublePrecision, wholeBeat + 1.0 } });

    return fields;
}
