#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/serial/FieldVisitor.h"

namespace engine {
class Asset;
class AnimationCurve;
class Event;
class Object;
class SceneObject;
}  // namespace engine

namespace inspector {

// The words the inspector shows for values that are not plain numbers: where
// a reference points, an enum's name, a data asset's path, summaries of curves
// and events. Kept apart from the widgets so that they read the same in every
// panel.
struct FieldText {
    // "Game/Level/Player" for a scene object; a component adds ":Type"
    // ("Game/Level/Player:MovePlayer"); objects of a template (not in the
    // running scene) read "template Cash/Visual"; null reads "(none)".
    static std::string ObjectPath(const engine::Object* object);
    static std::string NodePath(const engine::SceneObject& node);
    // The registered type name of a component ("Transform" for transforms).
    static std::string TypeName(const engine::Object& object);
    // The value's name, or "7 (not a known value)" outside the names.
    static std::string EnumName(int value, engine::EnumInfo info);
    // "@defs/CoreDef", or "(none)".
    static std::string AssetPath(const std::shared_ptr<engine::Asset>& asset);
    // "3 keys, 0 to 1.5 s" or "no keys".
    static std::string CurveSummary(const engine::AnimationCurve& curve);
    // "Target:Type.Method, ..." or "no calls".
    static std::string EventSummary(engine::Event& event);
    // True when a vector field is a colour: its own name or the name of the
    // list or record holding it says so ("color", "colour", "tint", any case).
    static bool IsColour(std::string_view name, std::string_view holder);
};

}  // namespace inspector
