/*
 * Turns a JSON description of an animator graph into an AnimatorController, resolving state names
 * to indices and refusing input that breaks the graph's rules. Reading goes in a fixed order:
 * parameters, then all states, then the transitions inside states, then the top-level transitions,
 * then the default state. Each stage looks up names stored by the earlier ones. The helpers share
 * one Reader, return false at the first fault and leave its message there with the path of the
 * field; the result reaches the caller only when the whole document was accepted.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

namespace engine {

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// A condition does not store its parameter's type; the operator implies it. The loader uses this
// to find a declared parameter of the matching type.
AnimatorParameterType AnimatorCondition::ParameterType() const {
    switch (op) {
        case AnimatorConditionOp::IsTrue:
        case AnimatorConditionOp::IsFalse: return AnimatorParameterType::Bool;
        case AnimatorConditionOp::Greater:
        case AnimatorConditionOp::Less: return AnimatorParameterType::Float;
        case AnimatorConditionOp::Trigger: return AnimatorParameterType::Trigger;
    }
    return AnimatorParameterType::Trigger;
}

// Linear search by exact name. The loader refuses duplicate names, so in a loaded graph at most
// one state matches.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Type and name together identify a parameter, so a float and a bool may share a name. The pointer
// goes into the vector and is invalid once parameters are added.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name, AnimatorParameterType type) const {
    for (const auto& p : parameters)
        if (p.type == type && p.name == name) return &p;
    return nullptr;
}

namespace {

using Json = nlohmann::json;

// Reserved as a source name in transitions; a state with this name is refused, so the two cannot
// be confused.
constexpr std::string_view kAnyState = "Any";

// Collects the first fault with the path of the field that holds it.
class Reader {
public:
    std::string error;

    // Returns false in every case so that callers can report and leave in one statement. Later
    // faults do not replace the first message.
    bool Fail(const std::string& path, const std::string& what) {
        if (error.empty()) error = path + ": " + what;
        return false;
    }

    // Refuses fields outside the allowed list, so a misspelt optional field is reported instead of
    // silently falling back to its default.
    bool Object(const Json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
        if (!j.is_object()) return Fail(path, "an object expected");
        for (const auto& item : j.items()) {
            bool known = false;
            for (auto key : allowed) known = known || item.key() == key;
            if (!known) return Fail(Join(path, item.key()), "unknown field");
        }
        return true;
    }

    // Reads an optional string; `required` makes it mandatory and non-empty.
    bool String(const Json& obj, std::string_view key, const std::string& path, std::string& out, bool required) {
        const auto it = obj.find(key);
        // An absent optional string leaves out as it was, which keeps the default of the struct
        // being filled.
        if (it == obj.end()) return required ? Fail(Join(path, key), "missing") : true;
        if (!it->is_string()) return Fail(Join(path, key), "a string expected");
        out = it->get<std::string>();
        if (required && out.empty()) return Fail(Join(path, key), "must not be empty");
        return true;
    }

    // Optional field: when absent, out keeps its value and the read succeeds.
    bool Number(const Json& obj, std::string_view key, const std::string& path, float& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number()) return Fail(Join(path, key), "a number expected");
        out = it->get<float>();
        // Tested after the conversion to float, because a number that fits a double, such as 1e39,
        // becomes infinite as a float.
        if (!std::isfinite(out)) return Fail(Join(path, key), "a finite number expected");
        return true;
    }

    bool Bool(const Json& obj, std::string_view key, const std::string& path, bool& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) return Fail(Join(path, key), "true or false expected");
        out = it->get<bool>();
        return true;
    }

    // Optional array field; a missing one reads as empty.
    const Json* Array(const Json& obj, std::string_view key, const std::string& path) {
        const auto it = obj.find(key);
        // Null is kept for a fault alone, so callers can loop over an absent list without a
        // special case.
        if (it == obj.end()) return &EmptyArray();
        if (!it->is_array()) {
            Fail(Join(path, key), "a list expected");
            return nullptr;
        }
        return &*it;
    }

    // An empty path stands for the root, so its fields get no leading dot: "states", but
    // "states[0].name" further down.
    static std::string Join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
    static std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

private:
    // A static object, because Array returns a pointer that must outlive the call.
    static const Json& EmptyArray() {
        static const Json empty = Json::array();
        return empty;
    }
};

// Appends one parameter to out, and only once all its fields have passed.
bool ReadParameter(Reader& r, const Json& j, const std::string& path, AnimatorController& out) {
    if (!r.Object(j, path, {"name", "type", "default"})) return false;
    AnimatorParameter p;
    std::string type;
    if (!r.String(j, "name", path, p.name, true) || !r.String(j, "type", path, type, true)) return false;
    if (type == "float") p.type = AnimatorParameterType::Float;
    else if (type == "bool") p.type = AnimatorParameterType::Bool;
    else if (type == "trigger") p.type = AnimatorParameterType::Trigger;
    else return r.Fail(path + ".type", "'" + type + "' is not float, bool or trigger");

    // The type has to be known first, since it decides whether "default" must be a number, a
    // boolean or absent.
    if (p.type == AnimatorParameterType::Float && !r.Number(j, "default", path, p.defaultFloat)) return false;
    if (p.type == AnimatorParameterType::Bool && !r.Bool(j, "default", path, p.defaultBool)) return false;
    if (p.type == AnimatorParameterType::Trigger && j.contains("default"))
        return r.Fail(path + ".default", "a trigger has no default");

    if (out.FindParameter(p.name, p.type))
        return r.Fail(path + ".name", std::string(AnimatorParameterTypeName(p.type)) + " parameter '" + p.name +
                                          "' declared twice");
    out.parameters.push_back(std::move(p));
    return true;
}

// Parameters must already be in the controller, because the last step checks that the condition's
// parameter exists.
bool ReadCondition(Reader& r, const Json& j, const std::string& path, const AnimatorController& controller,
                   AnimatorCondition& c) {
    if (!r.Object(j, path, {"param", "op", "threshold"})) return false;
    std::string op;
    if (!r.String(j, "param", path, c.parameter, true) || !r.String(j, "op", path, op, true)) return false;
    if (op == "trigger") c.op = AnimatorConditionOp::Trigger;
    else if (op == "true") c.op = AnimatorConditionOp::IsTrue;
    else if (op == "false") c.op = AnimatorConditionOp::IsFalse;
    else if (op == "greater") c.op = AnimatorConditionOp::Greater;
    else if (op == "less") c.op = AnimatorConditionOp::Less;
    else return r.Fail(path + ".op", "'" + op + "' is not trigger, true, false, greater or less");

    // A threshold is mandatory for the two comparing operators and refused for the others, where
    // it would have no effect.
    const bool compares = c.op == AnimatorConditionOp::Greater || c.op == AnimatorConditionOp::Less;
    if (compares && !j.contains("threshold")) return r.Fail(path + ".threshold", "missing");
    if (!compares && j.contains("threshold")) return r.Fail(path + ".threshold", "only for greater and less");
    if (!r.Number(j, "threshold", path, c.threshold)) return false;

    // The type must match as well as the name: "greater" on a parameter declared only as a bool is
    // reported as a missing float parameter.
    if (!controller.FindParameter(c.parameter, c.ParameterType()))
        return r.Fail(path + ".param", std::string("no ") + AnimatorParameterTypeName(c.ParameterType()) +
                                           " parameter '" + c.parameter + "'");
    return true;
}

// `from` is the source state's index, or -1 for "Any".
bool ReadTransition(Reader& r, const Json& j, const std::string& path, const AnimatorController& controller,
                    int from, AnimatorTransition& t) {
    // The caller has already checked the field names, because the allowed set differs between
    // transitions inside a state and those in the top-level list.
    std::string to;
    if (!r.String(j, "to", path, to, true)) return false;
    // Stored as an index into states, so the order of states must not change after this point.
    t.to = controller.FindState(to);
    if (t.to < 0) return r.Fail(path + ".to", "unknown state '" + to + "'");

    if (!r.Bool(j, "exitTime", path, t.hasExitTime) || !r.Bool(j, "allowSelf", path, t.canTransitionToSelf))
        return false;
    if (from < 0 && t.hasExitTime) return r.Fail(path + ".exitTime", "not allowed on a transition from 'Any'");
    // An exit time depends on the source state having a length, so a state whose duration is 0
    // cannot have one.
    if (from >= 0 && t.hasExitTime && !(controller.states[from].duration > 0.0f))
        return r.Fail(path + ".exitTime", "state '" + controller.states[from].name + "' has no duration");
    // Reached by top-level transitions that name a state; inside a state the field is already
    // refused as unknown.
    if (from >= 0 && j.contains("allowSelf")) return r.Fail(path + ".allowSelf", "only for a transition from 'Any'");

    const Json* conditions = r.Array(j, "conditions", path);
    if (!conditions) return false;
    for (size_t i = 0; i < conditions->size(); ++i) {
        AnimatorCondition c;
        // Paths grow with nesting, so a fault here can read
        // "states[0].transitions[1].conditions[0].param: no float parameter 'speed'".
        if (!ReadCondition(r, (*conditions)[i], Reader::Index(path + ".conditions", i), controller, c)) return false;
        t.conditions.push_back(std::move(c));
    }
    return true;
}

bool ReadController(Reader& r, const Json& json, AnimatorController& out) {
    // Checked apart from Object, whose message would begin with an empty path here.
    if (!json.is_object()) return r.Fail("(root)", "an object expected");
    if (!r.Object(json, "", {"parameters", "states", "transitions", "defaultState"})) return false;

    // Parameters come before the transitions, whose conditions look them up.
    const Json* parameters = r.Array(json, "parameters", "");
    if (!parameters) return false;
    for (size_t i = 0; i < parameters->size(); ++i)
        if (!ReadParameter(r, (*parameters)[i], Reader::Index("parameters", i), out)) return false;

    // States first, so that transitions may name states declared after them.
    const Json* states = r.Array(json, "states", "");
    if (!states) return false;
    for (size_t i = 0; i < states->size(); ++i) {
        const Json& j = (*states)[i];
        const std::string path = Reader::Index("states", i);
        // The state's "transitions" field is accepted here but read only in the second pass.
        if (!r.Object(j, path, {"name", "duration", "loop", "onEnd", "clip", "transitions"})) return false;
        AnimatorStateDef s;
        if (!r.String(j, "name", path, s.name, true) || !r.Number(j, "duration", path, s.duration) ||
            !r.Bool(j, "loop", path, s.loop) || !r.String(j, "onEnd", path, s.onEnd, false) ||
            !r.String(j, "clip", path, s.clip, false))
            return false;
        if (s.duration < 0.0f) return r.Fail(path + ".duration", "must not be negative");
        if (s.name == kAnyState) return r.Fail(path + ".name", "'Any' is reserved for transitions from every state");
        if (out.FindState(s.name) >= 0) return r.Fail(path + ".name", "state '" + s.name + "' declared twice");
        // An end event needs an end to reach, so a duration of 0 cannot be combined with onEnd.
        if (!s.onEnd.empty() && !(s.duration > 0.0f))
            return r.Fail(path + ".onEnd", "state '" + s.name + "' has no duration to reach the end of");
        out.states.push_back(std::move(s));
    }

    // The first pass stored exactly one state for each entry or failed, so index i means the same
    // state in the JSON list and in out.states.
    for (size_t i = 0; i < states->size(); ++i) {
        const std::string path = Reader::Index("states", i) + ".transitions";
        const Json* list = r.Array((*states)[i], "transitions", Reader::Index("states", i));
        if (!list) return false;
        for (size_t k = 0; k < list->size(); ++k) {
            const std::string tPath = Reader::Index(path, k);
            if (!r.Object((*list)[k], tPath, {"to", "conditions", "exitTime"})) return false;
            AnimatorTransition t;
            if (!ReadTransition(r, (*list)[k], tPath, out, static_cast<int>(i), t)) return false;
            out.states[i].transitions.push_back(std::move(t));
        }
    }

    const Json* transitions = r.Array(json, "transitions", "");
    if (!transitions) return false;
    for (size_t k = 0; k < transitions->size(); ++k) {
        const Json& j = (*transitions)[k];
        const std::string path = Reader::Index("transitions", k);
        if (!r.Object(j, path, {"from", "to", "conditions", "exitTime", "allowSelf"})) return false;
        std::string fromName;
        if (!r.String(j, "from", path, fromName, true)) return false;
        // -1 means two things here: "Any" or a name not found. The next line separates them by
        // comparing the name again, so that below it -1 can only mean "Any".
        const int from = fromName == kAnyState ? -1 : out.FindState(fromName);
        if (fromName != kAnyState && from < 0) return r.Fail(path + ".from", "unknown state '" + fromName + "'");
        AnimatorTransition t;
        if (!ReadTransition(r, j, path, out, from, t)) return false;
        // Transitions of a named state are appended after those written inside that state, in list
        // order.
        if (from < 0) out.anyStateTransitions.push_back(std::move(t));
        else out.states[from].transitions.push_back(std::move(t));
    }

    // Without the field the first declared state is the default. The index is 0 even if no states
    // are declared, so check that states is not empty before using it.
    out.defaultState = 0;
    if (json.contains("defaultState")) {
        std::string name;
        if (!r.String(json, "defaultState", "", name, true)) return false;
        out.defaultState = out.FindState(name);
        if (out.defaultState < 0) return r.Fail("defaultState", "unknown state '" + name + "'");
    }
    return true;
}

}  // namespace

bool AnimatorController::FromJson(const nlohmann::json& json, AnimatorController& out, std::string& error) {
    Reader reader;
    // Read into a separate object so that on failure the caller's controller stays unchanged, with
    // no half-read graph in it.
    AnimatorController result;
    bool ok = false;
    try {
        ok = ReadController(reader, json, result);
    } catch (const std::exception& e) {
        // The reader checks types before every get; this is only a safety net so that no
        // designer file can throw through the loader.
        reader.Fail("(root)", e.what());
    }
    if (!ok) {
        // The fallback keeps the error text from being empty after a failure.
        error = reader.error.empty() ? "(root): unreadable" : reader.error;
        return false;
    }
    // Replaces all previous content of out instead of merging with it.
    out = std::move(result);
    error.clear();
    return true;
}

}  // namespace engine
