/*
 * Shortens an executable path to its trailing segments by splitting it at separators and joining
 * the later half again with '/'.
 */
#include "DawName.h"

namespace juce
{

namespace
{
    /** Splits at every '/', keeping empty segments except after a final separator. */
    StringArray splitPathSegments (const String& path)
    {
        StringArray segments;
        auto remaining = path.getCharPointer();

        for (;;)
        {
            const auto separator = CharacterFunctions::find (remaining, (juce_wchar) '/');

            if (separator.isEmpty())
                break;

            segments.add (String (remaining, separator));
            remaining = separator + 1;
        }

        // An empty path still yields one empty segment, while "a/b/" yields just two.
        if (! remaining.isEmpty() || segments.isEmpty())
            segments.add (String (remaining));

        return segments;
    }
}

String dawNameFromExecutablePath (const String& executablePath)
{
    const auto segments = splitPathSegments (executablePath.replaceCharacter ('\\', '/'));
    const auto count = segments.size();
    // Six segments start at index 3 and three at index 1; a single one gives 1, which the check
    // below turns into an empty name.
    const auto first = jmax (1, jmin (count / 2, count - 1));

    if (first >= count)
        return {};

    return segments.joinIntoString ("/", first, count - first);
}

} // namespace juce
