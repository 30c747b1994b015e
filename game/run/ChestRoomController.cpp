/*
 * Answers the chest-room questions by combining the run feature, the saved data and the
 * ChestRoomDef. Init supplies the last two; until then the key and level checks answer no and a
 * draw comes back empty.
 */
#include "game/run/ChestRoomController.h"

#include "game/app/AppController.h"
#include "game/app/SavedData.h"
#include "engine/math/Random.h"
#include "game/meta/ChestRoomDef.h"
#include "game/run/RandomPoolUtils.h"
#include "game/run/RunFeatures.h"
#include "toolkit/ab/ABFeatures.h"

namespace game {

void ChestRoomController::Init(AppController* app, std::shared_ptr<ChestRoomDef> chestRoomDef) {
    appController = app;
    def = std::move(chestRoomDef);
}

bool ChestRoomController::IsFeatureActive() { return IsRunFeatureActive(toolkit::ABFeatures::CHEST_ROOM); }

bool ChestRoomController::HaveMaxNbrKey() const {
    if (!appController || !def) return false;
    return appController->GetChestRoomKeyCount() >= def->nbrKeyForHaveChestRoom;
}

bool ChestRoomController::ShouldDisplayChestRoom() const { return IsFeatureActive() && HaveMaxNbrKey(); }

bool ChestRoomController::IsSpawnKeyLevel(std::int64_t levelIdx) const {
    if (!IsFeatureActive() || !appController || !def) return false;
    // startLevel counts from 1 and levelIdx from 0: a startLevel of 5 lets keys in from index 4.
    if (levelIdx < static_cast<std::int64_t>(def->startLevel) - 1) return false;
    const std::int64_t last = appController->Data().lastLevelKeyCollected;
    // With everyXLevels at 3 and the last key collected at index 4, index 7 is the first to
    // qualify again.
    return levelIdx - last >= def->everyXLevels;
}

bool ChestRoomController::ShouldSpawnKey(std::int64_t levelIdx) const {
    return IsFeatureActive() && !HaveMaxNbrKey() && IsSpawnKeyLevel(levelIdx);
}

ChestRoomController::Reward ChestRoomController::GetReward(engine::Random& random, int, bool) const {
    Reward reward;
    if (!def) return reward;
    // Both draws use the same generator, so swapping them would change what a given seed yields.
    reward.currencyReward = RandomPoolUtils::DrawElementFromPool(random, def->rewardUnlocksAfterRV.currencyRewardUnlocks);
    reward.hasBestReward = random.NextDouble() <= def->rewardUnlocksAfterRV.winBestRewardRatio;
    return reward;
}

bool ChestRoomController::ShouldAutoOpenShop() const {
    return IsFeatureActive() && appController && appController->Data().autoOpenShop;
}

}  // namespace game
