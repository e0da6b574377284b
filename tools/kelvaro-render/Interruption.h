#pragma once

/** Ctrl-C and termination requests, caught so that a render can stop between two blocks
    and clean up after itself instead of dying half-way through writing.
*/
namespace Interruption
{
    /** Catches the signals from here on. */
    void catchSignals();

    /** The signal that asked the program to stop, or 0. */
    int getPendingSignal() noexcept;
}
