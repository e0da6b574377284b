#pragma once

#include "MetreMap.h"
#include "MusicalTime.h"
#include "OfflineRender.h"

/** A render's tempo and metre map and the latencies it met, as its summary shows them: the
    first entry, then each later one with where it starts; of a long list the first four
    entries and how many more.
*/
namespace MapDescription
{
    /** "120 BPM, 130 BPM from quarter note 8" */
    juce::String describeTempo (const TempoMap& tempo);

    /** "4/4, 3/4 from quarter note 8 (bar 3)" */
    juce::String describeMetre (const MetreMap& metre);

    /** "24000 samples, 22153 samples from quarter note 8 (sample 192000)" */
    juce::String describeLatencies (const std::vector<OfflineRender::LatencyReport>& reports, const RenderPlayHead& playHead);
}
