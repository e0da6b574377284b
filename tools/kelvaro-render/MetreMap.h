#pragma once

#include "MusicalTime.h"

#include <vector>

/** From this position in quarter notes on, the song is in this metre; a bar starts there. */
struct MetreChange
{
    double ppq;
    TimeSignature signature;
};

/** The metre of a song: a starting time signature and changes at positions in quarter
    notes, each of which starts a bar, as a DAW's metre markers do. Bar 1 starts at quarter
    note 0, and bars are counted through every change.
*/
class MetreMap
{
public:
    /** Of changes at the same position, the last one holds. */
    MetreMap (TimeSignature initial, std::vector<MetreChange> changes);

    TimeSignature getSignatureAt (double ppq) const noexcept;

    /** Where the bar that holds a position starts. */
    double getLastBarStartAt (double ppq) const noexcept;

    /** Where a bar starts; a fraction of a bar lies that far into it. */
    double getPpqOfBar (double bar) const noexcept;

    struct Section
    {
        double ppq;
        double firstBar;   // the number of the bar that starts there
        TimeSignature signature;
    };

    /** The metre from quarter note 0 on, then each change that holds. */
    const std::vector<Section>& getSections() const noexcept    { return sections; }

private:
    const Section& getSectionAt (double ppq) const noexcept;

    std::vector<Section> sections;  // by position, the first at quarter note 0
};
