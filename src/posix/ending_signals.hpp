// SPDX-License-Identifier: MIT
// The signals a handler can catch whose default action ends the program,
// and the one way a handler lets such a signal end it after cleaning up.
#pragma once

#include <array>
#include <csignal>

namespace helpview {

inline constexpr std::array ending_signals{SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGPIPE, SIGUSR1,
                                           SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

// From a handler, once cleaned up: the default action back and the signal
// raised again, so the exit status is the signal's. Async-signal-safe.
void raise_with_default_action(int signal_number);

}  // namespace helpview
