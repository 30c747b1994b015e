#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

struct RoutineRecord {
    RoutineId id = 0;
    Component* owner = nullptr;     // cleared when the owner stops its routines
    Routine::Handle top;
    Routine::Handle current;        // innermost running routine
    bool stopped = false;
    bool running = false;
};

struct DelayedCall {
    DelayedCallId id = 0;
    Component* owner = nullptr;
    double due = 0.0;
    bool realTime = false;
    long long frame = 0;
    std::function<void()> call;
    bool cancelled = false;
};

// Keeps every running routine and delayed call of a scene and resumes them at
// the frame cycle's points.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();

    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    DelayedCallId AddDelayedCall(Component& owner, std::function<void()> call, float delay, bool realTime);
    void CancelDelayedCall(DelayedCallId id);
    void CancelAllDelayedCalls(const Component& owner);

    void RunFramePhase();      // after update: time waits, next frame, conditions, delayed calls
    void RunEndOfFrame();
    void RunFixedStep();

    std::size_t RunningCount() const;

private:
    enum class Phase { Frame, EndOfFrame, FixedStep };
    bool IsDue(const RoutineRecord& record, Phase phase) const;
    void Resume(RoutineRecord& record);
    void RunPhase(Phase phase);
    void Sweep();
    void Release(RoutineRecord& record);

    std::vector<std::unique_ptr<RoutineRecord>> records_;
    std::vector<std::unique_ptr<DelayedCall>> calls_;
    RoutineId nextId_ = 0;
    int depth_ = 0;  // >0 while resuming: sweeping waits
};

}  // namespace engine
