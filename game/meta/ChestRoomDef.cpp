/*
 * Loads the chest room's tuning and checks it once the fields are read. The rewards are visited as
 * a nested object, so problems inside them are reported under a dotted path that starts with
 * rewardUnlocksAfterRV.
 */
#include "game/meta/ChestRoomDef.h"

#include <string>

#include "engine/serial/FieldVisitor.h"

namespace game {

void ChestRoomDef::RewardsDef::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "currencyRewardUnlocks", currencyRewardUnlocks);
    engine::Field(v, "winBestRewardRatio", winBestRewardRatio);
}

void ChestRoomDef::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "startLevel", startLevel);
    engine::Field(v, "everyXLevels", everyXLevels);
    engine::Field(v, "nbrKeyForHaveChestRoom", nbrKeyForHaveChestRoom);
    engine::Field(v, "rewardUnlocksAfterRV", rewardUnlocksAfterRV);
    engine::Field(v, "numberOfChests", numberOfChests);
    engine::Field(v, "gainedAttemptsOnRewardedAd", gainedAttemptsOnRewardedAd);
}

void ChestRoomDef::AfterLoad(engine::AssetProblems& problems) {
    const std::string pool = "rewardUnlocksAfterRV.currencyRewardUnlocks";
    // The chest room opens every chest for coins unless it is the best
    // reward: a pool that yields nothing would leave chests with nothing in them.
    bool yields = false;
    for (std::size_t i = 0; i < rewardUnlocksAfterRV.currencyRewardUnlocks.size(); ++i) {
        const WinCurrenciesPoolElem& e = rewardUnlocksAfterRV.currencyRewardUnlocks[i];
        // The index is 0-based: a bad weight in the third entry is reported at
        // rewardUnlocksAfterRV.currencyRewardUnlocks[2].weight.
        const std::string at = pool + "[" + std::to_string(i) + "]";
        if (!e.element) problems.Fail(at + ".element", "expected a CurrencyReward");
        if (e.weight < 0) problems.Fail(at + ".weight", "expected 0 or more, got " + std::to_string(e.weight));
        // One usable entry is enough. Weights 0, 0 and 5 with their elements set pass, while a
        // lone entry of weight 3 without an element leaves `yields` false, as does an empty pool.
        if (e.element && e.weight > 0) yields = true;
    }
    if (!yields) problems.Fail(pool, "expected at least one reward with a weight above 0");
    const float ratio = rewardUnlocksAfterRV.winBestRewardRatio;
    // Written as a negated range test so that NaN is refused too: both comparisons are false for
    // it, and `ratio < 0 || ratio > 1` would let it through.
    if (!(ratio >= 0.0f && ratio <= 1.0f))
        problems.Fail("rewardUnlocksAfterRV.winBestRewardRatio", "expected a chance from 0 to 1, got " +
                                                                     std::to_string(ratio));
    if (nbrKeyForHaveChestRoom < 1)
        problems.Fail("nbrKeyForHaveChestRoom", "expected at least 1 key, got " + std::to_string(nbrKeyForHaveChestRoom));
    if (numberOfChests < 1) problems.Fail("numberOfChests", "expected at least 1 chest, got " + std::to_string(numberOfChests));
    if (gainedAttemptsOnRewardedAd < 0)
        problems.Fail("gainedAttemptsOnRewardedAd", "expected 0 or more keys, got " +
                                                        std::to_string(gainedAttemptsOnRewardedAd));
}

}  // namespace game
