// The chest room in the real game: the victory hands over to it when enough
// keys are held, each chest opened with a key pays coins that fly to the
// counter, one video per visit gives more keys, and leaving goes to the menu.
// Also the HUD's key counter.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/SavedData.h"
#include "game/meta/ChestRoomDef.h"
#include "game/meta/PlayerSkinController.h"
#include "game/run/ChestRoomController.h"
#include "game/ui/UIChest.h"
#include "game/ui/UIChestRoomKeys.h"
#include "game/ui/UIChestRoomPopup.h"
#include "game/ui/UICoins.h"
#include "tests/game/UiEndScreenSupport.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/ab/ABFeaturesController.h"
#include "toolkit/ab/ABFeaturesDef.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace {

using scenario::Game;
using uiend::Screens;

class UiChestRoom : public ::testing::Test {
protected:
    game::AppController& App() { return *game.Host().App(); }
    game::UIChestRoomPopup& Room() { return *screens.UiNode("ChestRoom")->GetComponent<game::UIChestRoomPopup>(); }
    const game::ChestRoomDef& Def() { return *game.Core().chestRoomController->def; }
    int SavedKeys() { return App().GetChestRoomKeyCount(); }
    std::string Hint() { return Room().hintAttemptsText->Text(); }

    // While an outfit is left to win, the first visit's last key gives one;
    // the visits that count coins own them all first.
    void OwnEveryOutfit() {
        auto& skins = App().GetPlayerSkinController();
        for (const auto& skin : skins.GetDefList()) skins.SetUnlocked(skin);
    }
    void SetKeys(int keys) {
        App().Data().chestRoomKeyCount = keys;
        App().OnChestRoomKeyCountDidChange();
    }
    // A won level collected as it is, then the pause before what follows. The
    // win is declared on a plain straight: the character is stopped there so
    // that it never reaches the real finish during a long visit.
    void WinAndCollect() {
        screens.WinWith(40, 1);
        game.Character()->Owner().SetActive(false);
        screens.Seconds(0.5f);
        screens.Tap("Victory/ContinueCoins");
        screens.Seconds(1.0f);
    }
    void TapChest(int n) {
        screens.Tap("ChestRoom/Grid/Chest" + std::to_string(n));
        screens.Seconds(0.6f);
    }
    game::UIChest& Chest(int n) {
        return *screens.UiNode("ChestRoom/Grid/Chest" + std::to_string(n))->GetComponent<game::UIChest>();
    }

    uiend::FreshServices services;
    Game game;
    Screens screens{game};
};

TEST_F(UiChestRoom, TheVictoryOpensTheRoomOnlyWithEnoughKeys) {
    struct Case {
        int keys;
        bool room;
    };
    for (const Case& c : {Case{Def().nbrKeyForHaveChestRoom - 1, false}, Case{Def().nbrKeyForHaveChestRoom, true}}) {
        SetKeys(c.keys);
        WinAndCollect();
        EXPECT_EQ(Room().IsShown(), c.room) << c.keys;
        EXPECT_EQ(screens.mainMenu->IsShown(), !c.room) << c.keys;
        if (!c.room) continue;
        EXPECT_EQ(static_cast<int>(Room().Slots().size()), Def().numberOfChests);
        EXPECT_EQ(Room().AttemptsLeft(), c.keys);
        EXPECT_EQ(Hint(), "Pick a chest! Keys: 3");
        EXPECT_FALSE(screens.Shown("ChestRoom/Final"));
        EXPECT_EQ(App().Data().chestRoomLevel, 0);  // the first visit
    }
}

