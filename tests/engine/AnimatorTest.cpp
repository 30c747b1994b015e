/*
 * Drives an animator state machine through a small JSON graph and checks which state it is in,
 * which triggers remain pending and in what order callbacks run. The fixture parses the graph into
 * a controller, hands it to the machine and appends enter, exit and event calls to a shared log.
 * Tests set parameters, call Update to let transitions run, then read the state or the log. The
 * later tests feed JSON straight to the controller reader, checking transition order and the exact
 * error text for bad data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateMachine.h"

namespace {

using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::AnimatorStateMachine;

// A menu's show/hide graph plus a few character-style states.
constexpr const char* kGraph = R"({
  "parameters": [
    {"name": "Show", "type": "trigger"},
    {"name": "Hide", "type": "trigger"},
    {"name": "SlotMachineWin", "type": "bool"},
    {"name": "SlotMachineWin", "type": "trigger"},
    {"name": "Speed", "type": "float", "default": 0.25},
    {"name": "Chain", "type": "bool"}
  ],
  "states": [
    {"name": "Hidden", "transitions": [{"to": "Running", "conditions": [{"param": "Speed", "op": "greater", "threshold": 0.5}]}]},
    {"name": "Shown"},
    {"name": "Hide", "duration": 0.3, "onEnd": "DisableNow", "transitions": [{"to": "Hidden", "exitTime": true}]},
    {"name": "Running", "transitions": [{"to": "Hidden", "conditions": [{"param": "Speed", "op": "less", "threshold": 0.1}]}]},
    {"name": "Win"},
    {"name": "Loop", "duration": 1.0, "loop": true, "onEnd": "Step"},
    {"name": "A", "transitions": [{"to": "B"}]},
    {"name": "B", "transitions": [{"to": "Hidden"}]}
  ],
  "transitions": [
    {"from": "Any", "to": "Shown", "conditions": [{"param": "Show", "op": "trigger"}]},
    {"from": "Any", "to": "Win", "allowSelf": true, "conditions": [{"param": "SlotMachineWin", "op": "trigger"}]},
    {"from": "Any", "to": "A", "conditions": [{"param": "Chain", "op": "true"}]},
    {"from": "Shown", "to": "Hide", "conditions": [{"param": "Hide", "op": "trigger"}]}
  ]
})";

// Each test gets a fresh machine on the same graph, starting in Hidden. The graph names no default
// state, so its first one is used.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto controller = std::make_shared<AnimatorController>();
        std::string error;
        ASSERT_TRUE(AnimatorController::FromJson(nlohmann::json::parse(kGraph), *controller, error)) << error;
        // The callbacks are set after this assignment, which replaces the whole machine and would
        // wipe any set earlier.
        machine = AnimatorStateMachine(controller);
        machine.onStateEnter = [this](const std::string& s) { log.push_back("enter " + s); };
        machine.onStateExit = [this](const std::string& s) { log.push_back("exit " + s); };
        machine.onEvent = [this](const std::string& e) { log.push_back("event " + e); };
    }

    // Puts the machine straight into a state, then empties the log so that a test sees only what
    // follows. A failed ASSERT here ends this helper, not the calling test.
    void Jump(const char* state) {
        ASSERT_TRUE(machine.Play(state));
        log.clear();
    }

    AnimatorStateMachine machine;
    std::vector<std::string> log;
};

TEST_F(AnimatorTest, StartsInTheFirstStateWithDefaults) {
    EXPECT_EQ(machine.CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(machine.GetFloat("Speed"), 0.25f);
    EXPECT_FALSE(machine.GetBool("SlotMachineWin"));
}

TEST_F(AnimatorTest, TriggerStaysPendingUntilATransitionConsumesIt) {
    // Nothing leaves Hidden on "Hide": it waits.
    machine.SetTrigger("Hide");
    // Only the transition from Shown tests Hide, so neither update in Hidden can use the trigger
    // up.
    machine.Update(0.1f);
    machine.Update(0.1f);
    EXPECT_EQ(machine.CurrentStateName(), "Hidden");
    EXPECT_TRUE(machine.IsTriggerPending("Hide"));

    machine.SetTrigger("Show");
    // Shown's transition on Hide becomes ready here too, but the update ends after its one move,
    // so Hide is still pending.
    machine.Update(0.1f);
    EXPECT_EQ(machine.CurrentStateName(), "Shown");
    EXPECT_FALSE(machine.IsTriggerPending("Show"));
    EXPECT_TRUE(machine.IsTriggerPending("Hide"));

    // The stale "Hide" fires as soon as a transition tests it; this is why
    // menus reset the opposite trigger before setting theirs.
    machine.Update(0.1f);
    EXPECT_EQ(machine.CurrentStateName(), "Hide");
    EXPECT_FALSE(machine.IsTriggerPending("Hide"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
    machine.SetTrigger("Show");
    machine.ResetTrigger("Show");
    machine.Update(0.1f);
    EXPECT_EQ(machine.CurrentStateName(), "Hidden");
    EXPECT_FALSE(machine.IsTriggerPending("Show"));
}

TEST_F(AnimatorTest, AbsentParametersAreHarmless) {
    machine.SetFloat("Nope", 3.0f);
    machine.SetBool("Nope", true);
    machine.SetTrigger("Nope");
    machine.ResetTrigger("Nope");
    // Right name, wrong kind: as absent as a wrong name.
    machine.SetFloat("Show", 1.0f);
    machine.SetBool("Hide", true);
    EXPECT_EQ(machine.GetFloat("Nope"), 0.0f);
    EXPECT_FALSE(machine.GetBool("Nope"));
    EXPECT_FALSE(machine.IsTriggerPending("Nope"));
    EXPECT_FALSE(machine.GetBool("Hide"));
    EXPECT_FALSE(machine.IsTriggerPending("Show"));
    machine.Update(0.1f);
    EXPECT_EQ(machine.CurrentStateName(), "Hidden");

    // A machine without a controller accepts the same calls: its state name and parameter list are
    // empty, and Play reports failure.
    AnimatorStateMachine empty;
    empty.SetTrigger("Show");
    empty.Update(1.0f);
    EXPECT_EQ(empty.CurrentStateName(), "");
    EXPECT_FALSE(empty.Play("Shown"));
    EXPECT_TRUE(empty.Parameters().empty());
}

TEST_F(AnimatorTest, OneNameCanBeBothABoolAndATrigger) {
    // Parameters are told apart by name and type together, so this sets the bool and leaves the
    // trigger of that name alone. The transition to Win tests the trigger.
    machine.SetBool("SlotMachineWin", true);
    EXPECT_TRUE(machine.GetBool("SlotMachineWin"));
    EXPECT_FALSE(machine.IsTriggerPending("SlotMachineWin"));
    machine.Update(0.1f);
    EXPECT_EQ(machine.CurrentStateName(), "Hidden") << "the bool must not fire the trigger's transition";

    machine.SetTrigger("SlotMachineWin");
    machine.Update(0.1f);
    EXPECT_EQ(machine.CurrentStateName(), "Win");
    EXPECT_TRUE(machine.GetBool("SlotMachineWin")) << "consuming the trigger leaves the bool";

    // The list keeps the order of the JSON, and the shared name takes up two entries, at indexes 2
    // and 3.
    ASSERT_EQ(machine.Parameters().size(), 6u);
    EXPECT_EQ(machine.Parameters()[2].name, "SlotMachineWin");
    EXPECT_EQ(machine.Parameters()[2].type, AnimatorParameterType::Bool);
    EXPECT_EQ(machine.Parameters()[3].name, "SlotMachineWin");
    EXPECT_EQ(machine.Parameters()[3].type, AnimatorParameterType::Trigger);
}

TEST_F(AnimatorTest, TimedStateRaisesItsEndOnceThenLeavesOnExitTime) {
    Jump("Shown");
    machine.SetTrigger("Hide");
    machine.Update(0.016f);
    ASSERT_EQ(machine.CurrentStateName(), "Hide");
    log.clear();

    // Hide lasts 0.3, so 0.2 is two thirds of the way and the second step, reaching 0.4, passes
    // the end.
    machine.Update(0.2f);
    EXPECT_TRUE(log.empty()) << "exit time not reached";
    EXPECT_NEAR(machine.NormalizedTime(), 0.2f / 0.3f, 1e-5f);
    machine.Update(0.2f);
    // The end event, then the old state's exit before the new state's enter.
    EXPECT_EQ(log, (std::vector<std::string>{"event DisableNow", "exit Hide", "enter Hidden"}));
    // The new state starts from 0; the 0.1 by which the step overshot is not carried over.
    EXPECT_EQ(machine.CurrentStateTime(), 0.0f);
    log.clear();
    // One more second in Hidden shows that the end event does not repeat. Speed is still 0.25,
    // below the 0.5 needed for Running.
    for (int i = 0; i < 5; ++i) machine.Update(0.2f);
    EXPECT_TRUE(log.empty());
}

TEST_F(AnimatorTest, LoopingTimedStateRaisesItsEndEveryCycle) {
    Jump("Loop");
    // Time runs 0.5, 2.5, 2.75, 3.0. The long second step must raise one event for each end it
    // crosses, and landing exactly on 3.0 counts as reaching it, giving three in all. These steps
    // add up without rounding error in a float.
    machine.Update(0.5f);
    machine.Update(2.0f);  // crosses 1 and 2
    machine.Update(0.25f);  // 2.75
    machine.Update(0.25f);  // 3.0
    EXPECT_EQ(log, (std::vector<std::string>{"event Step", "event Step", "event Step"}));
    EXPECT_EQ(machine.CurrentStateName(), "Loop");
}

TEST_F(AnimatorTest, FloatConditionsCompareWithTheirThreshold) {
    // Hidden leaves above 0.5 and Running returns below 0.1, so a value between the two, or equal
    // to either, keeps the current state.
    machine.SetFloat("Speed", 0.5f);
    machine.Update(0.1f);
    EXPECT_EQ(machine.CurrentStateName(), "Hidden") << "greater is strict";
    machine.SetFloat("Speed", 0.6f);
    machine.Update(0.1f);
    EXPECT_EQ(machine.CurrentStateName(), "Running");
    machine.SetFloat("Speed", 0.1f);
    machine.Update(0.1f);
    EXPECT_EQ(machine.CurrentStateName(), "Running") << "less is strict";
    machine.SetFloat("Speed", 0.05f);
    machine.Update(0.1f);
    EXPECT_EQ(machine.CurrentStateName(), "Hidden");
}

TEST_F(AnimatorTest, AtMostOneTransitionPerUpdate) {
    // A and B both have unconditional transitions, so an update that kept going would pass through
    // B to Hidden in one call. An update of zero time still takes a transition.
    Jump("A");
    machine.Update(0.0f);
    EXPECT_EQ(machine.CurrentStateName(), "B");
    machine.Update(0.0f);
    EXPECT_EQ(machine.CurrentStateName(), "Hidden");
}

TEST_F(AnimatorTest, AnyStateComesFirstAndSkipsItsOwnTargetUnlessAllowed) {
    // In Hidden with Speed high the state's own transition is ready, but Any wins.
    machine.SetFloat("Speed", 1.0f);
    machine.SetTrigger("Show");
    machine.Update(0.1f);
    EXPECT_EQ(machine.CurrentStateName(), "Shown");

    // Any -> Shown while in Shown: skipped, and the trigger waits.
    log.clear();
    machine.SetTrigger("Show");
    machine.Update(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(machine.IsTriggerPending("Show"));
    // Left pending, this trigger would take the machine from Win back to Shown at the next update.
    machine.ResetTrigger("Show");

    // Any -> Win allows re-entering Win: exit, enter, time from 0.
    Jump("Win");
    machine.Update(0.5f);
    machine.SetTrigger("SlotMachineWin");
    machine.Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"exit Win", "enter Win"}));
    EXPECT_EQ(machine.CurrentStateTime(), 0.0f);
}

TEST_F(AnimatorTest, ExitCallbackMayClearFlagsOnTheMachine) {
    // While Chain is true, Any leads to A from any state but A itself. Left set, it would send B
    // back to A instead of on to Hidden, and the machine would circle between the two.
    machine.SetBool("Chain", true);
    // This replaces the logging callback from SetUp. It runs during the transition out of Hidden,
    // after the condition on Chain has already been met, so the move to A still completes.
    machine.onStateExit = [this](const std::string& s) {
        if (s == "Hidden") machine.SetBool("Chain", false);
    };
    machine.Update(0.0f);
    EXPECT_EQ(machine.CurrentStateName(), "A");
    EXPECT_FALSE(machine.GetBool("Chain"));
    machine.Update(0.0f);
    ASSERT_EQ(machine.CurrentStateName(), "B");
    machine.Update(0.0f);
    EXPECT_EQ(machine.CurrentStateName(), "Hidden") << "the cleared flag no longer pulls back to A";
}

TEST_F(AnimatorTest, RebindRestoresDefaults) {
    machine.SetFloat("Speed", 9.0f);
    machine.SetTrigger("Show");
    Jump("Win");
    machine.Rebind();
    EXPECT_EQ(machine.CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(machine.GetFloat("Speed"), 0.25f);
    EXPECT_FALSE(machine.IsTriggerPending("Show"));
    // Jump emptied the log before Rebind, so going back to Hidden raised neither exit nor enter.
    EXPECT_TRUE(log.empty());
}

TEST(AnimatorControllerJson, DefaultStateAndTopLevelOrder) {
    const auto json = nlohmann::json::parse(R"({
      "parameters": [{"name": "Go", "type": "trigger"}],
      "states": [{"name": "Idle", "transitions": [{"to": "Run", "conditions": [{"param": "Go", "op": "trigger"}]}]},
                 {"name": "Run"}, {"name": "Jump"}],
      "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"param": "Go", "op": "trigger"}]}],
      "defaultState": "Idle"})");
    AnimatorController controller;
    std::string error;
    ASSERT_TRUE(AnimatorController::FromJson(json, controller, error)) << error;
    // The default state and each transition's target are stored as indexes into the state list:
    // Idle is 0, Run 1 and Jump 2.
    EXPECT_EQ(controller.defaultState, 0);
    // The state's own list comes before top-level entries naming it.
    ASSERT_EQ(controller.states[0].transitions.size(), 2u);
    EXPECT_EQ(controller.states[0].transitions[0].to, 1);
    EXPECT_EQ(controller.states[0].transitions[1].to, 2);
}

// The error is compared as a whole string, so changing a message's wording in the reader means
// changing it here.
struct JsonErrorCase {
    const char* json;
    const char* error;
};

class AnimatorControllerJsonErrors : public ::testing::TestWithParam<JsonErrorCase> {};

TEST_P(AnimatorControllerJsonErrors, NameTheFieldPath) {
    AnimatorController controller;
    // Gives the target something to lose, so a read that cleared the list before failing would be
    // noticed.
    controller.states.emplace_back().name = "Untouched";
    std::string error;
    EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(GetParam().json), controller, error));
    EXPECT_EQ(error, GetParam().error);
    ASSERT_EQ(controller.states.size(), 1u) << "a failed read leaves the target alone";
}

// Every text here is well-formed JSON, because nlohmann's parse runs first and would throw on
// anything else; the faults lie in names, types and combinations. Paths count list items from 0,
// and (root) stands for the top-level value. Some cases break a rule between fields: onEnd needs a
// duration on its state, exitTime needs one on the source state, and allowSelf belongs only to
// transitions from Any.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerJsonErrors,
    ::testing::Values(
        JsonErrorCase{R"({"states": [{"name": "Hidden"}, {"name": "Shown"},
                         {"name": "Hide", "duration": 0.3, "transitions": [{"to": "Hdie"}]}]})",
                      "states[2].transitions[0].to: unknown state 'Hdie'"},
        JsonErrorCase{R"({"states": [{"name": "A"}], "transitions": [{"from": "B", "to": "A"}]})",
                      "transitions[0].from: unknown state 'B'"},
        JsonErrorCase{R"({"parameters": [{"name": "Hide", "type": "bool"}], "states": [{"name": "A"}],
                         "transitions": [{"from": "Any", "to": "A", "conditions": [{"param": "Hide", "op": "trigger"}]}]})",
                      "transitions[0].conditions[0].param: no trigger parameter 'Hide'"},
        JsonErrorCase{R"({"parameters": [{"name": "S", "type": "float"}], "states": [{"name": "A"}],
                         "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "S", "op": "greater"}]}]})",
                      "transitions[0].conditions[0].threshold: missing"},
        JsonErrorCase{R"({"parameters": [{"name": "S", "type": "flaot"}]})",
                      "parameters[0].type: 'flaot' is not float, bool or trigger"},
        JsonErrorCase{R"({"parameters": [{"name": "S", "type": "bool"}, {"name": "S", "type": "bool"}]})",
                      "parameters[1].name: bool parameter 'S' declared twice"},
        JsonErrorCase{R"({"parameters": [{"name": "S", "type": "bool", "default": 1}]})",
                      "parameters[0].default: true or false expected"},
        JsonErrorCase{R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name: state 'A' declared twice"},
        JsonErrorCase{R"({"states": [{"name": "A", "durration": 1}]})", "states[0].durration: unknown field"},
        JsonErrorCase{R"({"states": [{"name": "A", "duration": -1}]})", "states[0].duration: must not be negative"},
        JsonErrorCase{R"({"states": [{"name": "A", "onEnd": "DisableNow"}]})",
                      "states[0].onEnd: state 'A' has no duration to reach the end of"},
        JsonErrorCase{R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "exitTime": true}]})",
                      "transitions[0].exitTime: state 'A' has no duration"},
        JsonErrorCase{R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A", "exitTime": true}]})",
                      "transitions[0].exitTime: not allowed on a transition from 'Any'"},
        JsonErrorCase{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "allowSelf": true}]})",
                      "transitions[0].allowSelf: only for a transition from 'Any'"},
        JsonErrorCase{R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState: unknown state 'B'"},
        JsonErrorCase{R"({"states": {"name": "A"}})", "states: a list expected"},
        JsonErrorCase{R"({"states": [{"name": ""}]})", "states[0].name: must not be empty"},
        JsonErrorCase{R"([1, 2])", "(root): an object expected"}));

}  // namespace
