#pragma once

#include "engine/serial/FieldVisitor.h"

namespace engine {

// Empties every data-asset field of a refused asset. Assets share ownership
// of what they name, so a refused one inside a loop (a group that is its own
// parent, two assets naming each other) would keep the whole loop alive.
class AssetLinkCutter final : public FieldVisitor {
public:
    void Value(const char*, bool&) override {}
    void Value(const char*, int&) override {}
    void Value(const char*, std::int64_t&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, double&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, glm::vec2&) override {}
    void Value(const char*, glm::vec3&) override {}
    void Value(const char*, glm::vec4&) override {}
    void Value(const char*, glm::quat&) override {}
    void Value(const char*, nlohmann::json&) override {}
    void Value(const char*, AnimationCurve&) override {}
    void Enum(const char*, int&, EnumInfo) override {}
    void Reference(const char*, const RefSlot&) override {}
    void AssetReference(const char*, const AssetSlot& slot) override { slot.set(slot.field, nullptr); }
    void List(const char*, ListSlot& list) override {
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }
    void Record(const char*, RecordSlot& record) override { record.VisitFields(*this); }
    void EventField(const char*, Event&) override {}
    bool WantsValues() const override { return false; }
};

}  // namespace engine
