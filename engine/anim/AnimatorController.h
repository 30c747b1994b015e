#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

const char* AnimatorParameterTypeName(AnimatorParameterType type);  // "float", "bool", "trigger"

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;  // Float only
    bool defaultBool = false;   // Bool only
};

enum class AnimatorConditionOp {
    IsTrue,   // Bool parameter is true          (JSON "true")
    IsFalse,  // Bool parameter is false         (JSON "false")
    Greater,  // Float parameter > threshold     (JSON "greater")
    Less,     // Float parameter < threshold     (JSON "less")
    Trigger,  // Trigger parameter is pending    (JSON "trigger")
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionOp op = AnimatorConditionOp::Trigger;
    float threshold = 0.0f;

    // The kind of parameter the condition reads.
    AnimatorParameterType ParameterType() const;
};

struct AnimatorTransition {
    int to = -1;  // index into AnimatorController::states
    std::vector<AnimatorCondition> conditions;  // all must hold; none means "always"
    // Wait until the state has played its whole duration (at once for a state without one).
    bool hasExitTime = false;
    // From "Any" only: may fire while `to` is already the current state (and re-enter it).
    bool canTransitionToSelf = false;
};

struct AnimatorStateDef {
    std::string name;
    float duration = 0.0f;  // > 0: a timed state of that many seconds
    bool loop = false;      // a timed state that starts over at its end
    std::string onEnd;      // event raised each time a timed state reaches its end
    std::string clip;       // what the state plays; not read by the state machine
    std::vector<AnimatorTransition> transitions;  // checked in order
};

// The designers' description of an animation state graph: parameters with
// defaults, states and the transitions between them. Shared, read-only, by
// every AnimatorStateMachine that runs it.
//
// JSON form (every field but a state's name and a transition's "to" optional):
//   {"parameters": [{"name": "Show", "type": "trigger"},
//                   {"name": "Speed", "type": "float", "default": 0},
//                   {"name": "IsVisible", "type": "bool", "default": false}],
//    "states": [{"name": "Hidden"}, {"name": "Shown", "clip": "menu_show"},
//               {"name": "Hide", "duration": 0.3, "loop": false, "onEnd": "DisableNow",
//                "transitions": [{"to": "Hidden", "exitTime": true}]}],
//    "transitions": [{"from": "Any", "to": "Shown", "allowSelf": false,
//                     "conditions": [{"param": "Show", "op": "trigger"}]},
//                    {"from": "Shown", "to": "Hide",
//                     "conditions": [{"param": "Speed", "op": "greater", "threshold": 0.5}]}],
//    "defaultState": "Hidden"}
// Condition ops: "trigger", "true", "false" (bool), "greater", "less" (float, with "threshold").
// A state's transitions are its own list followed by the top-level entries
// whose "from" names it, in file order. "from": "Any" means from every state.
// The default state is "defaultState", or the first state.
class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters;  // in declaration order
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> anyStateTransitions;  // checked before the current state's
    int defaultState = 0;

    // -1 when there is no such state.
    int FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name, AnimatorParameterType type) const;

    // Reads the JSON form above. Never throws: on a fault it returns false and
    // sets `error` to "<field path>: <what is wrong>", for example
    // "states[2].transitions[0].to: unknown state 'Hdie'". Unknown fields,
    // duplicate names, conditions on undeclared parameters and exit times on
    // states without a duration are faults.
    static bool FromJson(const nlohmann::json& json, AnimatorController& out, std::string& error);
};

}  // namespace engine
