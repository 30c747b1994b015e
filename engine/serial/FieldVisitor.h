#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Asset;


// A reference field seen through its type: which objects it accepts and how
// to pick the right one from a scene object (itself, its transform or one of
// its components).
struct RefSlot {
    std::shared_ptr<ObjectAnchor>* anchor;
    bool (*accepts)(Object*);
    Object* (*fromNode)(SceneObject&);
    const std::type_info* type;
    Object* Get() const { return *anchor ? (*anchor)->object : nullptr; }
    void Set(Object* o) const { *anchor = o ? o->Anchor() : nullptr; }
};

// A data-asset field (shared ownership; assets are loaded once per path).
struct AssetSlot {
    void* field;
    std::shared_ptr<Asset> (*get)(void* field);
    bool (*set)(void* field, const std::shared_ptr<Asset>& asset);  // false: wrong type
    const std::type_info* type;
};

// A list of any field kind.
struct ListSlot {
    virtual ~ListSlot() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t n) = 0;
    virtual void VisitElement(std::size_t i, class FieldVisitor& v) = 0;
};

// A nested record with its own Visit.
struct RecordSlot {
    virtual ~RecordSlot() = default;
    virtual void VisitFields(class FieldVisitor& v) = 0;
};

// Names of an enum's values, for data written by hand.
struct EnumInfo {
    const char* const* names = nullptr;
    int count = 0;
};
template <class E>
struct EnumNames {
    static constexpr EnumInfo Info() { return {}; }
};

// One field list per type serves loading, saving, copying and inspecting:
// a type's Visit calls Field(v, "name", member) for each designer field in
// declaration order, and each visitor does its own job with them.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int& v) = 0;
    virtual void Value(const char* name, std::int64_t& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, glm::vec2& v) = 0;
    virtual void Value(const char* name, glm::vec3& v) = 0;
    virtual void Value(const char* name, glm::vec4& v) = 0;  // also colours (r, g, b, a)
    virtual void Value(const char* name, glm::quat& v) = 0;  // written as Euler degrees or x,y,z,w
    virtual void Value(const char* name, nlohmann::json& v) = 0;  // free-form data
    virtual void Value(const char* name, AnimationCurve& v) = 0;
    virtual void Enum(const char* name, int& v, EnumInfo info) = 0;
    virtual void Reference(const char* name, const RefSlot& slot) = 0;
    virtual void AssetReference(const char* name, const AssetSlot& slot) = 0;
    virtual void List(const char* name, ListSlot& list) = 0;
    virtual void Record(const char* name, RecordSlot& record) = 0;
    virtual void EventField(const char* name, Event& event) = 0;

    // Visitors that only follow references skip plain values.
    virtual bool WantsValues() const { return true; }
};

// ------------------------------------------------------------ dispatch

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
concept VisitableRecord = requires(T& t, FieldVisitor& v) { t.Visit(v); };

template <class T>
void Field(FieldVisitor& v, const char* name, T& field);

namespace detail {
template <class T>
Object* NodeToObject(SceneObject& node) {
    if constexpr (std::is_base_of_v<T, SceneObject>) {
        return &node;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &node.GetTransform();
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return node.GetComponent<T>();
    } else {
        return nullptr;
    }
}

template <class T>
struct VectorSlot final : ListSlot {
    std::vector<T>& list;
    explicit VectorSlot(std::vector<T>& l) : list(l) {}
    std::size_t Size() const override { return list.size(); }
    void Resize(std::size_t n) override { list.resize(n); }
    void VisitElement(std::size_t i, FieldVisitor& v) override { Field(v, nullptr, list[i]); }
};

template <class T>
struct RecordAdapter final : RecordSlot {
    T& record;
    explicit RecordAdapter(T& r) : record(r) {}
    void VisitFields(FieldVisitor& v) override { record.Visit(v); }
};
}  // namespace detail

template <class T>
void Field(FieldVisitor& v, const char* name, T& field) {
    if constexpr (std::is_enum_v<T>) {
        int value = static_cast<int>(field);
        v.Enum(name, value, EnumNames<T>::Info());
        field = static_cast<T>(value);
    } else if constexpr (std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int16_t>) {
        std::int64_t value = field;
        v.Value(name, value);
        field = static_cast<T>(value);
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_cvref_t<decltype(*field.Get())>;
        RefSlot slot{&field.AnchorSlot(), [](Object* o) { return dynamic_cast<Target*>(o) != nullptr; },
                     &detail::NodeToObject<Target>, &typeid(Target)};
        v.Reference(name, slot);
    } else if constexpr (IsSharedPtr<T>::value) {
        using Target = typename T::element_type;
        static_assert(std::is_base_of_v<Asset, Target>, "shared fields are data assets");
        AssetSlot slot{&field,
                       [](void* f) -> std::shared_ptr<Asset> { return *static_cast<T*>(f); },
                       [](void* f, const std::shared_ptr<Asset>& a) {
                           auto typed = std::dynamic_pointer_cast<Target>(a);
                           if (a && !typed) return false;
                           *static_cast<T*>(f) = std::move(typed);
                           return true;
                       },
                       &typeid(Target)};
        v.AssetReference(name, slot);
    } else if constexpr (IsVector<T>::value) {
        detail::VectorSlot<typename T::value_type> slot(field);
        v.List(name, slot);
    } else if constexpr (std::is_same_v<T, Event>) {
        v.EventField(name, field);
    } else if constexpr (VisitableRecord<T>) {
        detail::RecordAdapter<T> slot(field);
        v.Record(name, slot);
    } else {
        v.Value(name, field);
    }
}

}  // namespace engine
