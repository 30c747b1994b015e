/*
 * Drives suspended routines and delayed calls from three points of the frame. Each phase walks the
 * records, asks whether the innermost coroutine's wait is over, and resumes those that are due.
 * Stopping only sets a flag; the coroutine frames are destroyed later by a sweep, which does
 * nothing while any routine is being resumed, so a routine can stop itself or its siblings.
 * Delayed calls are handled in the frame phase, after the routines.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : records_)
        if (r->top) r->top.destroy();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return 0;
    auto record = std::make_unique<RoutineRecord>();
    record->id = ++nextId_;
    record->owner = &owner;
    ++owner.routineCount_;
    record->top = routine.Release();
    record->current = record->top;
    record->top.promise().record = record.get();
    RoutineRecord* raw = record.get();
    records_.push_back(std::move(record));
    Resume(*raw);  // runs at once up to the first wait
    // The first run may have started other routines and advanced nextId_, so the id is read from
    // the record. The record is still there even if the routine stopped itself, because sweeping
    // is held off during the resume.
    return raw->id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& r : records_)
        if (r->id == id) r->stopped = true;
    Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& r : records_)
        if (r->owner == &owner) {
            r->stopped = true;
            // Detached at once: the sweep may be put off while a routine runs, and the owner may
            // be freed before it happens.
            Release(*r);
        }
    Sweep();
}

DelayedCallId RoutineScheduler::AddDelayedCall(Component& owner, std::function<void()> call, float delay,
                                               bool realTime) {
    auto c = std::make_unique<DelayedCall>();
    c->id = ++nextId_;
    c->owner = &owner;
    const TimeState& t = Time::State();
    c->due = (realTime ? t.realTime : t.gameTime) + delay;
    c->realTime = realTime;
    c->frame = t.frameCount;
    c->call = std::move(call);
    calls_.push_back(std::move(c));
    return nextId_;
}

void RoutineScheduler::CancelDelayedCall(DelayedCallId id) {
    for (auto& c : calls_)
        if (c->id == id) c->cancelled = true;
}

void RoutineScheduler::CancelAllDelayedCalls(const Component& owner) {
    for (auto& c : calls_)
        if (c->owner == &owner) {
            c->cancelled = true;
            c->owner = nullptr;
        }
}

bool RoutineScheduler::IsDue(const RoutineRecord& record, Phase phase) const {
    if (record.stopped || record.running || !record.current) return false;
    const RoutineWait& w = record.current.promise().wait;
    const TimeState& t = Time::State();
    using K = RoutineWait::Kind;
    switch (phase) {
        // There is no frame check here, so an EndOfFrame wait begun during the update ends in the
        // same frame.
        case Phase::EndOfFrame: return w.kind == K::EndOfFrame;
        case Phase::FixedStep: return w.kind == K::FixedStep;
        case Phase::Frame: break;
    }
    if (w.frame >= t.frameCount) return false;  // never in the frame it suspended
    switch (w.kind) {
        case K::NextFrame: return true;
        // The tolerance absorbs rounding in the summed clock: 12.4999995 already satisfies a wait
        // until 12.5.
        case K::GameSeconds: return t.gameTime + kTimeEpsilon >= w.until;
        case K::RealSeconds: return t.realTime + kTimeEpsilon >= w.until;
        case K::Until: return !w.condition || w.condition();
        default: return false;
    }
}

void RoutineScheduler::Resume(RoutineRecord& record) {
    record.running = true;
    ++depth_;
    record.current.resume();
    --depth_;
    record.running = false;
    // Only the outermost coroutine's end finishes the record; a finished child passes control to
    // its parent within the same resume.
    if (record.top.done()) record.stopped = true;
}

void RoutineScheduler::RunPhase(Phase phase) {
    // Routines started during this pass wait for the next one.
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count && i < records_.size(); ++i) {
        RoutineRecord& r = *records_[i];
        if (IsDue(r, phase)) Resume(r);
    }
    if (phase == Phase::Frame) {
        const TimeState& t = Time::State();
        const std::size_t callCount = calls_.size();
        for (std::size_t i = 0; i < callCount && i < calls_.size(); ++i) {
            DelayedCall& c = *calls_[i];
            if (c.cancelled || !c.owner || c.frame >= t.frameCount) continue;
            if (c.owner->IsDestroying()) {
                c.cancelled = true;
                continue;
            }
            double now = c.realTime ? t.realTime : t.gameTime;
            if (now + kTimeEpsilon < c.due) continue;
            // Marked as used before it runs, so the call happens once and the erase below drops
            // it.
            c.cancelled = true;
            auto call = std::move(c.call);
            if (call) call();
        }
        std::erase_if(calls_, [](const auto& c) { return c->cancelled; });
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    // A routine that starts another brings depth_ to 2; stopped records stay allocated until a
    // sweep runs at depth 0.
    if (depth_ > 0) return;
    std::erase_if(records_, [this](const std::unique_ptr<RoutineRecord>& r) {
        if (!r->stopped || r->running) return false;
        Release(*r);
        // Destroying the top frame also destroys the awaited child routines it holds as
        // temporaries or locals.
        if (r->top) r->top.destroy();
        return true;
    });
}

void RoutineScheduler::Release(RoutineRecord& record) {
    if (record.owner) {
        --record.owner->routineCount_;
        record.owner = nullptr;
    }
}

void RoutineScheduler::RunFramePhase() { RunPhase(Phase::Frame); }
void RoutineScheduler::RunEndOfFrame() { RunPhase(Phase::EndOfFrame); }
void RoutineScheduler::RunFixedStep() { RunPhase(Phase::FixedStep); }

std::size_t RoutineScheduler::RunningCount() const {
    return std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->stopped; });
}

}  // namespace engine
