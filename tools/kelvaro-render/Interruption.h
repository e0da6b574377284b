#pragma once

/** Ctrl-C, termination requests and a closed terminal (SIGINT, SIGTERM, SIGHUP) end the
    program within a moment, whatever it is doing: reading, writing or waiting for the
    plug-in. A watching thread, not the render, acts on them, so that a render stuck
    anywhere cannot keep the program alive; it discards every partial output first and
    exits with the status a shell expects of a program that a signal ended (128 + the
    signal: 130 for Ctrl-C, 143 for SIGTERM, 129 for SIGHUP).
*/
namespace Interruption
{
    /** Catches the signals from here on. Call once. */
    void catchSignals();
}
