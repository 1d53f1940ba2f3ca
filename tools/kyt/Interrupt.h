// Ctrl-C (SIGINT) and SIGTERM while kyt runs. The first one asks the command to stop at its next
// check, so that it closes the plug-in and removes what it was writing; kyt then exits with
// 128 + the signal's number. A second one ends kyt at once.
#pragma once

#include "protocol/host/KytError.h"

#include <csignal>

namespace kyt {

class InterruptGuard {
public:
    // Without SA_RESTART, so that a signal also ends a blocking wait (a FIFO's reader, the
    // editor's events) at once.
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
};

// The signal that arrived, or 0.
[[nodiscard]] int interruptSignal() noexcept;

class Interrupted : public KytError {
public:
    Interrupted() : KytError("interrupted") {}
};

// Throws Interrupted once a signal has arrived.
void stopIfInterrupted();

} // namespace kyt
