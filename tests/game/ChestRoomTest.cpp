// The chest room's rules on the shipped tuning: which levels place a key,
// when the room opens, what a chest holds, and the refusals of a broken
// reward table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "HouseTestSupport.h"
#include "engine/math/Random.h"
#include "engine/serial/LoadError.h"
#include "game/meta/ChestRoomDef.h"
#include "game/meta/CurrencyReward.h"
#include "game/run/ChestRoomController.h"

namespace {

using json = nlohmann::json;
namespace F = toolkit;

// Puts questions to the chest room controller after setting saved counters, the feature flag or a
// reward definition, and compares its answers with worked-out tables or a replayed draw. SetUp
// switches the feature on. Chest() creates the controller on its first call and runs Init again on
// each later one, so a test can change the data or the definition between two questions. LoadError
// hands a JSON asset to the database and turns a refusal into text. The tests that use the
// controller call Build first; the last two read or load definitions only.
class ChestRoomTest : public housetest::HouseFixture {
protected:
    void SetUp() override {
        HouseFixture::SetUp();
        SetFeature(F::ABFeatures::CHEST_ROOM, true);
    }
    // The controller on the application, with the shipped tuning (or another one).
    game::ChestRoomController& Chest(std::shared_ptr<game::ChestRoomDef> def = nullptr) {
        // One component serves the whole test, but Init replaces its definition on each call, so a
        // call without an argument goes back to the shipped tuning.
        if (!chest) chest = scene->CreateObject("Chest")->AddComponent<game::ChestRoomController>();
        chest->Init(app, def ? def : meta->chestRoomDef);
        return *chest;
    }
    // An accepted asset gives an empty string, so a test can expect success and failure through
    // the same call.
    std::string LoadError(const std::string& path, const json& data) {
        try {
            assets.AddAsset(path, data);
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "";
    }
    game::ChestRoomController* chest = nullptr;
};

// levelIdx counts from 0, so index 2 is the third level. A lastCollected of -1 stands for no key
// taken yet.
struct KeyLevelCase {
    std::int64_t lastCollected, levelIdx;
    bool keyLevel;
};

TEST_F(ChestRoomTest, KeyLevelsStartAtTheThirdLevelAndFollowTheLastKey) {
    Build();
    const game::ChestRoomDef& def = *meta->chestRoomDef;
    // The table below is worked out from these two values, so other tuning stops the test here.
    // With no key yet the first key level is index 3 - 1 = 2; after a key on index 4 it is 4 + 2 =
    // 6. Later indexes still qualify, hence 7 and 9.
    ASSERT_EQ(def.startLevel, 3);
    ASSERT_EQ(def.everyXLevels, 2);
    for (const KeyLevelCase& c : {KeyLevelCase{-1, 0, false}, KeyLevelCase{-1, 1, false}, KeyLevelCase{-1, 2, true},
                                  KeyLevelCase{-1, 7, true}, KeyLevelCase{4, 5, false}, KeyLevelCase{4, 6, true},
                                  KeyLevelCase{4, 9, true}}) {
        SCOPED_TRACE(std::to_string(c.lastCollected) + " -> " + std::to_string(c.levelIdx));
        app->Data().lastLevelKeyCollected = c.lastCollected;
        EXPECT_EQ(Chest().IsSpawnKeyLevel(c.levelIdx), c.keyLevel);
        EXPECT_EQ(Chest().ShouldSpawnKey(c.levelIdx), c.keyLevel);
    }
}

TEST_F(ChestRoomTest, HoldingEnoughKeysStopsKeysAndOpensTheRoom) {
    Build();
    const int needed = meta->chestRoomDef->nbrKeyForHaveChestRoom;
    app->Data().chestRoomKeyCount = needed - 1;
    EXPECT_TRUE(Chest().ShouldSpawnKey(2));
    EXPECT_FALSE(Chest().ShouldDisplayChestRoom());
    app->Data().chestRoomKeyCount = needed;
    // The level still qualifies with the keys complete; it is the held count alone that turns the
    // spawn down.
    EXPECT_TRUE(Chest().IsSpawnKeyLevel(2));
    EXPECT_FALSE(Chest().ShouldSpawnKey(2));
    EXPECT_TRUE(Chest().ShouldDisplayChestRoom());

    // Each question is asked with data that would otherwise favour a yes: no keys for the spawn,
    // enough keys for the room, the saved flag for the shop.
    SetFeature(F::ABFeatures::CHEST_ROOM, false);
    app->Data().chestRoomKeyCount = 0;
    app->Data().autoOpenShop = true;
    EXPECT_FALSE(Chest().ShouldSpawnKey(2));
    app->Data().chestRoomKeyCount = needed;
    EXPECT_FALSE(Chest().ShouldDisplayChestRoom());
    EXPECT_FALSE(Chest().ShouldAutoOpenShop());
}

TEST_F(ChestRoomTest, AChestDrawsAWeightedRewardThenTheBestRewardRoll) {
    Build();
    const auto& pool = meta->chestRoomDef->rewardUnlocksAfterRV.currencyRewardUnlocks;
    // The same draw, step by step, on a twin generator.
    engine::Random random(42), twin(42);
    for (int i = 0; i < 200; ++i) {
        const game::ChestRoomController::Reward reward = Chest().GetReward(random, i % 5, i % 2 == 0);
        const int r = twin.Next(0, game::RandomPoolUtils::getPoolMaxValue(pool) + 1);
        // The first entry whose running sum reaches r wins. With weights 3 and 1, an r from 0 to 3
        // stops at the first entry and 4 at the second.
        int sum = 0;
        std::shared_ptr<game::CurrencyReward> expected;
        for (const auto& e : pool)
            if ((sum += e.weight) >= r) {
                expected = e.element;
                break;
            }
        const bool best = twin.NextDouble() <= meta->chestRoomDef->rewardUnlocksAfterRV.winBestRewardRatio;
        ASSERT_EQ(reward.currencyReward, expected) << i;
        ASSERT_EQ(reward.hasBestReward, best) << i;
    }
}

TEST_F(ChestRoomTest, TheBestRewardRatioBoundsTheRoll) {
    Build();
    for (float ratio : {0.0f, 1.0f}) {
        auto def = std::make_shared<game::ChestRoomDef>();
        // The copied pool shares its reward objects with the shipped definition; only the ratio
        // differs.
        def->rewardUnlocksAfterRV.currencyRewardUnlocks = meta->chestRoomDef->rewardUnlocksAfterRV.currencyRewardUnlocks;
        def->rewardUnlocksAfterRV.winBestRewardRatio = ratio;
        engine::Random random(7);
        int best = 0;
        for (int i = 0; i < 500; ++i) best += Chest(def).GetReward(random, 0, false).hasBestReward;
        EXPECT_EQ(best, ratio == 1.0f ? 500 : 0) << ratio;
    }
    // A definition built in code skips the load check that refuses an empty pool, so the draw
    // itself has to cope and return no reward.
    auto empty = std::make_shared<game::ChestRoomDef>();
    engine::Random random(7);
    EXPECT_EQ(Chest(empty).GetReward(random, 0, false).currencyReward, nullptr);
}

TEST_F(ChestRoomTest, TheShippedRewardsPayCoinsWithTheirPictures) {
    const auto& pool = meta->chestRoomDef->rewardUnlocksAfterRV.currencyRewardUnlocks;
    ASSERT_EQ(pool.size(), 4u);
    // Starting from 0 also makes the first reward pay something. The strict comparison needs the
    // table ordered from the smallest payout to the largest.
    int previous = 0;
    for (const auto& e : pool) {
        ASSERT_NE(e.element, nullptr);
        SCOPED_TRACE(e.element->Path());
        EXPECT_GT(e.element->currencies, previous);  // rarer rewards pay more
        previous = e.element->currencies;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(FD_SOURCE_DIR "/assets") /
                                                     (e.element->thumbnail + ".png")));
    }
}

