#include "desktop/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>

namespace desktop {

namespace {

volatile sig_atomic_t stopAsked = 0;
// Lock-free, so the handler may read it.
std::atomic<bool> ending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Time for the loops to notice a stop, on a machine however loaded: within a frame, or once a message
// box is taken down.
constexpr unsigned kGraceSeconds = 10;

void onStop(int) {
    stopAsked = 1;
    // Only async-signal-safe calls here: SIGALRM's default action ends the program if the loops do not.
    // A run already ending is given no deadline (see runEnding, which may run on another thread).
    alarm(kGraceSeconds);
    if (ending.load()) alarm(0);
}

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for a script line on standard input returns, so the run can end. The
    // handler is reset after the first signal, so the second one ends the program.
    action.sa_flags = SA_RESETHAND;
    // A closed terminal (SIGHUP) ends the run as a stop does, with its dump.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        // A signal ignored by whoever started the program (nohup, a background job) stays ignored.
        if (old.sa_handler != SIG_IGN) sigaction(sig, &action, nullptr);
    }
}

bool stopRequested() {
    return stopAsked != 0;
}

void runEnding() {
    ending.store(true);
    alarm(0);
}

}  // namespace desktop
