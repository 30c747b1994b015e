/*
 * Maps a richness value to a level from CoreDef, then updates the gauge, the label and the outfit
 * objects. Forced updates record the level silently; others raise the change events when the level
 * differs from the recorded one.
 */
#include "game/player/VisualPlayerRichPoor.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/FieldVisitor.h"
#include "game/player/PlayerGauge.h"
#include "game/player/RichLevelObject.h"
#include "toolkit/haptics/VibrationManager.h"

namespace game {

VisualPlayerRichPoor::VisualPlayerRichPoor(const VisualPlayerRichPoor& other)
    : CoreBehaviour(other), playerGauge(other.playerGauge) {}

void VisualPlayerRichPoor::Visit(engine::FieldVisitor& v) { engine::Field(v, "playerGauge", playerGauge); }

const std::vector<engine::Ref<RichLevelObject>>& VisualPlayerRichPoor::LevelsObjets() {
    if (!levelsGathered_) {
        // Set before the search, so even an empty result is kept and objects added later are not
        // picked up.
        levelsGathered_ = true;
        for (RichLevelObject* o : Owner().GetComponentsInChildren<RichLevelObject>(engine::Search{true, true}))
            levelsObjets_.emplace_back(o);
    }
    return levelsObjets_;
}

void VisualPlayerRichPoor::UpdateRichPoorValue(int v, bool init, bool /*isForce*/) {
    ChangeStatus(v, init);
    if (init) lastChange_ = v;
    CoreDef* def = GetCoreDef();
    if (!def) return;
    const TypeRich level = def->GetTextRich(v);
    // Shows the objects whose level name matches exactly and hides the rest.
    for (const auto& o : LevelsObjets())
        if (o) o->Owner().SetActive(o->level == level.text);
}

void VisualPlayerRichPoor::ForceGaugeValue(int v) {
    if (playerGauge) playerGauge->UpdateGauge(v, true);
}

void VisualPlayerRichPoor::ChangeStatus(int v, bool force) {
    if (playerGauge) playerGauge->UpdateGauge(v, force);
    CoreDef* def = GetCoreDef();
    if (!def) return;
    const TypeRich level = def->GetTextRich(v);
    if (force) {
        // Start, revive and the shop display change the label silently.
        if (playerGauge) playerGauge->ChangeStatus(level.locKey, level.color);
        lastTypeRich_ = level;
        hasLastTypeRich_ = true;
        return;
    }
    if (hasLastTypeRich_ && level == lastTypeRich_) return;
    // Compares with the value at the last level change, so it must run before lastChange_ is
    // overwritten: after a change at 60, another at 55 reports false.
    onChangeCloth(v >= lastChange_);
    lastChange_ = v;
    if (playerGauge) playerGauge->ChangeStatus(level.locKey, level.color);
    lastTypeRich_ = level;
    hasLastTypeRich_ = true;
    toolkit::VibrationManager::Vibrate(toolkit::VibrationType::MEDIUM);
    onChangeStatus(level, level.color);
}

}  // namespace game
