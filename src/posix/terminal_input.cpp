// SPDX-License-Identifier: MIT
#include "posix/terminal_input.hpp"

#include <algorithm>

#include "posix/fd_io.hpp"
#include "services/key_codes.hpp"
#include "services/key_decoder.hpp"

namespace helpview {

TerminalInput::TerminalInput(int fd, const EditingKeys& keys, TerminalScreen& screen, int wake_fd,
                             WakeHandler on_wake)
    : fd_(fd), keys_(keys), screen_(screen), wake_fd_(wake_fd), on_wake_(std::move(on_wake)) {}

int TerminalInput::idle_ms() const {
    return static_cast<int>(std::min(monotonic_ms() - last_byte_ms_, 1000000LL));
}

// Waits up to timeout_ms (-1: no end) for bytes; a wake is dealt with and
// the wait goes on.
TerminalInput::Got TerminalInput::wait_for_bytes(int timeout_ms) {
    const long long deadline = timeout_ms < 0 ? -1 : monotonic_ms() + timeout_ms;
    for (;;) {
        const int left = deadline < 0 ? -1 : static_cast<int>(std::max(0LL, deadline - monotonic_ms()));
        switch (wait_readable(fd_, wake_fd_, left)) {
        case Ready::TimedOut:
            return Got::Nothing;
        case Ready::Woken:
            on_wake_();
            continue;
        case Ready::Input:
            break;
        }
        char buffer[4096];
        const std::size_t n = read_some(fd_, buffer, sizeof buffer);
        if (n == 0) return Got::End;
        pending_.append(buffer, n);
        last_byte_ms_ = monotonic_ms();
        return Got::Bytes;
    }
}

void TerminalInput::take_keys_typed_before() {
    const std::size_t start = pending_.size();
    while (wait_for_bytes(0) == Got::Bytes) {
    }
    std::replace(pending_.begin() + static_cast<std::ptrdiff_t>(start), pending_.end(),
                 static_cast<char>(keys::line_feed), static_cast<char>(keys::enter));
}

KeyCode TerminalInput::key() {
    KeyDecoder decoder;  // outside any sequence again once it gives a key
    for (;;) {
        const DecodedKey d = decoder.decode(pending_, idle_ms());
        if (d.status == DecodeStatus::Discard) {
            pending_.erase(0, d.length);
            continue;
        }
        if (d.status == DecodeStatus::Key) {
            pending_.erase(0, d.length);
            return d.key;
        }
        const int timeout =
            d.status == DecodeStatus::NeedMore ? std::max(0, escape_timeout_ms - idle_ms()) : -1;
        if (wait_for_bytes(timeout) == Got::End) {
            // The terminal is gone: what is left is decided as it stands, else Esc.
            const DecodedKey last = decoder.decode(pending_, escape_timeout_ms);
            pending_.clear();
            return last.status == DecodeStatus::Key ? last.key : keys::esc;
        }
    }
}

// What has come is read, and the first Esc alone among it taken out; the
// keys before and after it stay for the waits that follow.
bool TerminalInput::esc_typed() {
    while (wait_for_bytes(0) == Got::Bytes) {
    }
    KeyDecoder decoder;
    std::size_t at = 0;
    while (at < pending_.size()) {
        const DecodedKey d = decoder.decode(std::string_view(pending_).substr(at), idle_ms());
        if (d.status != DecodeStatus::Key && d.status != DecodeStatus::Discard) return false;
        if (d.status == DecodeStatus::Key && d.key == keys::esc) {
            pending_.erase(at, d.length);
            return true;
        }
        at += d.length;
    }
    return false;
}

LineOrKey TerminalInput::line(std::span<const KeyCode> keys) {
    LineEditor editor(keys_, screen_.charset(), screen_.geometry().columns, screen_.cursor());
    return edit(editor, keys);
}

RowLine TerminalInput::row_line(int last_column, const Text& typed) {
    pending_.insert(0, typed);
    LineEditor editor(keys_, screen_.charset(), screen_.geometry().columns, screen_.cursor(),
                      RowLimit{std::max(last_column, 1)});
    const LineOrKey got = edit(editor, {});
    return {editor.cancelled() ? Text() : got.line, editor.cancelled()};
}

LineOrKey TerminalInput::edit(LineEditor& editor, std::span<const KeyCode> keys) {
    editor.stop_on_empty_line(keys);
    for (;;) {
        pending_.erase(0, editor.feed(pending_, idle_ms()));
        screen_.echo(editor.take_echo(), editor.cursor());
        if (editor.ended()) return {editor.line(), {}};
        if (const auto key = editor.unused_key()) {
            // One of the keys asked for ends the wait; those after it stay
            // for the next one.
            if (editor.line().empty() && std::ranges::find(keys, *key) != keys.end()) return {Text(), key};
            continue;  // any other is left out, and the rest taken at once
        }
        // The start of a sequence is left: wait for its rest or its timeout.
        const int timeout = pending_.empty() ? -1 : std::max(0, escape_timeout_ms - idle_ms());
        if (wait_for_bytes(timeout) == Got::End) {
            // The terminal is gone: the line as typed.
            while (!editor.ended()) {
                const std::size_t taken = editor.feed(pending_, escape_timeout_ms);
                if (taken == 0) break;
                pending_.erase(0, taken);
            }
            pending_.clear();
            editor.end();
            screen_.echo(editor.take_echo(), editor.cursor());
            return {editor.line(), {}};
        }
    }
}

}  // namespace helpview
