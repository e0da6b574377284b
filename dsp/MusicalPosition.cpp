#include "MusicalPosition.h"

#include <cmath>

namespace
{
    constexpr double defaultNumerator = 4.0;
    constexpr double secondsPerMinute = 60.0;

    // A tempo or numerator that is not a positive finite number is treated as absent,
    // as is a PPQ position that is not finite: they would give meaningless beat lengths.
    double validBeatsPerSecond (const juce::Optional<double>& bpm) noexcept
    {
        if (bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
            return *bpm / secondsPerMinute;

        return MusicalPosition::defaultBeatsPerSecond;
    }

    double validNumerator (const juce::Optional<juce::AudioPlayHead::TimeSignature>& signature) noexcept
    {
        if (signature.hasValue() && signature->numerator > 0)
            return (double) signature->numerator;

        return defaultNumerator;
    }

    double validPpqPosition (const juce::Optional<double>& ppq) noexcept
    {
        if (ppq.hasValue() && std::isfinite (*ppq))
            return *ppq;

        return 0.0;
    }
}

MusicalPosition MusicalPosition::from (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    return { validNumerator (position.getTimeSignature()),
             validPpqPosition (position.getPpqPosition()),
             validBeatsPerSecond (position.getBpm()),
             position.getIsRecording() };
}
