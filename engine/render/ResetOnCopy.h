#pragma once

namespace engine {

// Run-time state that a copy of its component must not inherit (live
// particles, a press in progress, per-object material copies). Components are
// copied with their copy constructor; wrapping such state in this keeps the
// generated copy constructor correct for every designer field.
template <class T>
struct ResetOnCopy {
    T value{};

    ResetOnCopy() = default;
    ResetOnCopy(const ResetOnCopy&) {}
    ResetOnCopy& operator=(const ResetOnCopy&) { return *this; }

    T& operator*() { return value; }
    const T& operator*() const { return value; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
};

}  // namespace engine
