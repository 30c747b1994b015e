/*
 * Fills in one marker of the strip: its text, its position and its icons. Setup hides both icons,
 * so a bonus level's marker needs ShowBonus after Setup, not before.
 */
#include "game/ui/UIAmbiancesProgressionLevel.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/UiRect.h"
#include "toolkit/localization/TextWrapper.h"

namespace game {

void UIAmbiancesProgressionLevel::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "levelTxt", levelTxt);
    engine::Field(v, "rectTransform", rectTransform);
    engine::Field(v, "chestIcon", chestIcon);
    engine::Field(v, "bonusIcon", bonusIcon);
}

void UIAmbiancesProgressionLevel::Setup(int levelNum, float lRatio) {
    if (toolkit::TextWrapper* text = levelTxt.Get()) text->SetText(std::to_string(levelNum));
    // Both anchors get the same point, so the marker is pinned there and not stretched: an lRatio
    // of 0.25 puts it a quarter of the way across.
    if (engine::UiRect* rect = rectTransform.Get()) rect->SetAnchors(glm::vec2(lRatio, 0.5f), glm::vec2(lRatio, 0.5f));
    if (engine::SceneObject* icon = chestIcon.Get()) icon->SetActive(false);
    if (engine::SceneObject* icon = bonusIcon.Get()) icon->SetActive(false);
}

void UIAmbiancesProgressionLevel::ShowBonus() {
    if (engine::SceneObject* icon = bonusIcon.Get()) icon->SetActive(true);
}

}  // namespace game
