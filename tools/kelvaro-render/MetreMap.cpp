/*
 * Keeps a song's metres as sections sorted by position, each with the number of its first bar, and
 * converts between positions and bars. The constructor leaves at least one section and strictly
 * rising positions, and the binary searches rely on both.
 */
#include "MetreMap.h"

#include <algorithm>
#include <cmath>

MetreMap::MetreMap (TimeSignature initial, std::vector<MetreChange> changes)
    : sections { { 0.0, 1.0, initial } }
{
    // Stable, so changes at the same position keep their given order and the last one wins below.
    std::stable_sort (changes.begin(), changes.end(), [] (const auto& a, const auto& b) { return a.ppq < b.ppq; });

    for (const auto& change : changes)
    {
        auto& last = sections.back();

        // Also catches positions at or below 0, which replace the starting signature instead of
        // adding a section.
        if (change.ppq <= last.ppq)
        {
            last.signature = change.signature;
            continue;
        }

        // A bar that the change cuts short still counts.
        const auto barsBefore = std::ceil ((change.ppq - last.ppq) / last.signature.getQuarterNotesPerBar());
        // From 4/4 at 0, a change at quarter note 6 gives ceil (6 / 4) = 2 bars before it, so bar
        // 3 starts there.
        sections.push_back ({ change.ppq, last.firstBar + barsBefore, change.signature });
    }
}

const MetreMap::Section& MetreMap::getSectionAt (double ppq) const noexcept
{
    // Before the song's start, the first metre runs on backwards.
    const auto after = std::upper_bound (sections.begin() + 1, sections.end(), ppq,
                                         [] (double position, const Section& section) { return position < section.ppq; });
    return *(after - 1);
}

TimeSignature MetreMap::getSignatureAt (double ppq) const noexcept
{
    return getSectionAt (ppq).signature;
}

double MetreMap::getLastBarStartAt (double ppq) const noexcept
{
    const auto& section = getSectionAt (ppq);
    const auto barLength = section.signature.getQuarterNotesPerBar();
    // Rounding down holds before the start too: in 4/4, position -1 gives floor (-0.25) = -1 and
    // so a bar start at -4.
    return section.ppq + std::floor ((ppq - section.ppq) / barLength) * barLength;
}

double MetreMap::getPpqOfBar (double bar) const noexcept
{
    const auto later = std::upper_bound (sections.begin() + 1, sections.end(), bar,
                                         [] (double number, const Section& section) { return number < section.firstBar; });
    const auto& section = *(later - 1);
    return section.ppq + (bar - section.firstBar) * section.signature.getQuarterNotesPerBar();
}
