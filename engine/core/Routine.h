#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct RoutineRecord;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, FixedStep, Until, Child };
    Kind kind = Kind::NextFrame;
    double until = 0.0;                 // GameSeconds / RealSeconds: clock value to reach
    long long frame = 0;                // frame in which the routine suspended
    std::function<bool()> condition = {};  // Until
};

// A routine: a coroutine that runs across frames. It does nothing until it is
// started (Component::StartRoutine), which runs it at once up to its first
// wait. Inside, co_await one of the waits below, or another Routine to run it
// to its end first.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineRecord* record = nullptr;
        std::coroutine_handle<promise_type> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the caller until it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits, resumed after the update of a later frame unless said otherwise.
detail::WaitAwaiter WaitSeconds(float seconds);      // game time: frozen at time scale 0
detail::WaitAwaiter WaitRealSeconds(float seconds);  // real time: runs at time scale 0
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter EndOfFrame();                    // after this frame's late update (and render)
detail::WaitAwaiter NextFixedStep();                 // after the next fixed step's contacts
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);  // checked once a frame

}  // namespace engine
