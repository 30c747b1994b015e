// The house screen in the real game: the main menu's house button, its badge
// and onboarding, rooms tapped in the world through the hit test, the room
// view's purchases for coins or a video, and the way back to the menu.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "game/app/SavedData.h"
#include "game/meta/House.h"
#include "game/meta/HouseBuildingController.h"
#include "game/meta/MetaDef.h"
#include "game/meta/Room.h"
#include "game/player/CamController.h"
#include "game/ui/UIConfirmPopup.h"
#include "game/ui/UIHouse.h"
#include "tests/game/UiEndScreenSupport.h"
#include "toolkit/localization/LocaleDef.h"
#include "toolkit/localization/LocalesList.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/ui/UIIncrementableCounter.h"
#include "toolkit/ui/UIMenusController.h"

namespace {

using scenario::Game;
using uiend::Screens;

// Plays the house screen in the full game, through taps on its buttons and on the rooms in the
// world, and checks room levels, coins and which parts of the screen show. Player sets level and
// coins and shows the menu again, SetRoomLevel prepares a room, and OpenHouse and TapRoom press
// and then wait for the camera. The order matters: OpenHouse needs the house button on show, so
// Player comes first, and the room's level decides whether a tap buys the room or selects it.
class UiHouse : public ::testing::Test {
protected:
    game::AppController& App() { return *game.Host().App(); }
    game::HouseBuildingController& Rules() { return *App().houseBuildingController; }
    game::UIHouse& Screen() { return *screens.UiNode("House")->GetComponent<game::UIHouse>(); }
    game::CamController& Cam() { return *game.Core().cam; }
    toolkit::UIMenusController& Menus() { return *screens.Node("Game/UI")->GetComponent<toolkit::UIMenusController>(); }

    // The player's level and coins, then the menu shown again as after a run.
    void Player(std::int64_t level, std::int64_t coins) {
        // A call can end with the house or its popup open instead of the plain menu, when the
        // level and the save call for it; the onboarding test relies on this.
        App().Data().inventory.SetCount(game::SavedDataTUType::LEVEL_IDX, level);
        App().Data().inventory.SetCount(game::SavedDataTUType::CURRENCY, coins);
        App().onCurrenciesChanged.Invoke();
        screens.mainMenu->Show();
        game.RunFrames(2);
    }
    void SetRoomLevel(const std::string& id, int level) {
        // GetRoomData hands out the stored entry, so this changes the room's level without any
        // payment; UpdateHouse then brings the house in line.
        Rules().GetRoomData(id).currentLevel = level;
        Rules().UpdateHouse();
    }
    int RoomLevel(const std::string& id) { return Rules().GetRoomData(id).currentLevel; }
    // Opens the house from the menu and lets the camera arrive.
    void OpenHouse() {
        screens.Tap("MainMenu/HouseButton");
        screens.Seconds(1.5f);
    }
    // A finger on the room's floor in the world, where the camera shows it.
    void TapRoom(const std::string& room) {
        // The node name is capitalised, Kitchen, while the rules know the room by its id, kitchen.
        // The path goes to TapAt, not Tap, because the room lies outside Game/UI.
        screens.TapAt("Game/House/House/" + room + "/Tap");
        screens.Seconds(1.2f);
    }
    std::int64_t Coins() { return App().GetCurrencies(); }

