#include "Interruption.h"

#include <atomic>
#include <csignal>

namespace
{
    std::atomic<int> pendingSignal { 0 };

    void rememberSignal (int signal)
    {
        pendingSignal = signal;

        // A second one ends the program at once, should it hang somewhere.
        std::signal (signal, SIG_DFL);
    }
}

namespace Interruption
{

void catchSignals()
{
    static_assert (std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

    std::signal (SIGINT, rememberSignal);
    std::signal (SIGTERM, rememberSignal);
}

int getPendingSignal() noexcept
{
    return pendingSignal;
}

}
