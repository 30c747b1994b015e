#pragma once

#include "engine/serial/FieldVisitor.h"

namespace engine {

// A visitor of the links in a field list (references, asset fields, wired
// events) that walks lists and records and passes plain values by. The
// visitors that relink a copy, count references or cut a refused asset loose
// override only the links they care about.
class LinkVisitor : public FieldVisitor {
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
    void AssetReference(const char*, const AssetSlot&) override {}
    void EventField(const char*, Event&) override {}
    void List(const char*, ListSlot& list) override {
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }
    void Record(const char*, RecordSlot& record) override { record.VisitFields(*this); }
    bool WantsValues() const override { return false; }
};

}  // namespace engine
