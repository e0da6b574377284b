#pragma once

#include "LilvHost.h"
#include "TestSong.h"

#include <optional>
#include <vector>

/** How one LV2 host hands its transport to a plug-in, as its sources show. */
struct HostStyle
{
    enum class Sends
    {
        onChange,       // a start, a locate or a tempo that the last block did not lead to
        everyBlock,
        onBeatChange    // whenever the bar, the whole beat, the metre or the tempo changed
    };

    enum class Beat
    {
        none,
        wholeFromZero,  // time:beat as the whole beat inside the bar, counted from 0
        wholeFromOne    // the same, counted from 1
    };

    const char* name;
    Sends sends;
    bool sendsChangesInsideBlocks;  // an object at the frame of each tempo or metre change
    Beat beat;
    AtomNumber::Type beatUnitType;

    // Runs the plug-in for its latency, in whole blocks, before a start at the song's first
    // frame: standing (speed 0) at the first bar's first beat while the frames count up to 0.
    bool prerollsLatency = false;
};

/** Ardour 7 to 9, the same exporting from the song's start, jalv on JACK transport, Carla and
    Qtractor.
*/
extern const HostStyle ardourStyle, ardourExportStyle, jalvStyle, carlaStyle, qtractorStyle;

/** Queues, block by block, the time:Position objects that a host of one style sends while
    it plays the test song.
*/
class HostTransport
{
public:
    explicit HostTransport (const HostStyle& styleToUse) : style (styleToUse) {}

    /** Queues what the host sends with the block that starts at the output sample. */
    void queueBlock (LilvHost& host, int64_t sample, int numSamples);

private:
    bool sendsAtStartOf (const SongMoment& moment, bool isContinuous) const;
    std::vector<PositionField> fieldsAt (const SongMoment& moment, double speed) const;

    const HostStyle& style;
    std::optional<SongMoment> previousBlockStart, lastSent;
    int64_t expectedFrame = 0;
};
