/*
 * Checks coroutine routines, delayed calls, fixed steps and events by advancing a Scene a known
 * number of frames. Runner offers one routine for each kind of wait and notes a word in its own
 * list on resuming, so the tests can read off when each wait ended. Time scale is changed between
 * frames to separate game time from real time. The event tests need a Tick after Destroy before
 * the owner counts as gone.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/platform/Log.h"

using namespace engine;
using namespace coretest;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> seen;
    Routine Game(float s) {
        co_await WaitSeconds(s);
        seen.push_back("game");
    }
    Routine Real(float s) {
        co_await WaitRealSeconds(s);
        seen.push_back("real");
    }
    Routine Step() {
        co_await NextFixedStep();
        seen.push_back("fixed");
    }
    // The routine holds only the pointer and reads through it at each check, so the flag must
    // outlive the routine.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        seen.push_back("until");
    }
    Routine Inner() {
        seen.push_back("inner.begin");
        co_await NextFrame();
        seen.push_back("inner.end");
    }
    // The inner routine is awaited as a part of this one: it begins at once, and when it ends this
    // one goes on in the same frame.
    Routine Outer() {
        co_await Inner();
        seen.push_back("outer.end");
    }
    // The pointer is read again after each wait, so the text must outlive the routine; the tests
    // pass string literals.
    Routine Forever(const char* what) {
        for (;;) {
            co_await NextFrame();
            seen.push_back(what);
        }
    }
    // The wait comes first so that the exception leaves a resumed routine inside Tick, not the
    // StartRoutine call.
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }
};

class CoreRoutineTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }
    Scene scene;
    // Built from scene, so it must stay declared after it: members are initialised in declaration
    // order.
    Runner* runner = scene.CreateObject("R")->AddComponent<Runner>();
};

TEST_F(CoreRoutineTest, GameTimeWaitsFreezeAtTimeScaleZeroRealTimeWaitsRun) {
    runner->StartRoutine(runner->Game(0.5f));
    runner->StartRoutine(runner->Real(0.5f));
    runner->StartRoutine(runner->Step());
    // For 60 frames only real time moves, which is enough for the real wait of 0.5 s, or 30
    // frames.
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"real"}));  // no fixed step, no game time
    Time::SetTimeScale(1.0f);
    Frames(1);
    EXPECT_EQ(runner->seen.back(), "fixed");
    // With the frame before, this makes 29 frames of game time, about 0.483 s and still short of
    // 0.5 s. The 30th frame below ends the wait.
    Frames(28);
    EXPECT_EQ(runner->seen.size(), 2u);
    Frames(1);
    EXPECT_EQ(runner->seen.back(), "game");
}

TEST_F(CoreRoutineTest, RoutineRunsAtOnceUpToItsFirstWait) {
    runner->StartRoutine(runner->Outer());
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"inner.begin"}));
    Frames(1);
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"inner.begin", "inner.end", "outer.end"}));
    // Neither the finished outer routine nor the inner one it awaited may stay behind in the
    // scheduler.
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(CoreRoutineTest, ConditionIsCheckedEveryFrame) {
    bool flag = false;
    runner->StartRoutine(runner->Until(&flag));
    Frames(3);
    EXPECT_TRUE(runner->seen.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(runner->seen, (std::vector<std::string>{"until"}));
}

TEST_F(CoreRoutineTest, SeveralRoutinesStopTogetherOrOneByOne) {
    RoutineId a = runner->StartRoutine(runner->Forever("a"));
    runner->StartRoutine(runner->Forever("b"));
    Frames(1);
    EXPECT_EQ(runner->seen.size(), 2u);
    // Only b adds a word in the next frame, taking the count from 2 to 3.
    runner->StopRoutine(a);
    Frames(1);
    EXPECT_EQ(runner->seen.back(), "b");
    EXPECT_EQ(runner->seen.size(), 3u);
    runner->StopAllRoutines();
    Frames(2);
    EXPECT_EQ(runner->seen.size(), 3u);
}

TEST_F(CoreRoutineTest, RoutinesDieWithDeactivationAndDestruction) {
    runner->StartRoutine(runner->Forever("x"));
    runner->Owner().SetActive(false);
    Frames(2);
    EXPECT_TRUE(runner->seen.empty());
    runner->Owner().SetActive(true);
    Frames(2);
    EXPECT_TRUE(runner->seen.empty());  // not restarted by reactivation

    {
        // The scope ends the capture here, so it covers only the refused start.
        LogCapture log;
        SceneObject* off = scene.CreateObject("Off");
        off->SetActive(false);
        auto* r = off->AddComponent<Runner>();
        // An inactive owner cannot run routines: the call returns id 0 and logs a warning.
        EXPECT_EQ(r->StartRoutine(r->Forever("y")), 0u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
    }

    runner->StartRoutine(runner->Forever("z"));
    scene.Destroy(&runner->Owner());
    Frames(2);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(CoreRoutineTest, FailingRoutineIsLoggedAndEnds) {
    LogCapture log;
    runner->StartRoutine(runner->Throws());
    // The first frame resumes the routine into its throw; the second shows that the scheduler
    // carries on without it.
    Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "routine broke"));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(CoreRoutineTest, DelayedCallsFollowTheirClockAndSkipDestroyedOwners) {
    int game = 0, real = 0, dead = 0;
    runner->Invoke([&] { ++game; }, 0.1f);
    runner->Invoke([&] { ++real; }, 0.1f, true);
    auto* doomed = scene.CreateObject("D")->AddComponent<Runner>();
    // A delay of zero still waits for a frame. If it ran at once, dead would already be 1 before
    // the owner is destroyed.
    doomed->Invoke([&] { ++dead; }, 0.0f);
    scene.Destroy(&doomed->Owner());
    Time::SetTimeScale(0.0f);
    // Ten frames are about 0.167 s of real time, past the 0.1 s delay, while the game clock stands
    // still.
    Frames(10);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    Time::SetTimeScale(1.0f);
    Frames(10);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(dead, 0);
}

TEST_F(CoreRoutineTest, FixedStepsFollowScaledTime) {
    struct Stepper : Component {
        int steps = 0;
        float seenDelta = 0;
        void OnFixedStep() override {
            ++steps;
            seenDelta = Time::DeltaTime();
        }
    };
    auto* s = scene.CreateObject("S")->AddComponent<Stepper>();
    Frames(60);
    EXPECT_EQ(s->steps, 60);  // one step a frame at the target rate
    EXPECT_FLOAT_EQ(s->seenDelta, 1.0f / 60.0f);
    Time::SetTimeScale(0.5f);
    // At half speed 60 frames hold 0.5 s of game time, so 30 more steps join the first 60.
    Frames(60);
    EXPECT_EQ(s->steps, 90);
}

TEST_F(CoreRoutineTest, EventsSkipDeadListenersAndWorkOnASnapshot) {
    Callback<int> callback;
    auto* owner = scene.CreateObject("O")->AddComponent<Runner>();
    int calls = 0, added = 0;
    callback.Add(owner, [&](int) { ++calls; });
    callback.Add([&](int) {
        callback.Add([&](int) { ++added; });  // joins from the next raise
    });
    callback.Add([](int) { throw std::runtime_error("listener broke"); });
    int after = 0;
    callback.Add([&](int v) { after += v; });
    LogCapture log;
    callback.Invoke(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(after, 2);  // a throwing listener does not stop the others
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "listener broke"));

    scene.Destroy(&owner->Owner());
    Frames(1);
    // The listener added during the first raise now runs once. Another is added during this raise
    // and waits in turn, so added is 1 and not 2.
    callback.Invoke(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(added, 1);
}

TEST_F(CoreRoutineTest, AnEventDescribesItsLabelledListenersWhileTheirOwnersLive) {
    Event event;
    auto* owner = scene.CreateObject("O")->AddComponent<Runner>();
    event.AddListener(owner, [] {}, "Runner.Go");
    event.AddListener([] {});  // unlabelled listeners are not described
    const ListenerId gone = event.AddListener(nullptr, [] {}, "Removed.Call");
    event.RemoveListener(gone);
    EXPECT_EQ(event.Describe(), std::vector<std::string>{"Runner.Go"});

    // The labelled listener was added from code, so the copy does not take it over.
    Event copy = event;  // copies keep designer wiring only
    EXPECT_TRUE(copy.Describe().empty());

    scene.Destroy(&owner->Owner());
    Frames(1);
    EXPECT_TRUE(event.Describe().empty());
}

}  // namespace
