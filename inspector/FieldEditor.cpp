/*
 * Turns the field visits that serve loading into ImGui widgets: an object's Visit calls one
 * overload here for each field, and that overload draws the value and writes it back if edited.
 * holders_ is the stack of open assets, lists and records, from which PathOf builds a field's full
 * path; the path serves as ImGui id, as focus target and as the record of the last change. Simple
 * fields use a Row for their scope, while those that nest push the id themselves and visit their
 * contents only when open. Pushes and pops must stay balanced on every way out.
 */
#include "inspector/FieldEditor.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Log.h"
#include "engine/serial/Asset.h"
#include "inspector/FieldText.h"

namespace inspector {

namespace {

// Drags move a value by about a hundredth of itself, so both a speed of 6
// and a price of 5000 tune comfortably.
float DragSpeed(double value) { return static_cast<float>(std::max(0.01, std::abs(value) * 0.01)); }

// The pointer is valid only while the string lives, so it must not be given a temporary that ends
// before the widget call.
const char* Text(const std::string& s) { return s.c_str(); }

}  // namespace

// One field's widget scope: its own ImGui id (the field path) and, when the
// field is the one asked for, the keyboard focus.
class FieldEditor::Row {
public:
    // The full path is the id, so fields with the same label in different records do not share
    // widget state.
    Row(FieldEditor& editor, const char* name) : path(editor.PathOf(name)), label(editor.LabelOf(name)) {
        ImGui::PushID(path.c_str());
        // focusTaken_ makes the focus a single event; without it the keyboard would be pulled back
        // to this field on every frame.
        if (!editor.focus_.empty() && !editor.focusTaken_ && path == editor.focus_) {
            editor.focusSeen_ = true;
            // ImGui counts only the widgets in view to find the one to focus,
            // so the row is scrolled into view first and focused once there.
            if (ImGui::IsRectVisible(ImVec2(std::max(1.0f, ImGui::GetContentRegionAvail().x), ImGui::GetFrameHeight()))) {
                // Applies to the next widget drawn, so a Row has to be made directly before its
                // field's widget.
                ImGui::SetKeyboardFocusHere();
                editor.focusTaken_ = true;
            } else {
                ImGui::SetScrollHereY(0.35f);
            }
        }
    }
    // Pops the id on every way out of a field, including the early returns in Enum.
    ~Row() { ImGui::PopID(); }
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    const std::string path;
    const std::string label;
};

// A field without a name is a list element and takes the list's path with its index. Inside a list
// "waves", the third element is "waves[2]" and its field "speed" is "waves[2].speed".
std::string FieldEditor::PathOf(const char* name) const {
    if (holders_.empty()) return name ? name : "";
    const Holder& h = holders_.back();
    if (!name) return h.path + "[" + std::to_string(h.index) + "]";
    return h.path.empty() ? std::string(name) : h.path + "." + name;
}

std::string FieldEditor::LabelOf(const char* name) const {
    if (name) return name;
    return holders_.empty() ? std::string("[0]") : "[" + std::to_string(holders_.back().index) + "]";
}

// Finds the nearest enclosing holder that has a name. The elements of a list have none, so the
// colour test can still judge "[0]" by the name of its list.
const std::string& FieldEditor::HolderName() const {
    static const std::string none;
    for (auto it = holders_.rbegin(); it != holders_.rend(); ++it)
        if (!it->name.empty()) return it->name;
    return none;
}

// Opens the node at path if the wanted field lies inside it. For the focus "a.b[1]" the path "a.b"
// matches because "[" follows, while for "a.bc" it does not, since the next character only
// continues a name.
void FieldEditor::OpenTowardFocus(const std::string& path) {
    if (focus_.size() <= path.size() || focus_.compare(0, path.size(), path) != 0) return;
    const char next = focus_[path.size()];
    if (next == '.' || next == '[') ImGui::SetNextItemOpen(true);
}

// All edits end here, which keeps changed_ and lastChanged_ in step with the fields. The overloads
// edit a copy and call this only when ImGui reports a change.
template <class T>
void FieldEditor::Write(T& field, const T& value, const std::string& path) {
    field = value;
    changed_ = true;
    lastChanged_ = path;
}

void FieldEditor::Value(const char* name, bool& v) {
    Row row(*this, name);
    bool x = v;
    if (ImGui::Checkbox(Text(row.label), &x)) Write(v, x, row.path);
}

void FieldEditor::Value(const char* name, int& v) {
    Row row(*this, name);
    int x = v;
    if (ImGui::DragInt(Text(row.label), &x, DragSpeed(x))) Write(v, x, row.path);
}

void FieldEditor::Value(const char* name, std::int64_t& v) {
    Row row(*this, name);
    std::int64_t x = v;
    if (ImGui::DragScalar(Text(row.label), ImGuiDataType_S64, &x, DragSpeed(static_cast<double>(x))))
        Write(v, x, row.path);
}

void FieldEditor::Value(const char* name, float& v) {
    Row row(*this, name);
    float x = v;
    if (ImGui::DragFloat(Text(row.label), &x, DragSpeed(x), 0.0f, 0.0f, "%.3f")) Write(v, x, row.path);
}

void FieldEditor::Value(const char* name, double& v) {
    Row row(*this, name);
    double x = v;
    if (ImGui::DragScalar(Text(row.label), ImGuiDataType_Double, &x, DragSpeed(x), nullptr, nullptr, "%.4f"))
        Write(v, x, row.path);
}

void FieldEditor::Value(const char* name, std::string& v) {
    Row row(*this, name);
    std::string x = v;
    if (ImGui::InputText(Text(row.label), &x)) Write(v, x, row.path);
}

void FieldEditor::Value(const char* name, glm::vec2& v) {
    Row row(*this, name);
    glm::vec2 x = v;
    // One speed serves both components and follows the larger: (3, -200) moves by 2 a step.
    if (ImGui::DragFloat2(Text(row.label), &x.x, DragSpeed(std::max(std::abs(x.x), std::abs(x.y)))))
        Write(v, x, row.path);
}

void FieldEditor::Value(const char* name, glm::vec3& v) {
    Row row(*this, name);
    glm::vec3 x = v;
    // The same three floats are a colour or a vector depending on the names of the field and its
    // holder. The HDR flag lets colour values go above 1.
    const bool edited = FieldText::IsColour(row.label, HolderName())
                            ? ImGui::ColorEdit3(Text(row.label), &x.x, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_HDR)
                            : ImGui::DragFloat3(Text(row.label), &x.x, 0.05f);
    if (edited) Write(v, x, row.path);
}

void FieldEditor::Value(const char* name, glm::vec4& v) {
    Row row(*this, name);
    glm::vec4 x = v;
    const bool edited =
        FieldText::IsColour(row.label, HolderName())
            ? ImGui::ColorEdit4(Text(row.label), &x.x,
                                ImGuiColorEditFlags_Float | ImGuiColorEditFlags_HDR | ImGuiColorEditFlags_AlphaBar)
            : ImGui::DragFloat4(Text(row.label), &x.x, 0.05f);
    if (edited) Write(v, x, row.path);
}

void FieldEditor::Value(const char* name, glm::quat& v) {
    Row row(*this, name);
    // Edited as Euler angles in degrees. The quaternion is rebuilt only after an edit, so merely
    // showing it does not alter it through conversion.
    glm::vec3 degrees = engine::MathUtil::ToEuler(v);
    if (ImGui::DragFloat3(Text(row.label), &degrees.x, 0.5f, 0.0f, 0.0f, "%.1f deg"))
        Write(v, engine::MathUtil::Euler(degrees), row.path);
}

void FieldEditor::Value(const char* name, nlohmann::json& v) {
    Row row(*this, name);
    std::string text = v.dump();
    // Text over 60 characters is cut to 57 plus three dots, 60 in all. The value is shown but
    // cannot be edited here.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    ImGui::LabelText(Text(row.label), "%s", text.c_str());
}

void FieldEditor::Value(const char* name, engine::AnimationCurve& v) {
    Row row(*this, name);
    ImGui::LabelText(Text(row.label), "curve: %s", FieldText::CurveSummary(v).c_str());
}

void FieldEditor::Enum(const char* name, int& v, engine::EnumInfo info) {
    Row row(*this, name);
    if (info.count <= 0) {  // an enum without names: its number
        int x = v;
        if (ImGui::DragInt(Text(row.label), &x, 0.1f)) Write(v, x, row.path);
        return;
    }
    const std::string shown = FieldText::EnumName(v, info);
    // EndCombo may be called only when BeginCombo returned true, so a closed combo leaves here.
    if (!ImGui::BeginCombo(Text(row.label), shown.c_str())) return;
    for (int i = 0; i < info.count; ++i) {
        const bool selected = i == v;
        // Picking the entry that is already set does not count as an edit.
        if (ImGui::Selectable(info.names[i], selected) && !selected) Write(v, i, row.path);
        if (selected) ImGui::SetItemDefaultFocus();
    }
    ImGui::EndCombo();
}

void FieldEditor::Reference(const char* name, const engine::RefSlot& slot) {
    Row row(*this, name);
    engine::Object* target = slot.Get();
    engine::SceneObject* node = nullptr;
    // A component leads to the node that owns it, and a node stands for itself. Any other target,
    // or none, leaves node null and gets no select button.
    if (auto* c = dynamic_cast<engine::Component*>(target); c && c->HasOwner())
        node = &c->Owner();
    else
        node = dynamic_cast<engine::SceneObject*>(target);
    // Only nodes of the running scene can be selected; templates wait in a store.
    if (node && node->GetScene().IsLive() && onSelect) {
        if (ImGui::SmallButton(">")) onSelect(*node);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Select %s", node->Name().c_str());
        ImGui::SameLine();
    }
    // Long paths keep their end, where the node and the type are.
    const std::string path = FieldText::ObjectPath(target);
    // Each pass of the loop below replaces the first four characters with three dots, so the text
    // gets one character shorter: "abcdefgh", "...efgh", "...fgh". It stops once the text fits or
    // is down to four characters.
    std::string shown = path;
    const float room = ImGui::CalcItemWidth() - ImGui::GetStyle().FramePadding.x * 2.0f;
    while (shown.size() > 4 && ImGui::CalcTextSize(shown.c_str()).x > room) shown = "..." + shown.substr(4);
    ImGui::LabelText(Text(row.label), "%s", shown.c_str());
    // The full path is offered as a tooltip only when the row shows a shortened one.
    if (shown != path && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", path.c_str());
}

void FieldEditor::AssetReference(const char* name, const engine::AssetSlot& slot) {
    const std::string path = PathOf(name);
    std::shared_ptr<engine::Asset> asset = slot.get(slot.field);
    if (!asset) {
        Row row(*this, name);
        ImGui::LabelText(Text(row.label), "(none)");
        return;
    }
    ImGui::PushID(path.c_str());
    OpenTowardFocus(path);
    const std::string label = LabelOf(name) + "  " + FieldText::AssetPath(asset);
    const bool open = ImGui::TreeNode("asset", "%s", label.c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("A data asset: shared by everything that names it");
    // The contents are visited only while the node is open, so assets that refer to each other end
    // at the first closed node.
    if (open) {
        // The asset's own check runs again after an edit, as after loading,
        // so that what it derives from its fields follows them.
        const bool changedBefore = changed_;
        // Cleared so that after the visit it tells whether this asset was edited; the earlier
        // value is merged back below.
        changed_ = false;
        holders_.push_back({path, LabelOf(name)});
        asset->Visit(*this);
        holders_.pop_back();
        if (changed_) {
            engine::AssetProblems problems;
            asset->AfterLoad(problems);
            // Problems are both logged and kept in assetProblems_, and the edit itself stays in
            // place.
            for (const auto& [field, what] : problems.items) {
                assetProblems_.push_back(asset->Path() + ": " + field + ": " + what);
                engine::Log::Warning("Inspector: " + assetProblems_.back());
            }
        }
        // Restores an edit made before this asset, so the caller sees a change from either source.
        changed_ = changed_ || changedBefore;
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void FieldEditor::List(const char* name, engine::ListSlot& list) {
    const std::string path = PathOf(name);
    ImGui::PushID(path.c_str());
    OpenTowardFocus(path);
    const std::size_t size = list.Size();
    // The id is the fixed word "list", apart from the visible text, so the node stays open when
    // the count in its label changes.
    const bool open = ImGui::TreeNode("list", "%s (%zu)", LabelOf(name).c_str(), size);
    if (open) {
        holders_.push_back({path, name ? name : "", 0, true});
        for (std::size_t i = 0; i < size; ++i) {
            // Set before the visit, because PathOf and LabelOf read it for the unnamed element.
            // Anything pushed by the previous element is popped by now, so the back of the stack
            // is this list again.
            holders_.back().index = i;
            list.VisitElement(i, *this);
        }
        holders_.pop_back();
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void FieldEditor::Record(const char* name, engine::RecordSlot& record) {
    const std::string path = PathOf(name);
    ImGui::PushID(path.c_str());
    OpenTowardFocus(path);
    // TreePop belongs to an open node only, whereas PopID below matches a push that happens in
    // either case.
    if (ImGui::TreeNode("record", "%s", LabelOf(name).c_str())) {
        holders_.push_back({path, name ? name : ""});
        record.VisitFields(*this);
        holders_.pop_back();
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void FieldEditor::EventField(const char* name, engine::Event& event) {
    Row row(*this, name);
    // Events are shown as a summary and cannot be edited here.
    ImGui::LabelText(Text(row.label), "%s", FieldText::EventSummary(event).c_str());
}

}  // namespace inspector
