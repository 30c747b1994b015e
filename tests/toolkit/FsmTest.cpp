/*
 * Drives a finite state machine through its callbacks and a hand-moved game clock, then checks
 * which state is current and what ran in which order. The fixture gives three states callbacks
 * that append to one shared log, so a whole transition can be compared as a list of strings. Time
 * moves when a test calls Advance, and a due automatic transition is seen at the next Update. The
 * clock is global, so it is reset on both sides of each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "toolkit/fsm/FiniteStateMachine.h"

namespace {

using engine::Time;

// A state class with an extra callback, as the run's states carry one for
// the input listener.
struct TestState : toolkit::StateBase<TestState> {
    std::function<int()> getInputsListenerFunc;
};

class FsmTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        for (auto* s : {&a, &b, &c}) Record(*s);
    }
    void TearDown() override { Time::Reset(); }

    // The name is captured by value because the callbacks run long after this call has returned.
    void Record(TestState& state) {
        const std::string name = &state == &a ? "a" : &state == &b ? "b" : "c";
        state.startAction = [this, name] { log.push_back("enter " + name); };
        state.updateAction = [this, name] { log.push_back("update " + name); };
        state.leaveAction = [this, name] { log.push_back("leave " + name); };
    }
    static void Advance(double seconds) { Time::State().gameTime += seconds; }

    toolkit::FiniteStateMachine<TestState> fsm;
    TestState a, b, c;
    std::vector<std::string> log;
};

TEST_F(FsmTest, UpdateBeforeAnyStateDoesNothing) {
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(FsmTest, NullStateIsIgnored) {
    fsm.SetState(&a);
    log.clear();
    fsm.SetState(nullptr);
    EXPECT_EQ(fsm.CurrentState(), &a);
    EXPECT_TRUE(log.empty());
}

TEST_F(FsmTest, ZeroDurationAutoTransitionFiresOnFirstUpdateAfterItsCallback) {
    a.SetAutoTransition(&b, 0.0f);
    fsm.SetState(&a);
    EXPECT_EQ(fsm.CurrentState(), &a);
    fsm.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "update a", "leave a", "enter b"}));
    EXPECT_EQ(fsm.CurrentState(), &b);
}

TEST_F(FsmTest, AutoTransitionWaitsForGameTime) {
    // Starting at 10 s shows that the 1 s wait counts from entry: measured against the clock
    // itself, the transition would be due at once.
    Advance(10.0);
    a.SetAutoTransition(&b, 1.0f);
    fsm.SetState(&a);
    Advance(0.5);
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), &a);
    EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 0.5f);
    // The game clock stopped (time scale 0): the duration freezes.
    for (int i = 0; i < 10; ++i) fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), &a);
    Advance(0.5);
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), &b);
    EXPECT_EQ(fsm.GetCurrentStateDuration(), 0.0f);
}

TEST_F(FsmTest, SwitchFromUpdateCallbackSkipsOldAutoTransitionAndRestartsTimer) {
    a.SetAutoTransition(&c, 0.0f);
    b.SetAutoTransition(&c, 1.0f);
    // Replaces the recording callback, so no "update a" appears in the log. At 5 s both the
    // transition of a (0 s) and, on a timer that was not restarted, that of b (1 s) would be due,
    // and either would end in c.
    a.updateAction = [this] { fsm.SetState(&b); };
    fsm.SetState(&a);
    Advance(5.0);
    log.clear();
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), &b);
    EXPECT_EQ(log, (std::vector<std::string>{"leave a", "enter b"}));
    Advance(0.9);
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), &b);
    Advance(0.1);
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), &c);
}

TEST_F(FsmTest, EnteringTheCurrentStateAgainLeavesEntersAndRestartsTimer) {
    fsm.SetState(&a);
    Advance(2.0);
    log.clear();
    fsm.SetState(&a);
    EXPECT_EQ(log, (std::vector<std::string>{"leave a", "enter a"}));
    EXPECT_EQ(fsm.GetCurrentStateDuration(), 0.0f);
}

TEST_F(FsmTest, EnterCallbackChoosingAnotherStateWins) {
    // The nested SetState runs while the outer one is still entering a. Since a is already current
    // by then, it gets its leave callback before b is entered.
    a.startAction = [this] {
        log.push_back("enter a");
        fsm.SetState(&b);
    };
    fsm.SetState(&a);
    EXPECT_EQ(fsm.CurrentState(), &b);
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "leave a", "enter b"}));
}

TEST_F(FsmTest, StateWithoutCallbacksIsHarmless) {
    TestState bare;
    fsm.SetState(&bare);
    fsm.Update();
    fsm.SetState(&bare);
    // Also moves the machine off the local state before that state goes out of scope.
    fsm.SetState(&a);
    EXPECT_EQ(fsm.CurrentState(), &a);
    EXPECT_EQ(log, (std::vector<std::string>{"enter a"}));
}

TEST_F(FsmTest, WritingCurrentStateDirectlySkipsCallbacks) {
    fsm.SetState(&a);
    Advance(1.0);
    log.clear();
    fsm.SetCurrentState(&b);
    EXPECT_EQ(fsm.CurrentState(), &b);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 1.0f) << "the timer is not restarted";
}

TEST_F(FsmTest, DerivedStateCarriesItsOwnCallback) {
    a.getInputsListenerFunc = [] { return 7; };
    fsm.SetState(&a);
    // Must be an ASSERT: calling an empty std::function in the next check would throw.
    ASSERT_TRUE(fsm.CurrentState()->getInputsListenerFunc);
    EXPECT_EQ(fsm.CurrentState()->getInputsListenerFunc(), 7);
    fsm.SetState(&b);
    EXPECT_FALSE(fsm.CurrentState()->getInputsListenerFunc);
}

}  // namespace