    uiend::FreshServices services;
    Game game;
    Screens screens{game};
};

TEST_F(UiHouse, TheHouseButtonShowsFromTheMinimumLevelWithABadgeWhileARoomCanBePaid) {
    struct Case {
        std::int64_t level, coins;
        bool button, badge;
    };
    const int minimum = App().metaDef->house.minimumLevel;
    // Levels are taken either side of the minimum, not on it: a new save that reaches it exactly
    // has the house open by itself.
    for (const Case& c : {Case{minimum - 1, 10000, false, true}, Case{minimum + 1, 0, true, false},
                          Case{minimum + 1, 10000, true, true}}) {
        Player(c.level, c.coins);
        EXPECT_EQ(screens.Shown("MainMenu/HouseButton"), c.button) << c.level << " " << c.coins;
        // The badge hangs under the button, so with the button hidden it cannot show; the first
        // case's badge value is therefore not looked at.
        if (c.button) {
            EXPECT_EQ(screens.Shown("MainMenu/HouseButton/Notif"), c.badge) << c.coins;
        }
    }
    // Coins won elsewhere light the badge at once.
    App().WinCurrencies(10000);
    EXPECT_TRUE(screens.Shown("MainMenu/HouseButton/Notif"));
}

TEST_F(UiHouse, ATappedRoomIsBoughtInTheWorldThenUpgradedInItsOwnView) {
    Player(3, 1000);
    OpenHouse();
    ASSERT_TRUE(Screen().IsShown());
    EXPECT_FALSE(screens.mainMenu->IsShown());
    EXPECT_TRUE(Cam().HouseMode());
    EXPECT_TRUE(screens.Shown("House/Hint"));
    EXPECT_FALSE(screens.Shown("House/Upgrade"));
    EXPECT_FALSE(screens.Shown("House/Back"));

    // Unbought and affordable: bought at once, the view stays on the whole house.
    const std::int64_t firstPrice = Rules().GetUpgradeRoomCost(*Rules().CurrentHouse->Rooms[4]).count;
    ASSERT_EQ(Rules().CurrentHouse->Rooms[4]->id, "kitchen");
    TapRoom("Kitchen");
    EXPECT_EQ(RoomLevel("kitchen"), 1);
    EXPECT_EQ(Coins(), 1000 - firstPrice);
    EXPECT_EQ(Rules().CurrentRoom.Get(), nullptr);

    // Bought: selected; the room view offers its next level for coins.
    TapRoom("Kitchen");
    ASSERT_NE(Rules().CurrentRoom.Get(), nullptr);
    EXPECT_TRUE(Cam().anim->GetBool("RoomMode"));
    ASSERT_TRUE(screens.Shown("House/Upgrade"));
    EXPECT_FALSE(screens.Shown("House/FreeUpgrade"));
    EXPECT_TRUE(screens.Shown("House/Back"));
    EXPECT_FALSE(screens.Shown("House/Hint"));
    const std::int64_t secondPrice = Rules().GetUpgradeRoomCost(*Rules().CurrentRoom).count;
    // The price label is a counter, and half a second lets it reach the new value.
    screens.Seconds(0.5f);
    EXPECT_EQ(Screen().upgardePrice->CurrentValue(), secondPrice);
    EXPECT_EQ(Screen().roomTitle->Text(), "KITCHEN");
    EXPECT_EQ(Screen().roomLevel->Text(), "Level 1/4");

    screens.Tap("House/Upgrade");
    EXPECT_EQ(RoomLevel("kitchen"), 2);
    EXPECT_EQ(Coins(), 1000 - firstPrice - secondPrice);
    EXPECT_EQ(Screen().roomLevel->Text(), "Level 2/4");

    screens.Tap("House/Back");
    EXPECT_EQ(Rules().CurrentRoom.Get(), nullptr);
    EXPECT_FALSE(Cam().anim->GetBool("RoomMode"));
    EXPECT_TRUE(screens.Shown("House/Hint"));
}

TEST_F(UiHouse, ShortOfCoinsTheRoomOffersAVideoThatGrantsTheLevelOnlyWhenWatched) {
    Player(3, 0);
    // At level 1 the room counts as bought, so the tap selects it and its view opens.
    SetRoomLevel("kitchen", 1);
    OpenHouse();
    TapRoom("Kitchen");
    ASSERT_TRUE(screens.Shown("House/FreeUpgrade"));
    EXPECT_FALSE(screens.Shown("House/Upgrade"));

    screens.Tap("House/FreeUpgrade");
    screens.SkipVideo();
    // The closed video must leave both the level and the offer as they were, since the second try
    // goes through the same button.
    EXPECT_EQ(RoomLevel("kitchen"), 1);
    EXPECT_TRUE(screens.Shown("House/FreeUpgrade"));

    screens.Tap("House/FreeUpgrade");
    screens.WatchVideo();
    EXPECT_EQ(RoomLevel("kitchen"), 2);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(UiHouse, AFullyFurnishedRoomOffersNoPurchase) {
    // With 100000 coins, a lack of money cannot be what hides the upgrade button.
    Player(3, 100000);
    SetRoomLevel("kitchen", Rules().CurrentHouse->Rooms[4]->HighestLevel());
    OpenHouse();
    TapRoom("Kitchen");
    ASSERT_NE(Rules().CurrentRoom.Get(), nullptr);
    EXPECT_FALSE(screens.Shown("House/Upgrade"));
    EXPECT_FALSE(screens.Shown("House/FreeUpgrade"));
    EXPECT_TRUE(screens.Shown("House/RoomDone"));
    EXPECT_TRUE(screens.Shown("House/Back"));
}

TEST_F(UiHouse, ClosingFromARoomGoesBackToTheWholeHouseAndTheMenu) {
    Player(3, 1000);
    SetRoomLevel("kitchen", 1);
    OpenHouse();
    TapRoom("Kitchen");
    ASSERT_NE(Rules().CurrentRoom.Get(), nullptr);
    // Closes from within the room, without Back first, so the close has to clear the selected room
    // and the camera's house mode too.
    screens.Tap("House/Close");
    screens.Seconds(0.5f);
    EXPECT_EQ(Rules().CurrentRoom.Get(), nullptr);
    EXPECT_FALSE(Screen().IsShown());
    EXPECT_TRUE(screens.mainMenu->IsShown());
    EXPECT_FALSE(Cam().HouseMode());
    EXPECT_GT(App().Data().houseData.lastOpenTime, 0);  // the closing time is kept
    EXPECT_EQ(game.State(), "GS_WARMUP");
}

TEST_F(UiHouse, TheBackKeyStepsOutOfTheRoomThenOutOfTheHouse) {
    Player(3, 1000);
    SetRoomLevel("kitchen", 1);
    OpenHouse();
    TapRoom("Kitchen");
    ASSERT_NE(Rules().CurrentRoom.Get(), nullptr);
    ASSERT_TRUE(Menus().PressBack());
    // No frame has run since the press, so the room is left within the call itself; the return to
    // the menu below is given half a second.
    EXPECT_EQ(Rules().CurrentRoom.Get(), nullptr);
    EXPECT_TRUE(Screen().IsShown());
    ASSERT_TRUE(Menus().PressBack());
    screens.Seconds(0.5f);
    EXPECT_TRUE(screens.mainMenu->IsShown());
}

TEST_F(UiHouse, OnboardingOpensTheHouseAtTheMinimumLevelAndThePopupInvitesBack) {
    // A new save that reaches the minimum level: the house opens by itself.
    Player(App().metaDef->house.minimumLevel, 0);
    EXPECT_TRUE(Screen().IsShown());
    EXPECT_TRUE(Cam().HouseMode());
    screens.Tap("House/Close");
    screens.Seconds(0.5f);

    // Later, with a room to pay, enough time and enough runs: the popup.
    game::HouseBuildingData& data = App().Data().houseData;
    // The stored time is a count of the controller's own Ticks, so the hour is converted to them
    // before the subtraction.
    data.lastOpenTime = Rules().utcNow() - game::HouseBuildingController::Ticks(std::chrono::hours(1)).count();
    data.remainingGamesToShowPopup = 0;
    Player(App().metaDef->house.minimumLevel + 1, 100000);
    auto* popup = screens.UiNode("HousePopup")->GetComponent<game::UIConfirmPopup>();
    ASSERT_TRUE(popup->IsShown());
    EXPECT_FALSE(Screen().IsShown());
    popup->Confirm();
    screens.Seconds(0.5f);
    EXPECT_TRUE(Screen().IsShown());
    // Set to 0 above, the count of runs to wait is back at its full value by the time the house is
    // open, so the invitation does not repeat at once.
    EXPECT_EQ(data.remainingGamesToShowPopup, App().metaDef->house.popupEveryXGames);
}

TEST_F(UiHouse, EveryShippedRoomHasItsNameInEveryLocale) {
    auto locales = engine::AssetDatabase::Default().Load<toolkit::LocalesList>("locales/LocalesList");
    ASSERT_TRUE(locales);
    ASSERT_NE(Rules().CurrentHouse.Get(), nullptr);
    // The prefix comes from UIHouse itself, so the key follows a change there. A room added to
    // this house needs its key in each listed locale, or the test fails with the locale and the
    // room named.
    for (const auto& room : Rules().CurrentHouse->Rooms)
        for (const auto& locale : locales->locales)
            EXPECT_NE(locale->Find(game::UIHouse::kRoomKeyPrefix + room->id), nullptr)
                << locale->languageCode << " lacks the name of room " << room->id;
}

}  // namespace
