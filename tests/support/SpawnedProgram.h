#pragma once

#include <juce_core/juce_core.h>

#include <functional>

#if JUCE_LINUX || JUCE_MAC

 #include <sys/types.h>

/** A program started in the background, to be stopped by a signal as a shell stops one. */
class SpawnedProgram
{
public:
    /** Starts the program, the first of the arguments. */
    explicit SpawnedProgram (const juce::StringArray& command);

    /** Kills it if it still runs. */
    ~SpawnedProgram();

    bool isRunning() const noexcept    { return pid > 0; }

    void sendSignal (int signal) const;

    /** Waits for the program's end; false if it still runs at the deadline, when it is killed.
        The status is waitpid's.
    */
    bool waitForExit (int& status, juce::uint32 timeoutMs);

private:
    pid_t pid = -1;

    JUCE_DECLARE_NON_COPYABLE (SpawnedProgram)
};

/** Polls the condition until it holds; false if it still fails at the deadline. */
bool waitUntil (const std::function<bool()>& condition, juce::uint32 timeoutMs);

#endif
