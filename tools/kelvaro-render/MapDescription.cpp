/*
 * Turns a render's tempo map, metre map and latency reports into one line of text each. The
 * functions in the namespace walk their source in its own order and collect entries of value,
 * position and detail. The shared list function then joins them, so the shortening and the wording
 * of positions are the same for all three.
 */
#include "MapDescription.h"

namespace
{
    constexpr int entriesShown = 4;

    struct Entry
    {
        juce::String value;
        double ppq;
        juce::String detail;   // what else tells where it starts
    };

    juce::String list (const std::vector<Entry>& entries)
    {
        juce::StringArray texts;

        for (const auto& entry : entries)
        {
            // Checked before adding, so exactly four entries are shown in full, while six give the
            // first four and "and 2 more".
            if (texts.size() == entriesShown)
                return texts.joinIntoString (", ") + " and " + juce::String ((int) entries.size() - entriesShown) + " more";

            // The first entry stands without a position; its ppq and detail are dropped here.
            texts.add (texts.isEmpty() ? entry.value
                                       : entry.value + " from quarter note " + juce::String (entry.ppq)
                                             + (entry.detail.isEmpty() ? juce::String() : " (" + entry.detail + ")"));
        }

        return texts.joinIntoString (", ");
    }
}

namespace MapDescription
{

juce::String describeTempo (const TempoMap& tempo)
{
    std::vector<Entry> entries;
    const auto& changes = tempo.getChanges();

    // With no change at or before quarter note 0, the initial tempo holds at the start and must
    // lead the list. A single change at 8 thus gives two entries, at 0 and at 8.
    if (changes.empty() || changes.front().ppq > 0.0)
        entries.push_back ({ juce::String (tempo.getInitialBpm()) + " BPM", 0.0, {} });

    for (const auto& change : changes)
        entries.push_back ({ juce::String (change.bpm) + " BPM", change.ppq, {} });

    return list (entries);
}

juce::String describeMetre (const MetreMap& metre)
{
    std::vector<Entry> entries;

    for (const auto& section : metre.getSections())
        entries.push_back ({ juce::String (section.signature.numerator) + "/" + juce::String (section.signature.denominator),
                             section.ppq, "bar " + juce::String (section.firstBar) });

    return list (entries);
}

juce::String describeLatencies (const std::vector<OfflineRender::LatencyReport>& reports, const RenderPlayHead& playHead)
{
    std::vector<Entry> entries;

    for (const auto& report : reports)
        entries.push_back ({ juce::String (report.latency) + " samples", playHead.getPpqAt (report.sample),
                             "sample " + juce::String (report.sample) });

    return list (entries);
}

}
