#pragma once

#include <memory>
#include <vector>

#include "engine/serial/Asset.h"
#include "game/meta/CurrencyReward.h"
#include "game/run/RandomPoolUtils.h"

namespace game {

// Chest room tuning, held by MetaDef.
class ChestRoomDef : public engine::Asset {
public:
    using WinCurrenciesPoolElem = RandomPoolElement<std::shared_ptr<CurrencyReward>>;

    // What every chest may hold.
    struct RewardsDef {
        std::vector<WinCurrenciesPoolElem> currencyRewardUnlocks;  // weighted coin rewards
        float winBestRewardRatio = 0.05f;  // chance, 0 to 1, that a chest rolls the best reward

        void Visit(engine::FieldVisitor& v);
    };

    int startLevel = 3;              // keys may spawn from level index startLevel - 1 on
    int everyXLevels = 2;            // least distance between the last key level and the next
    int nbrKeyForHaveChestRoom = 3;  // keys that open the room; no key spawns while held
    RewardsDef rewardUnlocksAfterRV;
    int numberOfChests = 9;
    int gainedAttemptsOnRewardedAd = 3;  // keys the room's rewarded video grants

    void Visit(engine::FieldVisitor& v) override;
    // Refuses a coin pool that can yield nothing, and counts below their use.
    void AfterLoad(engine::AssetProblems& problems) override;
};

}  // namespace game
