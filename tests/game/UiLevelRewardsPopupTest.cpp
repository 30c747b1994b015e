// The level-rewards popup in the real game: the gauge, the percentage and the
// celebration of the shipped template for a partial and a full way to the next
// pickup skin, what each button unlocks and equips, and the victory handing
// over to it (then to the chest room or the menu).

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/app/SavedData.h"
#include "game/meta/MetaDef.h"
#include "game/meta/PickupsSkinDef.h"
#include "game/meta/PickupsSkinsController.h"
#include "game/run/ChestRoomController.h"
#include "game/meta/ChestRoomDef.h"
#include "game/ui/UIChestRoomPopup.h"
#include "game/ui/UILevelRewardsPopup.h"
#include "tests/game/UiEndScreenSupport.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIIncrementableGauge.h"
#include "toolkit/ui/UIMenusController.h"

namespace {

using scenario::Game;
using uiend::Screens;

// The shipped default pickup skin, copied under another name and level.
std::shared_ptr<game::PickupsSkinDef> SkinAt(const std::string& id, std::int64_t level, std::int64_t cost,
                                             const std::string& thumbnail) {
    // The path starts from the source folder set at build time, so the tests do not depend on the
    // working directory.
    std::ifstream file(FD_SOURCE_DIR "/assets/skins/pickups/cash.json");
    nlohmann::json data = nlohmann::json::parse(file);
    data["unlockLevel"] = level;
    data["purchaseCost"] = cost;
    data["thumbnail"] = thumbnail;
    // The copy is registered under the new id, which CurrentSkin later reads back as "test_eight".
    // The cast gives null if the file describes another type of asset.
    return std::dynamic_pointer_cast<game::PickupsSkinDef>(
        engine::AssetDatabase::Default().AddAsset("skins/pickups/" + id, data));
}

// Plays the real game with a short, known list of pickup skins in place of the shipped one.
// Item(0) is the default skin, Item(1) unlocks at level 3 and Item(2) at level 8. Some tests show
// the popup directly with made-up ratios; the others win a level through WinToLevel and follow the
// victory screen to the popup, then to the chest room or the menu. The list belongs to a shared
// definition, so SetUp keeps the shipped one and TearDown restores it.
class UiLevelRewards : public ::testing::Test {
protected:
    void SetUp() override {
        // The default, then two skins that unlock at levels 3 and 8 (the levels
        // played here are plain ones: 5 and 10 are bonus levels).
        shipped = App().metaDef->pickupsSkins;
        // The default stays in front, since SetDefault and the "cash" checks rely on it. The last
        // skin names a picture that does not exist, to test what the popup shows in that case.
        App().metaDef->pickupsSkins = {shipped.front(), SkinAt("test_three", 3, 500, "ui/icons/star"),
                                          SkinAt("test_eight", 8, 800, "skins/thumbs/not_made_yet")};
    }
    // The meta definition is the shared asset: the shipped list goes back.
    void TearDown() override { App().metaDef->pickupsSkins = shipped; }

    game::AppController& App() { return *game.Host().App(); }
    game::UILevelRewardsPopup& Popup() { return *screens.UiNode("LevelRewardsPopup")->GetComponent<game::UILevelRewardsPopup>(); }
    game::PickupsSkinsController& Skins() { return App().GetPickupsSkinsController(); }
    std::shared_ptr<game::PickupsSkinDef> Item(int i) { return App().metaDef->pickupsSkins[static_cast<std::size_t>(i)]; }
    std::string CurrentSkin() { return Skins().GetCurrent()->Id(); }
    float Alpha(const std::string& path) { return screens.UiNode(path)->GetComponent<engine::CanvasGroup>()->alpha; }

