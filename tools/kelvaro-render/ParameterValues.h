#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Turns what a user types into a hosted plug-in's parameter values. A host sees only
    normalised values and the plug-in's display texts, so a text is looked up among the
    texts that the plug-in shows across the parameter's range.
*/
namespace ParameterValues
{
    /** The parameter with this name (case ignored); throws a ToolError listing the names. */
    juce::AudioProcessorParameter& find (juce::AudioProcessor& processor, const juce::String& name);

    /** A normalised number from 0 to 1, or else a display text (see fromDisplayText). */
    float fromText (const juce::AudioProcessorParameter& parameter, const juce::String& text);

    /** The value that shows this text (case ignored). A parameter that shows a short list
        of choices gives the choice's own value; any other gives the smallest value that
        shows the text. Throws a ToolError, listing the choices where there are few.
    */
    float fromDisplayText (const juce::AudioProcessorParameter& parameter, const juce::String& text);

    /** The crossfade parameter's value for a time such as "10 ms", "0.2 s", "150 micros"
        or a bare number of milliseconds, as the parameter itself reads the time; throws a
        ToolError for a time outside the times it shows.
    */
    float crossfadeFromTime (const juce::AudioProcessorParameter& crossfade, const juce::String& time);
}
