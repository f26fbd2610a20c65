// SPDX-License-Identifier: MIT
// The signals a handler can catch whose default action ends the program,
// the one way a handler lets such a signal end it after cleaning up, and
// their handlers or a blocked mask held for a scope.
#pragma once

#include <array>
#include <csignal>

namespace helpview {

inline constexpr std::array ending_signals{SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGPIPE, SIGUSR1,
                                           SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

// From a handler, once cleaned up: the default action back and the signal
// raised again, so the exit status is the signal's. Async-signal-safe.
void raise_with_default_action(int signal_number);

// The ending signals as a set.
sigset_t ending_signal_set();

// While it lives, `handler` catches every ending signal this program does
// not ignore (one ignored, as under nohup, stays ignored), with every
// signal blocked while it runs; then the handlers found come back.
class EndingSignalHandlers {
public:
    explicit EndingSignalHandlers(void (*handler)(int));
    ~EndingSignalHandlers();
    EndingSignalHandlers(const EndingSignalHandlers&) = delete;
    EndingSignalHandlers& operator=(const EndingSignalHandlers&) = delete;

private:
    struct sigaction previous_[ending_signals.size()] {};
    bool installed_[ending_signals.size()] {};
};

// While it lives, `signals` are blocked too; then the mask found comes back.
class SignalsBlocked {
public:
    explicit SignalsBlocked(const sigset_t& signals);
    ~SignalsBlocked();
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t before_ {};
};

}  // namespace helpview
