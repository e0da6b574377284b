/*
 * Ends the program on a signal in two steps: the handler stores the signal's number in
 * pendingSignal, and a detached thread that polls it does the rest. Printing through streams is
 * not allowed inside a signal handler, so it happens in endProgram, on the watching thread.
 */
#include "Interruption.h"

#include "PartialFile.h"
#include "ProgressBar.h"
#include "RendererName.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace
{
    constexpr std::chrono::milliseconds watchInterval { 10 };
    constexpr int signalExitBase = 128;

    // 0 means no signal yet; real signal numbers start at 1.
    std::atomic<int> pendingSignal { 0 };

    void rememberSignal (int signal)
    {
        pendingSignal = signal;
    }

    [[noreturn]] void endProgram (int signal)
    {
        // Comes first, so that the partial outputs are dealt with even if writing the messages
        // blocks.
        const auto discarded = PartialFile::discardAll();

        // Below a progress bar's line, not on it.
        if (ProgressBar::isTerminal())
            std::cerr << "\n";

        if (discarded.isEmpty())
            std::cerr << toolName << ": interrupted\n";

        for (const auto& destination : discarded)
            std::cerr << toolName << ": interrupted; " << destination.getFullPathName() << " is left as it was\n";

        std::cerr << std::flush;
        // _Exit runs no destructors or exit handlers, which could wait for or collide with threads
        // that are still rendering.
        std::_Exit (signalExitBase + signal);
    }

    void watchForSignals()
    {
        while (pendingSignal == 0)
            std::this_thread::sleep_for (watchInterval);

        endProgram (pendingSignal);
    }
}

namespace Interruption
{

void catchSignals()
{
    static_assert (std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

   #if JUCE_WINDOWS
    std::signal (SIGINT, rememberSignal);
    std::signal (SIGTERM, rememberSignal);
   #else
    // Calls the signal interrupts carry on, so that none fails with an error before the
    // watching thread ends the program.
    struct sigaction action {};
    action.sa_handler = rememberSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset (&action.sa_mask);

    for (const auto signal : { SIGINT, SIGTERM, SIGHUP })
        sigaction (signal, &action, nullptr);
   #endif

    std::thread (watchForSignals).detach();
}

}
