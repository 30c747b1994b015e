#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/serial/FieldVisitor.h"

namespace engine {

class AssetDatabase;
class SceneObject;

// What a reader collects across one file: errors, and references to nodes of
// the same tree that can only be linked once the whole tree is built.
struct ReadContext {
    std::string file;               // shown in every error
    bool strict = true;             // unknown keys are errors (designer data) or ignored (saved data)
    AssetDatabase* assets = nullptr;  // resolves "@path"; null: such references are errors
    SceneObject* root = nullptr;    // resolves "#path"
    std::vector<std::string> errors;

    struct PendingRef {
        RefSlot slot;
        std::string reference;
        std::string fieldPath;
        SceneObject* root;
    };
    struct PendingCall {
        Event* event;
        std::size_t index;
        std::string reference;
        std::string fieldPath;
        SceneObject* root;
    };
    std::vector<PendingRef> pendingRefs;
    std::vector<PendingCall> pendingCalls;
    // Components read from this file, with their field path, for their template checks.
    std::vector<std::pair<Component*, std::string>> readComponents;
    // Templates this file copies with "instance": a reload of one rebuilds this one too.
    std::set<std::string> instances;

    void Fail(const std::string& fieldPath, const std::string& what);
    // Links the pending "#path" references; errors go to `errors`.
    void ResolvePending();
    // Throws LoadError listing every error, if any.
    void ThrowIfFailed() const;
};

// Reads fields from JSON into an object through its Visit. Missing keys keep
// the object's current values; values of the wrong kind are reported with
// their path and leave the field as it was.
class JsonReader final : public FieldVisitor {
public:
    // Longer lists are refused: no data of ours comes near, and reading one
    // is where a hostile file would spend its time.
    static constexpr std::size_t kMaxListItems = 100000;

    JsonReader(const nlohmann::json& node, ReadContext& context, std::string path = {});

    // Reads an object's fields and reports keys it did not know (strict mode).
    // `reserved` keys belong to the caller (e.g. "type").
    template <class T>
    void ReadObject(T& target, std::initializer_list<const char*> reserved = {}) {
        BeginObject();
        target.Visit(*this);
        EndObject(reserved);
    }

    void Value(const char* name, bool& v) override;
    void Value(const char* name, int& v) override;
    void Value(const char* name, std::int64_t& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, double& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, glm::vec2& v) override;
    void Value(const char* name, glm::vec3& v) override;
    void Value(const char* name, glm::vec4& v) override;
    void Value(const char* name, glm::quat& v) override;
    void Value(const char* name, nlohmann::json& v) override;
    void Value(const char* name, AnimationCurve& v) override;
    void Enum(const char* name, int& v, EnumInfo info) override;
    void Reference(const char* name, const RefSlot& slot) override;
    void AssetReference(const char* name, const AssetSlot& slot) override;
    void List(const char* name, ListSlot& list) override;
    void Record(const char* name, RecordSlot& record) override;
    void EventField(const char* name, Event& event) override;

    void BeginObject();
    void EndObject(std::initializer_list<const char*> reserved);

private:
    const nlohmann::json* Find(const char* name);
    std::string PathOf(const char* name) const;
    void Fail(const char* name, const std::string& what);
    template <int N>
    bool ReadFloats(const char* name, const nlohmann::json& j, float* out);

    struct Frame {
        const nlohmann::json* node;
        std::string path;
        std::vector<std::string> used;
    };
    std::vector<Frame> frames_;
    ReadContext& context_;
};

// Short description of a JSON value for error messages: `"abc"`, `12`, `an object`.
std::string DescribeJson(const nlohmann::json& j);

}  // namespace engine
