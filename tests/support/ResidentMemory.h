#pragma once

#include <juce_core/juce_core.h>

#if JUCE_LINUX
 #include <unistd.h>
#endif

/** The process's resident memory in bytes; 0 where the system does not tell. */
inline juce::int64 residentBytes()
{
   #if JUCE_LINUX
    // The second field of statm counts resident pages.
    const auto fields = juce::StringArray::fromTokens (juce::File ("/proc/self/statm").loadFileAsString(), false);
    return fields.size() > 1 ? fields[1].getLargeIntValue() * (juce::int64) ::sysconf (_SC_PAGESIZE) : 0;
   #else
    return 0;
   #endif
}
