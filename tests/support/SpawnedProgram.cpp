/*
 * Starts a child process and makes sure that it is reaped, by waiting for it or by killing it. A
 * positive pid stands for a child not yet reaped.
 */
#include "SpawnedProgram.h"

#if JUCE_LINUX || JUCE_MAC

 #include <csignal>
 #include <spawn.h>
 #include <sys/wait.h>

extern char** environ;

SpawnedProgram::SpawnedProgram (const juce::StringArray& command)
{
    std::vector<std::string> strings;

    for (const auto& argument : command)
        strings.push_back (argument.toStdString());

    // Pointers are taken only once all strings are in place, since a growing vector would move
    // them.
    std::vector<char*> argv;

    for (auto& s : strings)
        argv.push_back (s.data());

    argv.push_back (nullptr);

    if (posix_spawn (&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        pid = -1;
}

SpawnedProgram::~SpawnedProgram()
{
    int status = 0;

    // A timeout of 0 still checks once, so a child that has already ended is reaped without a
    // kill.
    if (isRunning())
        waitForExit (status, 0);
}

void SpawnedProgram::sendSignal (int signal) const
{
    if (isRunning())
        kill (pid, signal);
}

// Call it only while isRunning: a pid of -1 would make waitpid and kill address more than one
// process.
bool SpawnedProgram::waitForExit (int& status, juce::uint32 timeoutMs)
{
    const auto ended = waitUntil ([&] { return waitpid (pid, &status, WNOHANG) == pid; }, timeoutMs);

    if (! ended)
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }

    // The system may reuse a reaped pid, so it is forgotten here.
    pid = -1;
    return ended;
}

bool waitUntil (const std::function<bool()>& condition, juce::uint32 timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::Thread::sleep (2);
    }

    return true;
}

#endif
