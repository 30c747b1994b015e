/*
 * Turns engine objects and values into the short texts the panels show. ObjectPath finds out what
 * kind of object it has by dynamic_cast, then builds the text from NodePath for the place in the
 * scene and TypeName for the component; EventSummary goes through ObjectPath for the target of a
 * call. No state is kept between calls.
 */
#include "inspector/FieldText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Asset.h"
#include "engine/serial/TypeRegistry.h"

namespace inspector {

std::string FieldText::NodePath(const engine::SceneObject& node) {
    std::vector<const std::string*> names;
    // Collected from the node up to its root, then joined in reverse. The pointers refer to the
    // names the nodes hold, so no node may be renamed or destroyed before the join is done.
    for (const engine::SceneObject* o = &node; o; o = o->ParentObject()) names.push_back(&o->Name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return node.GetScene().IsLive() ? path : "template " + path;
}

std::string FieldText::TypeName(const engine::Object& object) {
    // Tested before Component: a transform is a component too, and would otherwise be looked up in
    // the registry.
    if (dynamic_cast<const engine::Transform*>(&object)) return "Transform";
    if (auto* c = dynamic_cast<const engine::Component*>(&object)) return engine::TypeRegistry::Instance().NameOf(*c);
    return "Object";
}

std::string FieldText::ObjectPath(const engine::Object* object) {
    if (!object) return "(none)";
    if (auto* node = dynamic_cast<const engine::SceneObject*>(object)) return NodePath(*node);
    if (auto* c = dynamic_cast<const engine::Component*>(object)) {
        // Without an owner there is no node path to build, so the type name stands alone; Owner()
        // is called only below this check.
        if (!c->HasOwner()) return TypeName(*c);
        // A transform stands for its node: references to either read the same.
        if (dynamic_cast<const engine::Transform*>(c)) return NodePath(c->Owner());
        return NodePath(c->Owner()) + ":" + TypeName(*c);
    }
    if (auto* asset = dynamic_cast<const engine::Asset*>(object)) return "@" + asset->Path();
    return object->DisplayName();
}

std::string FieldText::EnumName(int value, engine::EnumInfo info) {
    // The range is checked before the table is indexed. A missing table or a null entry falls
    // through to the number, as does -1.
    if (value >= 0 && value < info.count && info.names && info.names[value]) return info.names[value];
    return std::to_string(value) + " (not a known value)";
}

std::string FieldText::AssetPath(const std::shared_ptr<engine::Asset>& asset) {
    if (!asset) return "(none)";
    if (asset->Path().empty()) return asset->DisplayName() + " (made in code)";
    return "@" + asset->Path();
}

std::string FieldText::CurveSummary(const engine::AnimationCurve& curve) {
    if (curve.Length() == 0) return "no keys";
    char text[96];
    // snprintf cuts the text at the buffer's size instead of writing past it.
    std::snprintf(text, sizeof text, "%d key%s, %g to %g s", curve.Length(), curve.Length() == 1 ? "" : "s",
                  curve.StartTime(), curve.EndTime());
    return text;
}

std::string FieldText::EventSummary(engine::Event& event) {
    const auto& calls = event.PersistentCalls();
    if (calls.empty()) return "no calls";
    std::string text;
    for (const engine::PersistentCall& call : calls) {
        if (!text.empty()) text += ", ";
        engine::Component* target = call.target.Get();
        // A call without a target still shows its method: "(none).Open".
        text += (target ? ObjectPath(target) : std::string("(none)")) + "." + call.method;
    }
    return text;
}

bool FieldText::IsColour(std::string_view name, std::string_view holder) {
    auto says = [](std::string_view text) {
        std::string lower(text);
        // The lambda takes unsigned char because tolower is undefined for negative char values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower.find("color") != std::string::npos || lower.find("colour") != std::string::npos ||
               lower.find("tint") != std::string::npos;
    };
    return says(name) || says(holder);
}

}  // namespace inspector
