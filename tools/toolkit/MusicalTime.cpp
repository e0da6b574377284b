/*
 * Converts between song positions in quarter notes and seconds under a tempo that changes in
 * steps. Both conversions walk from one change to the next, taking the tempo as constant in
 * between, and rely on addChange keeping the list sorted.
 */
#include "MusicalTime.h"

#include <algorithm>
#include <limits>

TempoMap::TempoMap (double bpm)
    : initialBpm (bpm)
{
}

void TempoMap::setInitialBpm (double bpm) noexcept
{
    initialBpm = bpm;
}

void TempoMap::addChange (TempoChange change)
{
    // upper_bound inserts after changes at the same position, so getBpmAt, which lets later
    // entries win, finds the last one added.
    const auto after = std::upper_bound (changes.begin(), changes.end(), change.ppq,
                                         [] (double ppq, const TempoChange& other) { return ppq < other.ppq; });
    changes.insert (after, change);
}

double TempoMap::getBpmAt (double ppq) const noexcept
{
    auto bpm = initialBpm;

    for (const auto& change : changes)
        if (change.ppq <= ppq)
            bpm = change.bpm;

    return bpm;
}

double TempoMap::getNextChangeAfter (double ppq) const noexcept
{
    for (const auto& change : changes)
        if (change.ppq > ppq)
            return change.ppq;

    return std::numeric_limits<double>::infinity();
}

double TempoMap::getSecondsBetween (double fromPpq, double toPpq) const noexcept
{
    if (toPpq < fromPpq)
        return -getSecondsBetween (toPpq, fromPpq);

    double seconds = 0.0;

    // With 120 bpm and a change to 60 at 4, going from 0 to 6 takes 4 * 60 / 120 + 2 * 60 / 60 = 4
    // s.
    for (auto ppq = fromPpq; ppq < toPpq;)
    {
        const auto segmentEnd = std::min (toPpq, getNextChangeAfter (ppq));
        seconds += (segmentEnd - ppq) * 60.0 / getBpmAt (ppq);
        ppq = segmentEnd;
    }

    return seconds;
}

double TempoMap::getPpqAfter (double fromPpq, double seconds) const noexcept
{
    auto ppq = fromPpq;

    for (;;)
    {
        const auto beatsPerSecond = getBpmAt (ppq) / 60.0;
        const auto segmentEnd = getNextChangeAfter (ppq);
        const auto segmentSeconds = (segmentEnd - ppq) / beatsPerSecond;

        // After the last change the segment is infinitely long, so a finite time ends the loop
        // here.
        if (seconds < segmentSeconds)
            return ppq + seconds * beatsPerSecond;

        seconds -= segmentSeconds;
        ppq = segmentEnd;
    }
}
