// SPDX-License-Identifier: MIT
// The terminal's modes and the signals that affect them, for the whole run:
// one key mode, set once (keys unechoed one by one, Enter as CR, Ctrl+S and
// Ctrl+Q as keys, no LF to CR LF on output, Ctrl+C, Ctrl+\ and Ctrl+Z still
// signals), and the modes found at the start given back on every way out:
// normal end, the ending signals (which then take their default effect),
// the crash signals (on a stack of their own) and Ctrl+Z (taken again on
// fg).
//
// The handlers only restore modes and record what happened (an ending
// signal other than Ctrl+C's also moves the cursor to a fresh row first, so
// that the shell's message does not overwrite the viewer's last row); the
// console learns of it through wake_fd() and acts in its own loop.
//
// Only one may be active at a time: the signal handlers share its state.
#pragma once

#include <csignal>

#include <unistd.h>

#include "services/line_editor.hpp"

namespace helpview {

struct TerminalEvents {
    bool continued = false;  // stopped and continued: the screen may be lost
    bool resized = false;
};

// Bytes written to the terminal that it has not taken yet; -1 when unknown.
int queued_output(int fd);

// The two calls whose failure costs a feature: without the wake pipe the
// screen is not drawn again after a resize or fg, without the signal stack
// a stack overflow leaves the terminal's modes as the viewer set them. The
// viewer goes on either way, after a word on standard error. Tests put in
// calls that fail, and a terminal that never takes its output.
struct ModeCalls {
    int (*make_pipe)(int fds[2], int flags);
    int (*set_signal_stack)(const stack_t* stack, stack_t* old);
    int (*output_queued)(int fd) = queued_output;
};
inline constexpr ModeCalls system_mode_calls{::pipe2, ::sigaltstack};

// Takes the modes of `input_fd` (when it is a terminal) and of `output_fd`
// (when it is a terminal and another device than the input) and installs
// the handlers. Typed-ahead keys are never thrown away. What cannot be set
// up is said on standard error first, before anything is drawn.
void take_terminal(int input_fd, int output_fd, const ModeCalls& calls = system_mode_calls);

// The modes and the handlers as they were found: once what was written has
// gone out, or at once on a terminal that takes nothing for a second.
void give_terminal_back();

// The input terminal's editing keys as the user had them.
EditingKeys terminal_editing_keys();

// While a long walk runs, Ctrl+C stops the walk instead of ending the
// program; take_scan_interrupt() tells whether it came, once.
void set_interrupt_stops_scan(bool on);
bool take_scan_interrupt();

// Readable when a signal has something for the console: then take_events().
int terminal_wake_fd();
TerminalEvents take_terminal_events();

}  // namespace helpview
