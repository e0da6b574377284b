/*
 * Finds the normalised value behind a text by asking the plug-in what it shows. scanTexts samples
 * the whole range and merges equal neighbours into runs; fromDisplayText looks the text up among
 * them and either picks a choice's value or bisects for the lower edge of the run. fromText takes
 * plain numbers past that search, and crossfadeFromTime converts a time to seconds and leaves the
 * mapping to the parameter. No scan is kept, so a lookup by text costs at least 8193 calls to
 * getText.
 */
#include "ParameterValues.h"

#include "CommandLine.h"
#include "ToolError.h"

#include <vector>

namespace
{
    // Fine enough to meet every text that a display rounded to three digits shows.
    constexpr int scanSteps = 8192;
    // A parameter that shows at most this many texts offers a list of choices.
    constexpr size_t mostChoices = 32;
    // The gap starts at 1/8192, and 40 halvings go beyond what a float can tell apart over most of
    // the range. From there the middle falls on one of the two ends and nothing changes.
    constexpr int bisectionSteps = 40;
    constexpr int longestText = 1024;

    /** A stretch of the range over which the parameter shows one text. */
    struct TextRun
    {
        juce::String text;
        // The outermost sampled values that showed the text; its true edges can lie up to a step,
        // 1/8192, beyond them.
        float first;
        float last;
    };

    juce::String textOf (const juce::AudioProcessorParameter& parameter, float value)
    {
        return parameter.getText (value, longestText).trim();
    }

    // A switch that flips at one half gives two runs, 0 to 4095/8192 and 4096/8192 to 1. A text
    // that comes back after another starts a run of its own. The result holds at least one run.
    std::vector<TextRun> scanTexts (const juce::AudioProcessorParameter& parameter)
    {
        std::vector<TextRun> runs;

        for (int step = 0; step <= scanSteps; ++step)
        {
            const auto value = (float) step / (float) scanSteps;
            auto text = textOf (parameter, value);

            if (! runs.empty() && runs.back().text == text)
                runs.back().last = value;
            else
                runs.push_back ({ std::move (text), value, value });
        }

        return runs;
    }

    juce::String listOf (const std::vector<TextRun>& runs)
    {
        juce::StringArray texts;

        for (const auto& run : runs)
            texts.add (run.text);

        return texts.joinIntoString (", ");
    }

    /** The smallest value that shows the run's text, between the run before it and the run. */
    float smallestValueShowing (const juce::AudioProcessorParameter& parameter, const TextRun& before, const TextRun& run)
    {
        // Throughout, below shows another text and atOrAbove the run's, so the value returned is
        // one that was seen to show it.
        auto below = before.last;
        auto atOrAbove = run.first;

        for (int i = 0; i < bisectionSteps; ++i)
        {
            const auto middle = 0.5f * (below + atOrAbove);

            if (textOf (parameter, middle) == run.text)
                atOrAbove = middle;
            else
                below = middle;
        }

        return atOrAbove;
    }

    struct TimeUnit
    {
        const char* names;
        double seconds;
    };

    double parseSeconds (const juce::String& time)
    {
        static const TimeUnit units[] { { "ms", 0.001 }, { "s sec secs second seconds", 1.0 },
                                        { "micros us", 0.000001 } };

        const auto trimmed = time.trim();
        // "150 micros" splits into 150 and micros, which makes 0.00015 seconds.
        const auto number = trimmed.initialSectionContainingOnly ("0123456789.+-eE");
        const auto unit = trimmed.substring (number.length()).trim().toLowerCase();

        if (unit.isEmpty())
            return parseNumber (number, "crossfade time") * 0.001;

        for (const auto& candidate : units)
            if (juce::StringArray::fromTokens (candidate.names, false).contains (unit))
                return parseNumber (number, "crossfade time") * candidate.seconds;

        throw usageError ("invalid crossfade time " + quoted (time) + ": give milliseconds, or a time in ms, s or micros");
    }
}

namespace ParameterValues
{

juce::AudioProcessorParameter& find (juce::AudioProcessor& processor, const juce::String& name)
{
    juce::StringArray names;

    for (auto* parameter : processor.getParameters())
    {
        if (parameter->getName (longestText).equalsIgnoreCase (name.trim()))
            return *parameter;

        names.add (parameter->getName (longestText));
    }

    throw usageError ("unknown parameter " + quoted (name) + " of '" + processor.getName() + "': it has "
                      + names.joinIntoString (", "));
}

float fromText (const juce::AudioProcessorParameter& parameter, const juce::String& text)
{
    // Digits, signs, points and exponents alone count as a normalised value even where the display
    // shows bare numbers: 0.5 means half the range, not the text 0.5.
    if (! text.trim().containsOnly ("0123456789.+-eE"))
        return fromDisplayText (parameter, text);

    const auto what = "value for " + parameter.getName (longestText);
    return (float) requireRange (parseNumber (text, what), 0.0, 1.0, "normalised " + what);
}

float fromDisplayText (const juce::AudioProcessorParameter& parameter, const juce::String& text)
{
    const auto runs = scanTexts (parameter);
    const auto name = parameter.getName (longestText);
    const auto wanted = text.trim();

    for (size_t i = 0; i < runs.size(); ++i)
    {
        if (! runs[i].text.equalsIgnoreCase (wanted))
            continue;

        if (runs.size() <= mostChoices)
        {
            // Choices are spread evenly over the range, each its own value at its step.
            const auto choice = runs.size() > 1 ? (float) i / (float) (runs.size() - 1) : 0.0f;
            // Of three choices the second gets 1 / 2 = 0.5. If the parameter shows something else
            // there, as when its second text covers 0.6 to 0.8, the middle of the run, 0.7, is
            // taken.
            return textOf (parameter, choice) == runs[i].text ? choice : 0.5f * (runs[i].first + runs[i].last);
        }

        return i == 0 ? runs[i].first : smallestValueShowing (parameter, runs[i - 1], runs[i]);
    }

    if (runs.size() <= mostChoices)
        throw usageError ("unknown " + name + " " + quoted (text) + ": choose one of " + listOf (runs));

    throw usageError (name + " never shows " + quoted (text) + "; it shows texts such as "
                      + runs.front().text + " and " + runs.back().text);
}

float crossfadeFromTime (const juce::AudioProcessorParameter& crossfade, const juce::String& time)
{
    const auto seconds = parseSeconds (time);

    // The range is what the plug-in shows at its ends, in the words a user types.
    const auto shortest = textOf (crossfade, 0.0f);
    const auto longest = textOf (crossfade, 1.0f);
    // Conversion to seconds can round a time at either end slightly past the limit; a nanosecond
    // of slack lets the ends in.
    constexpr double toleranceAtEnds = 1.0e-9;

    if (seconds < parseSeconds (shortest) - toleranceAtEnds || seconds > parseSeconds (longest) + toleranceAtEnds)
        throw usageError ("crossfade time " + quoted (time) + " is out of range: " + shortest + " to " + longest);

    // The plug-in reads a bare number as seconds.
    constexpr int secondsDecimalPlaces = 12;
    // A bare 10 from the user has become 0.01 by now and goes in as 0.010000000000; the original
    // text would be read as 10 seconds.
    return crossfade.getValueForText (juce::String (seconds, secondsDecimalPlaces));
}

}
