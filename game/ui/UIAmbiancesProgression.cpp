/*
 * Draws the strip that shows how far the player is through the current block of levels, with the
 * block's ambiance and the next one at its ends. Refresh rebuilds the whole strip from the
 * ambiance controller and runs again on its change event. Victory then moves the gauge on by one
 * level and uses the bonus marker Refresh remembered. Setup must supply the app before Refresh for
 * bonus levels to be marked.
 */
#include "game/ui/UIAmbiancesProgression.h"

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "game/ambiance/AmbianceController.h"
#include "game/ambiance/AmbianceDef.h"
#include "game/ambiance/AmbiancesDef.h"
#include "game/app/AppController.h"
#include "game/run/CoreController.h"
#include "game/ui/UIAmbiancesProgressionLevel.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/ui/UIIncrementableGauge.h"

namespace game {

namespace {

void SetText(const engine::Ref<toolkit::TextWrapper>& text, std::int64_t value) {
    if (toolkit::TextWrapper* t = text.Get()) t->SetText(std::to_string(value));
}

// An ambiance without a thumbnail leaves the previous sprite in place.
void SetThumb(const engine::Ref<engine::Image>& image, const std::shared_ptr<AmbianceDef>& ambiance) {
    if (engine::Image* i = image.Get(); i && ambiance && !ambiance->thumb.empty()) i->sprite = ambiance->thumb;
}

}  // namespace

void UIAmbiancesProgression::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "progression", progression);
    engine::Field(v, "thumbCurrent", thumbCurrent);
    engine::Field(v, "thumbAfter", thumbAfter);
    engine::Field(v, "levelStart", levelStart);
    engine::Field(v, "levelEnd", levelEnd);
    engine::Field(v, "levelPrefab", levelPrefab);
    engine::Field(v, "levelCont", levelCont);
    engine::Field(v, "unlockObject", unlockObject);
}

// Stores the app without redrawing; a later Refresh picks it up.
void UIAmbiancesProgression::Setup(AppController* app) { appController = app; }

AmbianceController* UIAmbiancesProgression::Ambiance() const { return AmbianceController::Instance(); }

// Falls back to 1 so that the divisions and remainders by the block size never meet zero.
std::int64_t UIAmbiancesProgression::BlockSize() const {
    AmbianceController* ambiance = Ambiance();
    return ambiance && ambiance->changeAmbianceSectionCount > 0 ? ambiance->changeAmbianceSectionCount : 1;
}

void UIAmbiancesProgression::OnStart() { Subscribe(); }

void UIAmbiancesProgression::Subscribe() {
    AmbianceController* ambiance = Ambiance();
    // Returning early for the same controller lets Refresh call this repeatedly without adding a
    // second listener.
    if (!ambiance || subscribedTo_.Get() == ambiance) return;
    // listener_ belongs to the old controller, so it is removed there before being overwritten.
    if (AmbianceController* old = subscribedTo_.Get()) old->OnAmbianceChange.RemoveListener(listener_);
    subscribedTo_ = ambiance;
    listener_ = ambiance->OnAmbianceChange.AddListener(this, [this] { Refresh(); }, "UIAmbiancesProgression.Refresh");
}

void UIAmbiancesProgression::OnDestroy() {
    if (AmbianceController* ambiance = subscribedTo_.Get()) ambiance->OnAmbianceChange.RemoveListener(listener_);
    subscribedTo_ = nullptr;
}

