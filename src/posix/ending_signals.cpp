// SPDX-License-Identifier: MIT
#include "posix/ending_signals.hpp"

namespace helpview {

// Holds handlers or a blocked mask for a scope, and lets a handler end the program by its own
// signal. Raised while that signal is blocked, as inside its handler, it waits and takes the
// default action once unblocked.
void raise_with_default_action(int signal_number) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    raise(signal_number);
}

sigset_t ending_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : ending_signals) sigaddset(&set, sig);
    return set;
}

EndingSignalHandlers::EndingSignalHandlers(void (*handler)(int)) {
    struct sigaction ours {};
    ours.sa_handler = handler;
    sigfillset(&ours.sa_mask);
    // The old action is read first; a signal left alone keeps installed_ false, and the destructor
    // passes over it.
    for (std::size_t i = 0; i < ending_signals.size(); ++i)
        if (::sigaction(ending_signals[i], nullptr, &previous_[i]) == 0 && previous_[i].sa_handler != SIG_IGN)
            installed_[i] = ::sigaction(ending_signals[i], &ours, nullptr) == 0;
}

EndingSignalHandlers::~EndingSignalHandlers() {
    for (std::size_t i = 0; i < ending_signals.size(); ++i)
        if (installed_[i]) ::sigaction(ending_signals[i], &previous_[i], nullptr);
}

SignalsBlocked::SignalsBlocked(const sigset_t& signals) { ::sigprocmask(SIG_BLOCK, &signals, &before_); }

// The whole earlier mask returns, so nested scopes must end in reverse order.
SignalsBlocked::~SignalsBlocked() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace helpview
