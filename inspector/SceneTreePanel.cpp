/*
 * Draws the scene's nodes as a tree or, while the filter holds text, as a flat list of matching
 * paths; both share one selection. Select also stores a node to reveal: the next full tree draw
 * opens its ancestors, scrolls to it and then forgets it. Checkboxes write to the nodes in the
 * middle of drawing, so the root lists are copied before they are walked.
 */
#include "inspector/SceneTreePanel.h"

#include <algorithm>
#include <cctype>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "inspector/FieldText.h"

namespace inspector {

namespace {

constexpr int kMaxFiltered = 300;  // enough to find a node; the tree has the rest

// True when `part` occurs anywhere in `text`, so "btn" finds "PlayBtn". The casts matter: tolower
// is undefined for negative values, which a plain char can hold for bytes outside ASCII.
bool ContainsNoCase(const std::string& text, const std::string& part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

// The active checkbox in front of a node's row.
void ActiveBox(engine::SceneObject& node) {
    bool active = node.ActiveSelf();
    if (ImGui::Checkbox("##active", &active)) node.SetActive(active);
    ImGui::SameLine();
}

}  // namespace

void SceneTreePanel::Select(engine::SceneObject& node) {
    selected_ = &node;
    reveal_ = &node;
}

void SceneTreePanel::Draw(engine::Scene& scene) {
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::InputTextWithHint("##filter", "find a node by name", &filter_);
    if (!filter_.empty()) {
        DrawFiltered(scene);
        return;
    }
    // A copy: a written field may create or destroy roots.
    const std::vector<engine::SceneObject*> roots = scene.Roots();
    for (engine::SceneObject* root : roots) DrawNode(*root);
    // Cleared after one full pass so the user can close those branches again. The filtered path
    // returns earlier, so a node picked there is still waiting when the filter is emptied.
    reveal_.Reset();
}

void SceneTreePanel::DrawNode(engine::SceneObject& node) {
    // Every row uses the same labels, "##active" and "node", so the node's id is what keeps their
    // ImGui state apart.
    ImGui::PushID(static_cast<int>(node.Id()));
    ActiveBox(node);
    const auto& children = node.GetTransform().Children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick |
                               ImGuiTreeNodeFlags_SpanAvailWidth;
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    engine::SceneObject* selected = selected_.Get();
    if (selected == &node) flags |= ImGuiTreeNodeFlags_Selected;
    engine::SceneObject* reveal = reveal_.Get();
    // Ancestors are forced open, but the revealed node itself stays as the user left it.
    if (reveal && reveal != &node && reveal->GetTransform().IsChildOf(&node.GetTransform()))
        ImGui::SetNextItemOpen(true);
    if (!node.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool open = ImGui::TreeNodeEx("node", flags, "%s", node.Name().c_str());
    if (!node.ActiveInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow opens or closes the row without moving the selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &node;
    if (reveal == &node) ImGui::SetScrollHereY(0.5f);
    if (open) {
        // Indices, not iterators: a checkbox may change the children.
        for (std::size_t i = 0; i < children.size(); ++i) DrawNode(children[i]->Owner());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void SceneTreePanel::DrawFiltered(engine::Scene& scene) {
    int shown = 0;
    engine::SceneObject* selected = selected_.Get();
    for (engine::SceneObject* root : std::vector<engine::SceneObject*>(scene.Roots())) {
        root->WalkDown(engine::Search{true, true}, [&](const engine::SceneObject& found) {
            if (!ContainsNoCase(found.Name(), filter_)) return true;
            auto& node = const_cast<engine::SceneObject&>(found);
            ImGui::PushID(static_cast<int>(node.Id()));
            ActiveBox(node);
            const std::string path = FieldText::NodePath(node);
            // Select rather than a plain assignment, so that the tree opens down to this node once
            // the filter is cleared.
            if (ImGui::Selectable(path.c_str(), selected == &node)) Select(node);
            ImGui::PopID();
            // Returning false ends the walk: the 300th match gives 300 < 300. The check after the
            // walk then stops the loop over the remaining roots.
            return ++shown < kMaxFiltered;
        });
        if (shown >= kMaxFiltered) {
            ImGui::TextDisabled("(more: type more of the name)");
            break;
        }
    }
    if (shown == 0) ImGui::TextDisabled("no node has '%s' in its name", filter_.c_str());
}

}  // namespace inspector