void UIAmbiancesProgression::Refresh() {
    AmbianceController* ambiance = Ambiance();
    if (!ambiance || !ambiance->ambiancesDef) return;
    // A controller that came after this strip's first frame is followed from now on.
    Subscribe();
    const auto& list = ambiance->ambiancesDef->ambiances;
    const std::int64_t n = BlockSize();

    // A negative index counts as level 0, which also keeps the remainders below from going
    // negative.
    const std::int64_t levelIdx = ambiance->CurrentLevelIdx() < 0 ? 0 : ambiance->CurrentLevelIdx();
    // The block is the level's: the controller leaves its indices as they
    // were on a bonus level, which is still 0 when a session starts on one.
    const std::int64_t block = levelIdx / n;
    if (!list.empty()) {
        const auto count = static_cast<std::int64_t>(list.size());
        // The ambiances repeat: with 3 in the list, block 5 shows entry 2 and wraps to entry 0 as
        // the next.
        const std::int64_t real = block % count;
        SetThumb(thumbCurrent, list[static_cast<std::size_t>(real)]);
        SetThumb(thumbAfter, list[static_cast<std::size_t>((real + 1) % count)]);
    }

    // With blocks of 5, level index 7 is in block 1 and sets the gauge to 2 / 5 = 0.4.
    if (toolkit::UIIncrementableGauge* gauge = progression.Get())
        gauge->QuickResetToLevel(0, static_cast<float>(levelIdx % n) / static_cast<float>(n), true);

    // The old markers leave at once: the new ones take their places this frame.
    if (engine::Transform* cont = levelCont.Get()) {
        // Works on a copy, so removing children cannot disturb the loop.
        const std::vector<engine::Transform*> old = cont->Children();
        for (engine::Transform* child : old) {
            child->Owner().SetActive(false);
            engine::Destroy(&child->Owner());
        }
    }
    // The remembered marker was among those just destroyed; a block without a bonus level must
    // leave none for Victory to find.
    bonusLevel = nullptr;
    bonusLevelIdx = -1;

    // Labels count from 1 while indices count from 0: block 1 of 5 levels runs from label 6 to
    // label 11, the first level of the next block.
    const std::int64_t start = block * n + 1;
    SetText(levelStart, start);
    SetText(levelEnd, start + n);

    AppController* app = appController.Get();
    CoreController* core = app ? app->coreGame.Get() : nullptr;
    const std::int64_t playerLevel = app ? app->GetPlayerLevel() : 0;
    UIAmbiancesProgressionLevel* prefab = levelPrefab.Get();
    engine::Transform* cont = levelCont.Get();
    if (prefab && cont) {
        // Starts at 1 because the block's first level sits at the start label; 5 levels give 4
        // markers, and a block of 1 gives none.
        for (std::int64_t i = 1; i < n; ++i) {
            UIAmbiancesProgressionLevel* marker = GetScene().Instantiate(*prefab, cont);
            if (!marker) continue;
            marker->Owner().SetName("Level" + std::to_string(start + i));
            // The position is a fraction of the strip on the gauge's scale: in the block starting
            // at 6, level 8 stands at 2 / 5 = 0.4.
            marker->Setup(static_cast<int>(start + i), static_cast<float>(i) / static_cast<float>(n));
            // Back to the 0-based index: label 8 is index 7.
            const std::int64_t idx = start + i - 1;
            if (core && core->IsBonusLevel(idx)) {
                // If a block holds several bonus levels, the last one is remembered.
                bonusLevel = marker;
                bonusLevelIdx = static_cast<int>(idx);
                if (idx >= playerLevel) marker->ShowBonus();  // still ahead
            }
        }
    }
    if (engine::SceneObject* unlock = unlockObject.Get()) unlock->SetActive(false);
}

void UIAmbiancesProgression::Victory() {
    AmbianceController* ambiance = Ambiance();
    if (!ambiance) return;
    const std::int64_t n = BlockSize();
    const std::int64_t levelIdx = ambiance->CurrentLevelIdx() < 0 ? 0 : ambiance->CurrentLevelIdx();
    // Counts the current level as done: index 7 in blocks of 5 gives 3 and a target of 0.6. The
    // last level of a block gives 5 / 5, a full gauge, not a wrap to 0.
    const std::int64_t p = levelIdx % n + 1;
    if (toolkit::UIIncrementableGauge* gauge = progression.Get())
        gauge->SetTargetValue(static_cast<float>(p) / static_cast<float>(n), 0);
    // The block's end is the fifth level whatever the block's length.
    if (p == kBlockCompleteStep)
        if (engine::SceneObject* unlock = unlockObject.Get()) unlock->SetActive(true);
    AppController* app = appController.Get();
    // Matches when the player level is already one past the bonus level, so bonus index 7 needs
    // player level 8.
    if (UIAmbiancesProgressionLevel* bonus = bonusLevel.Get(); bonus && app && bonusLevelIdx == app->GetPlayerLevel() - 1)
        bonus->ShowBonus();
}

}  // namespace game
