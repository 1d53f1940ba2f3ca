// Ctrl-C (SIGINT) and SIGTERM while kyt runs.
#include "tools/kyt/Interrupt.h"

namespace kyt {
namespace {

// The number of the first signal to arrive, or 0; sig_atomic_t keeps each read and write whole,
// even against the handler.
volatile std::sig_atomic_t arrived = 0;

// A second signal puts back the default action and raises the signal again, so kyt ends as that
// signal ends a process.
extern "C" void noteSignal(int signal) {
    if (arrived != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    arrived = signal;
}

} // namespace

InterruptGuard::InterruptGuard() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInterrupt_);
    sigaction(SIGTERM, &action, &previousTerminate_);
}

InterruptGuard::~InterruptGuard() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
}

int interruptSignal() noexcept {
    return arrived;
}

void stopIfInterrupted() {
    if (arrived != 0)
        throw Interrupted();
}

} // namespace kyt
