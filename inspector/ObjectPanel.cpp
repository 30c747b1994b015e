/*
 * Draws the selected node's name, active flag, placement and components, and writes edits straight
 * into the running scene. For each open header a new FieldEditor is passed through the field list,
 * then asked what changed and whether the wanted field got the keyboard. A request made by Focus
 * is kept across frames while its field still has to be scrolled to; its text then moves to
 * typing_, which a later Draw sends to ImGui. Problems are stored by component id, so they outlast
 * the frame of the edit.
 */
#include "inspector/ObjectPanel.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Log.h"
#include "engine/serial/Asset.h"
#include "inspector/FieldEditor.h"
#include "inspector/FieldText.h"

namespace inspector {

namespace {

// A node's local placement as a field list, so that it is edited with the
// same widgets as every component field.
struct Placement {
    glm::vec3 position{0.0f};
    // glm's constructor takes w first, so this is no rotation.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    void Visit(engine::FieldVisitor& v) {
        engine::Field(v, "position", position);
        engine::Field(v, "rotation", rotation);
        engine::Field(v, "scale", scale);
    }
};

const ImVec4 kProblem(1.0f, 0.45f, 0.35f, 1.0f);

}  // namespace

void ObjectPanel::Focus(std::string component, std::string field, std::string typed) {
    focusComponent_ = std::move(component);
    focusField_ = std::move(field);
    focusTyped_ = std::move(typed);
}

void ObjectPanel::DrawPlacement(engine::SceneObject& node, bool& focusDone) {
    const bool focusHere = focusComponent_ == "Transform";
    // A folded header returns early below, and its fields would not be visited.
    if (focusHere) ImGui::SetNextItemOpen(true);
    if (!ImGui::CollapsingHeader("Transform")) return;
    engine::Transform& t = node.GetTransform();
    // The editor writes to this copy; the transform changes only through the setters at the end.
    Placement p{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    FieldEditor editor;
    if (focusHere) editor.FocusField(focusField_);
    p.Visit(editor);
    // The field was drawn but is still out of view, so the request must last another frame.
    if (focusHere && editor.FocusSeen() && !editor.FocusTaken()) focusDone = false;
    if (!editor.Changed()) return;
    // Through the setters, so that the world placement and physics follow.
    t.SetLocalPositionAndRotation(p.position, p.rotation);
    t.SetLocalScale(p.scale);
}

void ObjectPanel::Draw(engine::SceneObject& node, const std::function<void(engine::SceneObject&)>& select) {
    // The field takes the keyboard a frame after it was focused.
    if (!typing_.empty() && ImGui::IsAnyItemActive()) {
        // Sent only once some item is active, since the characters need a text box to go to. With
        // "=25", one Draw focuses the field and a later one types 25.
        ImGui::GetIO().AddInputCharactersUTF8(typing_.c_str());
        typing_.clear();
    }
    // Gives each node its own widget ids, so that open headers and half-typed text do not carry
    // over to the next node selected.
    ImGui::PushID(static_cast<int>(node.Id()));
    bool active = node.ActiveSelf();
    if (ImGui::Checkbox("##active", &active)) node.SetActive(active);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Active");
    ImGui::SameLine();
    std::string name = node.Name();
    if (ImGui::InputText("##name", &name)) node.SetName(name);
    ImGui::TextDisabled("%s, layer %s", FieldText::NodePath(node).c_str(),
                        engine::Layers::LayerToName(node.Layer()).c_str());

    bool focusDone = true;
    DrawPlacement(node, focusDone);
    // By index: a written field may make a component add or remove others.
    const auto& components = node.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        engine::Component* c = components[i].get();
        // DrawPlacement has already drawn the transform.
        if (c == &node.GetTransform() || c->IsDestroying()) continue;
        const std::string type = FieldText::TypeName(*c);
        // Two components of the same type have the same header text; the pointer keeps their ids
        // apart.
        ImGui::PushID(c);
        const bool focusHere = !focusComponent_.empty() && type == focusComponent_;
        if (focusHere) ImGui::SetNextItemOpen(true);
        if (ImGui::CollapsingHeader(type.c_str())) {
            bool enabled = c->Enabled();
            if (ImGui::Checkbox("enabled", &enabled)) c->SetEnabled(enabled);
            FieldEditor editor;
            editor.onSelect = select;
            if (focusHere && !focusField_.empty()) editor.FocusField(focusField_);
            c->Visit(editor);
            // A field seen but not focused keeps the request alive. One that was not seen is
            // reported, and the request ends with this Draw.
            if (focusHere && !focusField_.empty() && !editor.FocusTaken()) {
                if (editor.FocusSeen())
                    focusDone = false;  // scrolled to it: focus it next frame
                else
                    engine::Log::Warning("Inspector: " + type + " has no field '" + focusField_ + "'");
            }
            if (editor.Changed()) {
                // Checked only after an edit. The stored list is replaced, not added to, so a
                // problem that has been put right disappears.
                engine::AssetProblems problems;
                c->CheckTemplate(problems);
                std::vector<std::string>& shown = problems_[c->Id()];
                shown = editor.AssetProblems();
                for (const auto& [field, what] : problems.items) shown.push_back(field + ": " + what);
            }
            // Outside the check for changes, so that earlier problems stay visible on frames
            // without an edit.
            if (auto it = problems_.find(c->Id()); it != problems_.end())
                for (const std::string& problem : it->second) ImGui::TextColored(kProblem, "%s", problem.c_str());
        }
        ImGui::PopID();
    }
    // Asked for once: the designer may close it again.
    if (focusDone) {
        // A request for a component alone has no field to type into, so its text is dropped.
        if (!focusField_.empty()) typing_ = std::move(focusTyped_);
        focusComponent_.clear();
        focusField_.clear();
        focusTyped_.clear();
    }
    ImGui::PopID();
}

}  // namespace inspector
