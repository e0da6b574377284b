#pragma once

#include <vector>

/** A time signature as a host reports it: numerator over denominator. */
struct TimeSignature
{
    int numerator = 4;
    int denominator = 4;

    double getQuarterNotesPerBar() const noexcept   { return numerator * 4.0 / denominator; }
};

/** From this position in quarter notes on, the host plays at this tempo. */
struct TempoChange
{
    double ppq;
    double bpm;
};

/** The tempo of a song: a starting tempo and sudden changes at positions in quarter
    notes. Tempo counts quarter notes per minute, as hosts report it.
*/
class TempoMap
{
public:
    explicit TempoMap (double bpm);

    /** The tempo before the first change. */
    void setInitialBpm (double bpm) noexcept;

    /** Adds a change; of changes at the same position, the last added is the one that holds. */
    void addChange (TempoChange change);

    double getBpmAt (double ppq) const noexcept;

    double getInitialBpm() const noexcept                       { return initialBpm; }
    const std::vector<TempoChange>& getChanges() const noexcept { return changes; }

    /** How long the transport takes from one position to another (negative backwards). */
    double getSecondsBetween (double fromPpq, double toPpq) const noexcept;

    /** Where the transport is, the given number of seconds after a position. */
    double getPpqAfter (double fromPpq, double seconds) const noexcept;

private:
    /** The position of the first change after ppq, or infinity. */
    double getNextChangeAfter (double ppq) const noexcept;

    double initialBpm;
    std::vector<TempoChange> changes;  // sorted by position
};

/** Where a song starts and how it moves: the musical context that a host gives a plug-in. */
struct Transport
{
    TempoMap tempo { 120.0 };
    TimeSignature timeSignature;
    double startPpq = 0.0;
};
