/*
 * Switches a localized label to another key and tints its text; with no label set it does nothing.
 */
#include "game/ui/SizePrefabUI.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/UiText.h"
#include "toolkit/localization/LocalizedText.h"

namespace game {

void SizePrefabUI::Visit(engine::FieldVisitor& v) { engine::Field(v, "locText", locText); }

void SizePrefabUI::SetText(const std::string& locKey, const glm::vec4& color) {
    toolkit::LocalizedText* label = locText.Get();
    if (!label) return;
    label->ChangeKey(locKey);
    // The search starts from the label's object; if it finds no text, the key has still been
    // changed and the colour is dropped.
    if (auto* text = label->Owner().GetComponentInChildren<engine::UiText>(engine::Search{true, true}))
        text->color = color;
}

}  // namespace game
