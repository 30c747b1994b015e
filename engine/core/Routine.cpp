/*
 * Connects coroutines to the scheduler. A co_await that suspends leaves a RoutineWait in the
 * promise, where the scheduler reads it to decide when to resume. Awaiting another routine
 * transfers control straight into it and moves the shared record's current handle down to the
 * child; the child's end moves that handle back up to the parent.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A stopped record breaks the chain: the noop handle returns control to the scheduler and the
    // parent stays suspended. A child that threw ends here too, since unhandled_exception has
    // stopped the record by then.
    if (p.continuation && p.record && !p.record->stopped) {
        p.record->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Exception("Routine failed with an unknown error");
    }
    if (record) record->stopped = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    promise_type& child = handle_.promise();
    child.record = parent.promise().record;
    child.continuation = parent;
    parent.promise().wait = RoutineWait{RoutineWait::Kind::Child};
    if (child.record) child.record->current = handle_;
    return handle_;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    wait.frame = Time::FrameCount();
    const TimeState& t = Time::State();
    // until arrives as a duration and leaves as a clock value: 0.5 awaited at game time 12.0
    // becomes 12.5.
    if (wait.kind == RoutineWait::Kind::GameSeconds) wait.until += t.gameTime;
    if (wait.kind == RoutineWait::Kind::RealSeconds) wait.until += t.realTime;
    h.promise().wait = std::move(wait);
}

detail::WaitAwaiter WaitSeconds(float seconds) {
    return {RoutineWait{RoutineWait::Kind::GameSeconds, seconds}};
}
detail::WaitAwaiter WaitRealSeconds(float seconds) {
    return {RoutineWait{RoutineWait::Kind::RealSeconds, seconds}};
}
detail::WaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame}}; }
detail::WaitAwaiter EndOfFrame() { return {RoutineWait{RoutineWait::Kind::EndOfFrame}}; }
detail::WaitAwaiter NextFixedStep() { return {RoutineWait{RoutineWait::Kind::FixedStep}}; }
detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineWait w{RoutineWait::Kind::Until};
    w.condition = std::move(condition);
    return {std::move(w)};
}

}  // namespace engine