TEST_F(ChestRoomTest, ABrokenRewardTableIsRefusedNamingFileAndField) {
    // Registered first, because the cases below refer to it by path.
    assets.AddAsset("rewards/Fifty", {{"type", "CurrencyReward"}, {"currencies", 50}});
    struct Case {
        json fields;
        const char* error;
    };
    // Each refused case breaks one rule, and a pool whose only weight is 0 counts as empty. The
    // last case is the smallest accepted table: it leaves out the weight, the ratio and the chest
    // count, so their defaults must pass the same checks.
    const Case cases[] = {
        {json::object(), "rewardUnlocksAfterRV.currencyRewardUnlocks: expected at least one reward with a weight above 0"},
        {{{"rewardUnlocksAfterRV", {{"currencyRewardUnlocks", {{{"element", "@rewards/Fifty"}, {"weight", 0}}}}}}},
         "rewardUnlocksAfterRV.currencyRewardUnlocks: expected at least one reward with a weight above 0"},
        {{{"rewardUnlocksAfterRV", {{"currencyRewardUnlocks", {{{"element", "@rewards/Fifty"}}}}, {"winBestRewardRatio", 1.5}}}},
         "rewardUnlocksAfterRV.winBestRewardRatio: expected a chance from 0 to 1"},
        {{{"rewardUnlocksAfterRV", {{"currencyRewardUnlocks", {{{"element", "@rewards/Fifty"}}}}}}, {"numberOfChests", 0}},
         "numberOfChests: expected at least 1 chest"},
        {{{"rewardUnlocksAfterRV", {{"currencyRewardUnlocks", {{{"element", "@rewards/Fifty"}}}}}}}, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        json data = c.fields;
        data["type"] = "ChestRoomDef";
        // A new path per case, defs/Chest0 to defs/Chest4, keeps one case's asset from standing in
        // for another's.
        const std::string error = LoadError("defs/Chest" + std::to_string(n++), data);
        // Success needs an exact comparison, since find with an empty text matches at position 0
        // of anything.
        if (std::string(c.error).empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_NE(LoadError("rewards/Nothing", {{"type", "CurrencyReward"}, {"currencies", 0}})
                  .find("rewards/Nothing.json: currencies: expected more than 0 coins, got 0"),
              std::string::npos);
}

}  // namespace