TEST_F(UiChestRoom, EachChestSpendsAKeyAndPaysCoinsThatFlyToTheCounter) {
    OwnEveryOutfit();
    SetKeys(3);
    WinAndCollect();
    ASSERT_TRUE(Room().IsShown());
    auto* coins = screens.UiNode("")->GetComponentInChildren<game::UICoins>();
    ASSERT_NE(coins, nullptr);
    const int sentBefore = coins->CoinsSent();
    const std::int64_t before = App().GetCurrencies();

    TapChest(2);
    EXPECT_TRUE(Chest(2).IsRevealed);
    EXPECT_EQ(SavedKeys(), 2);
    EXPECT_EQ(Hint(), "Pick a chest! Keys: 2");
    const std::int64_t won = App().GetCurrencies() - before;
    EXPECT_GT(won, 0);
    EXPECT_EQ(Chest(2).amountText->Text(), std::to_string(won));
    EXPECT_GT(coins->CoinsSent(), sentBefore);
    EXPECT_FALSE(screens.Interactable("ChestRoom/Grid/Chest2"));

    // A revealed chest takes no second key.
    Room().OnChooseChest(Chest(2));
    EXPECT_EQ(SavedKeys(), 2);

    TapChest(5);
    TapChest(9);
    EXPECT_EQ(SavedKeys(), 0);
    EXPECT_FALSE(screens.Shown("ChestRoom/Hint"));
    ASSERT_TRUE(screens.Shown("ChestRoom/Final"));
    EXPECT_TRUE(screens.Shown("ChestRoom/Final/MoreKeys"));
    EXPECT_EQ(Room().moreUnlocksText->Text(), "+3 keys");
    for (int n = 1; n <= Def().numberOfChests; ++n)
        EXPECT_FALSE(screens.Interactable("ChestRoom/Grid/Chest" + std::to_string(n))) << n;

    screens.Tap("ChestRoom/Final/Continue");
    screens.Seconds(0.5f);
    EXPECT_FALSE(Room().IsShown());
    EXPECT_TRUE(screens.mainMenu->IsShown());
    EXPECT_EQ(game.State(), "GS_WARMUP");
}

TEST_F(UiChestRoom, OneVideoPerVisitGivesMoreKeys) {
    OwnEveryOutfit();
    SetKeys(3);
    WinAndCollect();
    for (int n : {1, 2, 3}) TapChest(n);
    ASSERT_TRUE(screens.Shown("ChestRoom/Final"));

    // Skipped: nothing granted, the end buttons come back.
    screens.Tap("ChestRoom/Final/MoreKeys");
    screens.SkipVideo();
    EXPECT_EQ(SavedKeys(), 0);
    EXPECT_TRUE(screens.Shown("ChestRoom/Final/MoreKeys"));

    screens.Tap("ChestRoom/Final/MoreKeys");
    screens.WatchVideo();
    EXPECT_EQ(SavedKeys(), Def().gainedAttemptsOnRewardedAd);
    EXPECT_EQ(Room().AttemptsLeft(), Def().gainedAttemptsOnRewardedAd);
    EXPECT_FALSE(screens.Shown("ChestRoom/Final"));
    EXPECT_TRUE(screens.Interactable("ChestRoom/Grid/Chest4"));
    EXPECT_FALSE(screens.Interactable("ChestRoom/Grid/Chest1")) << "opened chests stay opened";

    for (int n : {4, 5, 6}) {
        TapChest(n);
        EXPECT_TRUE(Chest(n).IsRevealed) << n;
    }
    EXPECT_TRUE(screens.Shown("ChestRoom/Final"));
    EXPECT_FALSE(screens.Shown("ChestRoom/Final/MoreKeys")) << "one video per visit";
    EXPECT_TRUE(screens.Shown("ChestRoom/Final/Continue"));
}

TEST_F(UiChestRoom, AKeyThatCannotBePaidOpensNothing) {
    SetKeys(3);
    WinAndCollect();
    ASSERT_TRUE(Room().IsShown());
    App().Data().chestRoomKeyCount = 0;  // spent elsewhere meanwhile
    const std::int64_t before = App().GetCurrencies();
    TapChest(1);
    EXPECT_FALSE(Chest(1).IsRevealed);
    EXPECT_EQ(App().GetCurrencies(), before);
    EXPECT_EQ(Room().AttemptsLeft(), 0);
    EXPECT_TRUE(screens.Shown("ChestRoom/Final"));
}

TEST_F(UiChestRoom, TheHudKeyCounterFollowsTheSavedKeysAndItsFeature) {
    auto* keys = screens.UiNode("Hud/Keys")->GetComponent<game::UIChestRoomKeys>();
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(screens.Shown("Hud/Keys"));
    App().GainChestRoomKey(2, nullptr);
    screens.Seconds(1.5f);
    EXPECT_EQ(keys->counter->CurrentValue(), 2);

    toolkit::ABFeaturesController* features = toolkit::ABFeaturesController::Instance();
    auto table = std::make_shared<toolkit::ABFeaturesDef>();
    table->features = features->def->features;
    for (auto& f : table->features)
        if (f.id == toolkit::ABFeatures::CHEST_ROOM) f.defaultOn = false;
    features->def = table;
    features->ClearCache();
    App().onCohortChanged.Invoke();
    EXPECT_FALSE(screens.Shown("Hud/Keys"));
}

}  // namespace