    // Writes the saved counter directly, so a test can start from any level without playing up to
    // it.
    void SetPlayerLevel(std::int64_t level) { App().Data().inventory.SetCount(game::SavedDataTUType::LEVEL_IDX, level); }
    // A level won (the player level then reads `levelAfter`), collected, the pause passed.
    void WinToLevel(std::int64_t levelAfter) {
        // The win itself adds one: for WinToLevel(8) the save holds 7 here and 8 after the
        // victory.
        SetPlayerLevel(levelAfter - 1);
        screens.WinWith(40, 1);
        game.Character()->Owner().SetActive(false);  // it never reaches the real finish meanwhile
        screens.Seconds(0.5f);
        screens.Tap("Victory/ContinueCoins");
        screens.Seconds(0.8f);
    }
    // The menu being shown is not enough: the run must also be back in its waiting state and the
    // popup gone.
    bool BackAtTheMenu() { return screens.mainMenu->IsShown() && game.State() == "GS_WARMUP" && !Popup().IsShown(); }

    // Members are built in this order and destroyed in reverse, so the services are ready before
    // the game starts and outlive it, and `screens` can take the finished game.
    uiend::FreshServices services;
    Game game;
    Screens screens{game};
    std::vector<std::shared_ptr<game::PickupsSkinDef>> shipped;
};

// One way along the gauge. The percentages are the ratios times 100, so 0.2 to 0.4 must count from
// 20 to 40, and `full` goes with a final ratio of 1.
struct ShowCase {
    float previous, ratio;
    std::int64_t percentFrom, percentTo;
    bool full;
    // GoogleTest uses this to print the case in a failure, as "0.2 -> 0.4".
    friend std::ostream& operator<<(std::ostream& os, const ShowCase& c) {
        return os << c.previous << " -> " << c.ratio;
    }
};

class UiLevelRewardsShow : public UiLevelRewards, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(UiLevelRewardsShow, TheGaugesAndThePercentRunFromTheLastLevelAndAFullOneCelebrates) {
    const ShowCase& c = GetParam();
    game::LevelRewardData data;
    // Item(1) is the skin whose thumbnail is the star, the sprite expected on both teaser images
    // below.
    data.levelLockedElem = Item(1);
    data.previousUnlockRatio = c.previous;
    data.unlockRatio = c.ratio;
    Popup().Show([] {}, data, [](const game::LevelRewardData&) { return false; }, nullptr);
    // A single frame, to catch the start of the movement. The counter must still read the old
    // percentage, while the gauge may already have moved a little, hence its tolerance of 0.05.
    game.RunFrames(1);

    EXPECT_EQ(Popup().unlockCounter->CurrentValue(), c.percentFrom);
    EXPECT_NEAR(Popup().unlockGauge->CurrentValue(), c.previous, 0.05f) << "reset at once to the last level's share";
    EXPECT_EQ(screens.Shown("LevelRewardsPopup/Panel/Equip"), c.full);
    EXPECT_EQ(Popup().animator->GetBool(game::UILevelRewardsPopup::kWinParameter), c.full);
    EXPECT_EQ(Popup().teaserImage->sprite, "ui/icons/star");
    EXPECT_EQ(Popup().backgroundTeaserImage->sprite, "ui/icons/star");

