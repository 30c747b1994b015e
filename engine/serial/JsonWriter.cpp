/*
 * Builds the JSON for the fields that are more than one plain value. Lists and records push a
 * frame, let the visited fields fill it, pop it and hand the result to Put, which stores it in
 * whichever frame is then on top. Curves, links and events become one finished value and go
 * straight to Put.
 */
#include "engine/serial/JsonWriter.h"

#include "engine/anim/AnimationCurve.h"
#include "engine/core/SceneObject.h"
#include "engine/serial/Asset.h"

namespace engine {

// Named values need an object on top of the stack, unnamed ones an array.
void JsonWriter::Put(const char* name, Json value) {
    Json& top = frames_.back();
    if (name)
        top[name] = std::move(value);
    else
        top.push_back(std::move(value));  // list element
}

void JsonWriter::Value(const char* name, AnimationCurve& v) {
    Json keys = Json::array();
    for (const Keyframe& k : v.Keys()) keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    Put(name, std::move(keys));
}

void JsonWriter::Reference(const char* name, const RefSlot& slot) {
    Object* o = slot.Get();
    Put(name, o ? Json(o->DisplayName()) : Json(nullptr));
}

void JsonWriter::AssetReference(const char* name, const AssetSlot& slot) {
    std::shared_ptr<Asset> a = slot.get(slot.field);
    Put(name, a ? Json("@" + a->Path()) : Json(nullptr));
}

void JsonWriter::List(const char* name, ListSlot& list) {
    frames_.emplace_back(Json::array());
    for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    // Taken off the stack before Put, which writes to the top frame: left there, the list would be
    // stored inside itself instead of in its parent.
    Json done = std::move(frames_.back());
    frames_.pop_back();
    Put(name, std::move(done));
}

void JsonWriter::Record(const char* name, RecordSlot& record) {
    frames_.emplace_back(Json::object());
    record.VisitFields(*this);
    Json done = std::move(frames_.back());
    frames_.pop_back();
    Put(name, std::move(done));
}

void JsonWriter::EventField(const char* name, Event& event) {
    Json calls = Json::array();
    for (const PersistentCall& c : event.PersistentCalls())
        calls.push_back({{"target", c.target ? c.target->DisplayName() : std::string()}, {"method", c.method}});
    Put(name, std::move(calls));
}

}  // namespace engine
