/*
 * Collects an object's fields into one JSON tree. Write starts a writer with an empty root object,
 * and the object's Visit then calls back once per field with its name and value. Plain values go
 * to Put directly, while lists and records open a nested frame first, so the stack mirrors the
 * nesting being visited.
 */
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/serial/FieldVisitor.h"

namespace engine {

// Writes an object's fields to JSON through its Visit, keys in declaration
// order: saved records, the inspector, state dumps. Integers and enums are
// JSON integers; an empty list is [] and an empty text "".
class JsonWriter final : public FieldVisitor {
public:
    using Json = nlohmann::ordered_json;

    template <class T>
    static Json Write(T& object) {
        JsonWriter writer;
        object.Visit(writer);
        // Each list and record has popped its own frame by now, so the front one is the finished
        // root.
        return std::move(writer.frames_.front());
    }

    void Value(const char* name, bool& v) override { Put(name, v); }
    void Value(const char* name, int& v) override { Put(name, v); }
    void Value(const char* name, std::int64_t& v) override { Put(name, v); }
    // JSON numbers are held as double, so 0.1f is written as 0.10000000149011612.
    void Value(const char* name, float& v) override { Put(name, v); }
    void Value(const char* name, double& v) override { Put(name, v); }
    void Value(const char* name, std::string& v) override { Put(name, v); }
    void Value(const char* name, glm::vec2& v) override { Put(name, Json::array({v.x, v.y})); }
    void Value(const char* name, glm::vec3& v) override { Put(name, Json::array({v.x, v.y, v.z})); }
    void Value(const char* name, glm::vec4& v) override { Put(name, Json::array({v.x, v.y, v.z, v.w})); }
    // Order is x, y, z, w, while glm's four-number quat constructor takes w first.
    void Value(const char* name, glm::quat& v) override { Put(name, Json::array({v.x, v.y, v.z, v.w})); }
    // The stored value is another JSON type, with sorted keys, so it is converted by way of its
    // text.
    void Value(const char* name, nlohmann::json& v) override { Put(name, Json::parse(v.dump())); }
    void Value(const char* name, AnimationCurve& v) override;
    void Enum(const char* name, int& v, EnumInfo) override { Put(name, v); }
    void Reference(const char* name, const RefSlot& slot) override;
    void AssetReference(const char* name, const AssetSlot& slot) override;
    void List(const char* name, ListSlot& list) override;
    void Record(const char* name, RecordSlot& record) override;
    void EventField(const char* name, Event& event) override;

private:
    JsonWriter() { frames_.emplace_back(Json::object()); }
    void Put(const char* name, Json value);

    std::vector<Json> frames_;
};

}  // namespace engine
