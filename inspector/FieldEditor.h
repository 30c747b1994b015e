#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/serial/FieldVisitor.h"

namespace engine {
class SceneObject;
}

namespace inspector {

// Draws the fields a type's Visit lists, one widget per field, and writes
// what the designer changes straight into the object: the same field list
// the loader reads, so every designer field is here and nothing else.
//   bool: checkbox; int, int64, float, double: drags (double-click or
//   Ctrl+click to type); text: a text box; vec2/3/4: drags, or a colour
//   editor when FieldText::IsColour says the field is a colour; quat: Euler
//   degrees (pitch, yaw, roll); enum: a list of its names; references: the
//   target's scene path (read only, with a button to select the target);
//   data assets: their path, opening onto the asset's own fields; lists and
//   records: tree nodes; curves, events and free-form data: one-line summaries.
// Each field has a path like the loader's error messages ("colors[1].value").
// Must be used between ImGui::NewFrame and ImGui::Render.
class FieldEditor final : public engine::FieldVisitor {
public:
    FieldEditor() = default;

    // Gives the keyboard to the field at `path` when it is drawn (once), as a
    // typing box; the tree nodes on the way are opened.
    void FocusField(std::string path) { focus_ = std::move(path); }
    // The field asked for was drawn in this pass, and was given the keyboard
    // (a field out of view is scrolled to first: draw again to focus it).
    bool FocusSeen() const { return focusSeen_; }
    bool FocusTaken() const { return focusTaken_; }

    // Called when the designer asks to see a reference's target.
    std::function<void(engine::SceneObject&)> onSelect;

    // A field was written in this pass, and the path of the last one.
    bool Changed() const { return changed_; }
    const std::string& LastChanged() const { return lastChanged_; }
    // Problems a data asset reported after one of its fields was written
    // ("defs/CoreDef: RunningSpeed: ...").
    const std::vector<std::string>& AssetProblems() const { return assetProblems_; }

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
    void Value(const char* name, engine::AnimationCurve& v) override;
    void Enum(const char* name, int& v, engine::EnumInfo info) override;
    void Reference(const char* name, const engine::RefSlot& slot) override;
    void AssetReference(const char* name, const engine::AssetSlot& slot) override;
    void List(const char* name, engine::ListSlot& list) override;
    void Record(const char* name, engine::RecordSlot& record) override;
    void EventField(const char* name, engine::Event& event) override;

private:
    class Row;
    struct Holder {
        std::string path;
        std::string name;
        std::size_t index = 0;  // the element being drawn, for lists
        bool isList = false;
    };
    std::string PathOf(const char* name) const;
    std::string LabelOf(const char* name) const;
    const std::string& HolderName() const;
    // Opens the next tree node when the focus lies below `path`.
    void OpenTowardFocus(const std::string& path);
    template <class T>
    void Write(T& field, const T& value, const std::string& path);

    std::vector<Holder> holders_;
    std::string focus_;
    bool focusSeen_ = false, focusTaken_ = false;
    bool changed_ = false;
    std::string lastChanged_;
    std::vector<std::string> assetProblems_;
};

}  // namespace inspector
