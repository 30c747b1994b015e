/*
 * Gives engine tests a component that writes its tag and the callbacks it receives to one
 * process-wide journal, so a test can compare the order of events as plain strings. Nothing here
 * empties the journal: entries from an earlier test stay until a caller clears it through the
 * returned reference.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TypeRegistry.h"

namespace coretest {

// Every callback a component gets, in order, as "<name>.<callback>".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public engine::Component {
public:
    static inline std::string nextTag = "r";  // tag of the next one made, seen by its creation callbacks
    // Copied during construction, so nextTag has to be set before the component is added; it keeps
    // its value for later recorders until changed.
    std::string tag = nextTag;
    engine::Ref<engine::Transform> link;
    std::vector<engine::Ref<engine::SceneObject>> links;
    int value = 0;
    engine::Event onPoke;

    void Visit(engine::FieldVisitor& v) override {
        Field(v, "tag", tag);
        Field(v, "link", link);
        Field(v, "links", links);
        Field(v, "value", value);
        Field(v, "onPoke", onPoke);
    }
    void Poke() { Journal().push_back(tag + ".poke"); }

protected:
    void Note(const char* what) { Journal().push_back(tag + "." + what); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnFixedStep() override { Note("fixed"); }
    void OnDestroy() override { Note("destroy"); }
};

inline void RegisterTestTypes() {
    engine::TypeRegistry::Instance().RegisterComponent<Recorder>("Recorder").Method("Poke", &Recorder::Poke);
}

// Matches from the first character, so "a" also picks up "ab.create"; pass "a." to get one
// recorder's lines.
inline std::vector<std::string> Filter(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : Journal())
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

constexpr float kFrame = 1.0f / 60.0f;

}  // namespace coretest