    // Long enough for the counter, both gauges and the celebration to reach their end values.
    screens.Seconds(2.5f);
    EXPECT_EQ(Popup().unlockCounter->CurrentValue(), c.percentTo);
    EXPECT_FLOAT_EQ(Popup().unlockGauge->CurrentValue(), c.ratio);
    EXPECT_FLOAT_EQ(Popup().gaugeImage->CurrentValue(), c.ratio);
    // The celebration of the template: the badge comes in and the lock goes, only when full.
    EXPECT_NEAR(Alpha("LevelRewardsPopup/Panel/Unlocked"), c.full ? 1.0f : 0.0f, 0.01f);
    // The lock is the reverse of the badge: it stays opaque until the item is reached.
    EXPECT_NEAR(Alpha("LevelRewardsPopup/Panel/Teaser/Lock"), c.full ? 0.0f : 1.0f, 0.01f);
}

// A full gauge, a step in the middle, and a start from zero, where nothing had been gained before.
INSTANTIATE_TEST_SUITE_P(Ratios, UiLevelRewardsShow,
                         ::testing::Values(ShowCase{0.8f, 1.0f, 80, 100, true}, ShowCase{0.2f, 0.4f, 20, 40, false},
                                           ShowCase{0.0f, 0.25f, 0, 25, false}));

TEST_F(UiLevelRewards, AVictoryShortOfTheNextItemShowsItsProgressAndContinueGrantsNothing) {
    // Read before the popup has been shown for a win, so it is still the template's own picture.
    const std::string standIn = Popup().teaserImage->sprite;
    // The share is counted from the previous unlock level to the next: (6 - 3) / (8 - 3) = 0.6,
    // which the counter shows as 60.
    WinToLevel(6);
    ASSERT_TRUE(Popup().IsShown());
    EXPECT_FALSE(screens.victory->IsShown());
    EXPECT_EQ(Popup().currentRewardData.levelLockedElem, Item(2));
    EXPECT_FLOAT_EQ(Popup().currentRewardData.unlockRatio, 0.6f);
    EXPECT_EQ(Popup().teaserImage->sprite, standIn) << "its picture is not made yet: the template's shows";
    EXPECT_FALSE(screens.Shown("LevelRewardsPopup/Panel/Equip"));
    screens.Seconds(1.5f);
    EXPECT_EQ(Popup().unlockCounter->CurrentValue(), 60);

    screens.Tap("LevelRewardsPopup/Panel/Continue");
    EXPECT_FALSE(Skins().IsUnlocked(*Item(2)));
    screens.Seconds(0.5f);
    EXPECT_TRUE(BackAtTheMenu());
}

TEST_F(UiLevelRewards, AtTheItemsLevelContinueUnlocksItAndEquipAlsoMakesItCurrent) {
    struct Case {
        const char* button;
        bool equipped;
    };
    for (const Case& c : {Case{"Continue", false}, Case{"Equip", true}}) {
        SCOPED_TRACE(c.button);
        // Both rounds use the same game, so the skin unlocked by the first must be forgotten. Left
        // owned, it would not be equipped in the second round, since Equip on an owned item only
        // closes the popup.
        App().Data().pickupsSkins.customizablesList.clear();
        Skins().SetDefault();
        // Level 8 is the item's own level: (8 - 3) / (8 - 3) = 1, so the gauge is full and Equip
        // is offered.
        WinToLevel(8);
        ASSERT_TRUE(Popup().IsShown());
        screens.Seconds(1.5f);
        EXPECT_EQ(Popup().unlockCounter->CurrentValue(), 100);
        EXPECT_FALSE(Skins().IsUnlocked(*Item(2))) << "nothing granted before the player leaves";
        screens.Tap(std::string("LevelRewardsPopup/Panel/") + c.button);
        EXPECT_TRUE(Skins().IsUnlocked(*Item(2)));
        EXPECT_EQ(CurrentSkin(), c.equipped ? "test_eight" : "cash");
        // A skin that was only unlocked keeps its "new" mark, while equipping it clears the mark.
        EXPECT_EQ(Skins().IsNewSkin(*Item(2)), !c.equipped);
        screens.Seconds(1.0f);
        EXPECT_TRUE(BackAtTheMenu());
        // An ad may come up on the way back to the menu. It would cover the buttons of the next
        // round, so it is waited out and closed first.
        if (screens.Ads() && screens.Ads()->ShowingKind() != game::DesktopAdPresenter::Kind::None) {
            screens.Seconds(screens.Ads()->rewardedSeconds + 0.5f);
            screens.TapAt("Game/VideoAd/Overlay/CloseButton");
        }
    }
}

TEST_F(UiLevelRewards, TheBackKeyContinuesOnce) {
    WinToLevel(8);
    ASSERT_TRUE(Popup().IsShown());
    // An empty path stands for the interface root itself, which holds the controller that receives
    // the back key.
    auto* menus = screens.UiNode("")->GetComponent<toolkit::UIMenusController>();
    ASSERT_NE(menus, nullptr);
    EXPECT_TRUE(menus->PressBack());
    EXPECT_TRUE(Skins().IsUnlocked(*Item(2))) << "as Continue: the reached item is the player's";
    EXPECT_EQ(CurrentSkin(), "cash");
    // Called directly, because the popup is already leaving. The level still being 8 at the end
    // shows that the win was not counted twice.
    Popup().Continue();  // a second press while it leaves runs nothing more
    screens.Seconds(0.5f);
    EXPECT_TRUE(BackAtTheMenu());
    EXPECT_EQ(App().GetPlayerLevel(), 8);
}

TEST_F(UiLevelRewards, EquipOnAnItemAlreadyBoughtOnlyCloses) {
    // Unlocked before the win, so the popup celebrates an item the player already has. Equip is
    // still shown but must change nothing.
    Skins().SetUnlocked(Item(2));
    WinToLevel(8);
    ASSERT_TRUE(Popup().IsShown());
    ASSERT_TRUE(screens.Shown("LevelRewardsPopup/Panel/Equip"));
    screens.Tap("LevelRewardsPopup/Panel/Equip");
    EXPECT_EQ(CurrentSkin(), "cash") << "an item already owned is not equipped from here";
    screens.Seconds(0.5f);
    EXPECT_TRUE(BackAtTheMenu());
    EXPECT_EQ(game.Host().App()->GetPlayerLevel(), 8);
}

TEST_F(UiLevelRewards, TheVictoryGoesOnToTheChestRoomOrTheMenuWithOrWithoutThePopup) {
    struct Case {
        std::int64_t levelAfter;
        bool chestDue, popup;
    };
    // Read from the definition, so the test follows any change to the number of keys needed.
    const int keysForRoom = game.Core().chestRoomController->def->nbrKeyForHaveChestRoom;
    // Level 6 still has the level 8 skin ahead, so the popup shows. Level 9 is past the last skin,
    // so the victory goes straight on. Each level is played with and without enough keys for the
    // chest room.
    for (const Case& c : {Case{6, false, true}, Case{6, true, true}, Case{9, false, false}, Case{9, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.levelAfter << (c.chestDue ? " with keys" : ""));
        App().Data().chestRoomKeyCount = c.chestDue ? keysForRoom : 0;
        // The count above is written straight into the saved data, which tells nobody, so the
        // change is announced by hand.
        App().OnChestRoomKeyCountDidChange();
        WinToLevel(c.levelAfter);
        game::UIChestRoomPopup& room = *screens.UiNode("ChestRoom")->GetComponent<game::UIChestRoomPopup>();
        EXPECT_EQ(Popup().IsShown(), c.popup);
        if (c.popup) {
            EXPECT_FALSE(room.IsShown()) << "the popup comes first";
            Popup().HideWithCallback();
            Popup().HideWithCallback();  // a second close runs nothing more
            // The next screen is given two frames to open after the popup hands over.
            game.RunFrames(2);
        }
        // Exactly one of the two follows: the room when the keys are there, otherwise the menu.
        EXPECT_EQ(room.IsShown(), c.chestDue);
        EXPECT_EQ(screens.mainMenu->IsShown(), !c.chestDue);
        if (c.chestDue) {
            // The keys are used up before the room closes, so none are left to make a room due
            // once the game is back at the menu.
            App().Data().chestRoomKeyCount = 0;
            room.HideWithIsOrCallback();
            screens.Seconds(0.5f);
        }
        // The next round wins a level from the menu, so going on from any other state would only
        // produce misleading failures.
        ASSERT_TRUE(BackAtTheMenu());
        if (screens.Ads() && screens.Ads()->ShowingKind() != game::DesktopAdPresenter::Kind::None) {
            screens.Seconds(screens.Ads()->rewardedSeconds + 0.5f);
            screens.TapAt("Game/VideoAd/Overlay/CloseButton");
        }
    }
}

}  // namespace
