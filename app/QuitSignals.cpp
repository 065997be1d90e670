/*
 * Turns three termination signals into a value that ordinary code can poll, through one atomic
 * shared by the handler and Received; until Install has run, nothing is noted.
 */
#include "app/QuitSignals.h"

#include <signal.h>

#include <atomic>

namespace QuitSignals {
namespace {

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free state");

void Note(int signal) {
    received.store(signal, std::memory_order_relaxed);
}

}  // namespace

void Install() {
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    // One-shot: the default comes back, so the same signal again ends the program.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    // The one-shot reset works per signal: after a SIGINT, a SIGTERM is still noted and replaces
    // the stored number.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// Reading does not clear the value, so later calls still report it.
std::optional<int> Received() {
    int signal = received.load(std::memory_order_relaxed);
    if (signal == 0) return std::nullopt;
    return signal;
}

const char* Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace QuitSignals
