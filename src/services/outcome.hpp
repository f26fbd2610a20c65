// SPDX-License-Identifier: MIT
// The one error convention of the tree: a call that can fail returns an
// Outcome, which holds either its value or the reason it failed, in words a
// caller can show as they stand ("Permission denied", "not UTF-8 at byte 12").
// Reporting is the caller's: the callee never prints and never drops a reason.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace helpview {

// Why a call failed; `return Failure{"reason"};` from any Outcome function.
struct Failure {
    std::string reason;
};

template <typename T = void>
class [[nodiscard]] Outcome {
public:
    Outcome(T value) : state_(std::move(value)) {}
    Outcome(Failure failure) : state_(std::move(failure)) {}

    explicit operator bool() const { return state_.index() == 0; }
    T& operator*() { return std::get<0>(state_); }
    const T& operator*() const { return std::get<0>(state_); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }
    // Only for a failed outcome.
    const std::string& reason() const { return std::get<1>(state_).reason; }

private:
    std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default;
    Outcome(Failure failure) : failed_(true), reason_(std::move(failure.reason)) {}

    explicit operator bool() const { return !failed_; }
    const std::string& reason() const { return reason_; }

private:
    bool failed_ = false;
    std::string reason_;
};

}  // namespace helpview
