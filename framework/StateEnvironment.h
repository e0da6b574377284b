#pragma once

#include <juce_core/juce_core.h>

namespace juce
{

/** Where a saved settings document takes its informational values from.
    The default reads the real clock, host executable and logged-in user.
*/
class StateEnvironment
{
public:
    virtual ~StateEnvironment() = default;

    /** The current time in UTC as "%FT%TZ", e.g. 2025-01-15T18:04:09Z. */
    virtual String utcTimestamp() const;

    /** The full path of the running host's executable. */
    virtual String hostExecutablePath() const;

    /** The logged-in user's full name, or empty when the platform gives none. */
    virtual String userFullName() const;
};

} // namespace juce
