#include "StateEnvironment.h"

#include "LenientUtf8.h"

#include <ctime>

#if ! (JUCE_MAC || JUCE_WINDOWS)
 #include <cerrno>
 #include <cstring>
 #include <pwd.h>
 #include <unistd.h>
#endif

namespace juce
{

namespace
{
    // The long form of "%FT%TZ", which older Windows runtimes do not understand.
    constexpr const char* utcTimestampFormat = "%Y-%m-%dT%H:%M:%SZ";
    constexpr size_t timestampBufferSize = 30;

    bool breakDownAsUtc (std::time_t time, std::tm& result) noexcept
    {
       #if JUCE_WINDOWS
        return gmtime_s (&result, &time) == 0;
       #else
        return gmtime_r (&time, &result) != nullptr;
       #endif
    }

   #if ! (JUCE_MAC || JUCE_WINDOWS)
    /** The user's full name as the password database keeps it: the first comma-separated
        field of the GECOS entry, the convention that finger and chfn follow.
    */
    String fullNameFromPasswordDatabase()
    {
        constexpr size_t largestBuffer = 1 << 20;
        const auto suggestedSize = sysconf (_SC_GETPW_R_SIZE_MAX);
        auto bufferSize = suggestedSize > 0 ? (size_t) suggestedSize : (size_t) 1024;

        for (;;)
        {
            HeapBlock<char> buffer (bufferSize);
            passwd entry {};
            passwd* found = nullptr;
            const auto error = getpwuid_r (getuid(), &entry, buffer.get(), bufferSize, &found);

            if (error == ERANGE && bufferSize < largestBuffer)
            {
                bufferSize *= 2;
                continue;
            }

            if (error != 0 || found == nullptr || entry.pw_gecos == nullptr)
                return {};

            return decodeUtf8Leniently (entry.pw_gecos, std::strlen (entry.pw_gecos))
                       .upToFirstOccurrenceOf (",", false, false);
        }
    }
   #endif
}

String StateEnvironment::utcTimestamp() const
{
    std::tm utc {};

    if (! breakDownAsUtc (std::time (nullptr), utc))
        return {};

    char text[timestampBufferSize] = {};
    const auto length = std::strftime (text, sizeof (text), utcTimestampFormat, &utc);
    return String (text, length);
}

String StateEnvironment::hostExecutablePath() const
{
    return File::getSpecialLocation (File::hostApplicationPath).getFullPathName();
}

String StateEnvironment::userFullName() const
{
   #if JUCE_MAC
    return SystemStats::getFullUserName();
   #elif JUCE_WINDOWS
    // JUCE only offers the logon name here, which is not a display name.
    return {};
   #else
    return fullNameFromPasswordDatabase();
   #endif
}

} // namespace juce
