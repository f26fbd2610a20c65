// SPDX-License-Identifier: MIT
// The ending signals' handlers for a step, and the mask around a critical
// one: what was found before comes back whole, an ignored signal stays
// ignored, a signal blocked before stays blocked.
#include <gtest/gtest.h>

#include <csignal>

#include "posix/child_process.hpp"
#include "posix/ending_signals.hpp"

namespace helpview {
namespace {

extern "C" void found_handler(int) {}
extern "C" void step_handler(int) {}

using Handler = void (*)(int);

Handler handler_of(int sig) {
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    return now.sa_handler;
}

void set_handler(int sig, Handler handler) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
}

// SIGUSR1 ignored, SIGTERM caught, the rest at their defaults; all back to
// the defaults afterwards.
struct FoundHandlers {
    FoundHandlers() {
        for (const int sig : ending_signals) set_handler(sig, SIG_DFL);
        set_handler(SIGUSR1, SIG_IGN);
        set_handler(SIGTERM, found_handler);
    }
    ~FoundHandlers() {
        for (const int sig : ending_signals) set_handler(sig, SIG_DFL);
    }
    static void expect_back() {
        for (const int sig : ending_signals) {
            const Handler want = sig == SIGUSR1 ? SIG_IGN : sig == SIGTERM ? found_handler : SIG_DFL;
            EXPECT_EQ(handler_of(sig), want) << sig;
        }
    }
};

TEST(EndingSignals, HandlersComeBackAndAnIgnoredSignalStaysIgnored) {
    const FoundHandlers found;
    {
        const EndingSignalHandlers step(step_handler);
        for (const int sig : ending_signals) {
            struct sigaction now {};
            ::sigaction(sig, nullptr, &now);
            EXPECT_EQ(now.sa_handler, sig == SIGUSR1 ? SIG_IGN : step_handler) << sig;
            if (sig != SIGUSR1) {
                EXPECT_EQ(sigismember(&now.sa_mask, SIGWINCH), 1) << sig;
            }
        }
    }
    FoundHandlers::expect_back();
    // A child's run installs its own for that run only.
    const std::string program = find_program("true", "/usr/bin:/bin");
    ASSERT_FALSE(program.empty());
    const Outcome<ChildResult> run = run_child({{program}, {}});
    ASSERT_TRUE(run) << run.reason();
    EXPECT_EQ(run->status, 0);
    FoundHandlers::expect_back();
}

TEST(EndingSignals, TheMaskFoundComesBack) {
    sigset_t found;
    sigemptyset(&found);
    sigaddset(&found, SIGUSR1);
    sigaddset(&found, SIGWINCH);
    sigset_t saved;
    ::sigprocmask(SIG_SETMASK, &found, &saved);
    {
        const SignalsBlocked blocked(ending_signal_set());
        sigset_t now;
        ::sigprocmask(SIG_BLOCK, nullptr, &now);
        for (const int sig : ending_signals) EXPECT_EQ(sigismember(&now, sig), 1) << sig;
        EXPECT_EQ(sigismember(&now, SIGWINCH), 1);
        EXPECT_EQ(sigismember(&now, SIGCHLD), 0);
    }
    sigset_t after;
    ::sigprocmask(SIG_SETMASK, &saved, &after);
    for (int sig = 1; sig < NSIG; ++sig) EXPECT_EQ(sigismember(&after, sig), sigismember(&found, sig)) << sig;
}

}  // namespace
}  // namespace helpview
