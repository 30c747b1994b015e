// The house's rules on the shipped house and meta tuning: purchases with
// coins and videos, the selection and its delayed hiding, the badges, the
// A/B price list, the onboarding and the popup's timing, the saved records.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <limits>

#include "HouseTestSupport.h"
#include "engine/ui/Button.h"
#include "game/meta/Furniture.h"
#include "toolkit/fx/FX.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace {

using housetest::HouseFixture;
namespace F = toolkit;

class HouseBuildingTest : public HouseFixture {
protected:
    // Counts what is active through the whole parent chain, so furniture under a hidden parent is
    // not counted. Empty slots are skipped.
    int ShownFurniture(game::Room& room) {
        int n = 0;
        for (const auto& f : room.allFurnitures())
            if (f && f->Owner().ActiveInHierarchy()) ++n;
        return n;
    }
    // The cost of going from `level` to `level + 1`, taken from the price list in force. `level`
    // must be below the list's size, as it is not checked.
    int Price(game::Room& room, int level) { return house().ActiveLevels(room)[level].upgradeCost; }
};

// Without coins or records, every room starts at level 0 with its outline and the video badge, and
// each gets a record on disk although nothing was bought.
TEST_F(HouseBuildingTest, ANewSaveBuildsEveryRoomUnboughtWithItsBadge) {
    Build();
    game::House* h = house().CurrentHouse.Get();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(&h->Owner().GetTransform().Parent()->Owner(), &houseCont->Owner());
    EXPECT_EQ(house().CurrentRoom.Get(), nullptr);
    const game::SavedData disk = OnDisk();
    EXPECT_EQ(disk.houseData.rooms.size(), h->Rooms.size());
    EXPECT_EQ(disk.houseData.remainingGamesToShowPopup, meta->house.popupEveryXGames);
    for (const auto& r : h->Rooms) {
        SCOPED_TRACE(r->id);
        EXPECT_EQ(r->currentLevel, 0);
        EXPECT_TRUE(Active(r->border));
        EXPECT_EQ(ShownFurniture(*r), 0);
        // No coins: the video badge, not the price.
        EXPECT_TRUE(Active(r->buyCont));
        EXPECT_FALSE(Active(r->buyPriceCont));
        EXPECT_TRUE(Active(r->buyRV));
        EXPECT_FALSE(Active(r->upgrade));
    }
}

TEST_F(HouseBuildingTest, TappingAnAffordableRoomBuysItAndStaysOnTheWholeHouse) {
    Build();
    game::Room* living = RoomOf("living");
    const int price = Price(*living, 0);
    // Seven coins more than the price, so the 7 left over shows that the price was taken exactly
    // once.
    SetCoins(price + 7);
    EXPECT_TRUE(Active(living->buyPriceCont));
    // Reads the value the counter is heading for, which does not depend on how far its counting
    // has got.
    EXPECT_EQ(living->buyPrice->targetValue, price);
    int upgraded = 0, changed = 0;
    house().onRoomUpgraded.Add([&] { ++upgraded; });
    house().onRoomChanged.Add([&] { ++changed; });

    // Goes through the room's button and not through Select, so the wiring of the button is tested
    // too.
    ASSERT_TRUE(living->selectButton->Click());

    EXPECT_EQ(Coins(), 7);
    // The purchase has to be on disk by now, with no further save call.
    EXPECT_EQ(OnDisk().inventory.GetCount(game::SavedDataTUType::CURRENCY), 7);
    EXPECT_EQ(SavedLevel("living"), 1);
    EXPECT_EQ(upgraded, 1);
    // A first purchase does not select the room, so the change event must stay silent and
    // CurrentRoom empty.
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(house().CurrentRoom.Get(), nullptr);
    EXPECT_TRUE(services->requested.empty());
    // Shown at level 1: furniture, no outline, the upgrade marker instead of the badge.
    EXPECT_GT(ShownFurniture(*living), 0);
    EXPECT_FALSE(Active(living->border));
    EXPECT_FALSE(Active(living->buyCont));
    EXPECT_TRUE(Active(living->upgrade));
    // The dust, flat on the room's footprint, and the sound.
    ASSERT_NE(living->LastUpgradeFx(), nullptr);
    const glm::vec3 scale = living->LastUpgradeFx()->GetTransform().LocalScale();
    // The room's two fxScale values go to x and z, with y at 0 to keep the dust flat: (3, 2) would
    // give (3, 0, 2).
    EXPECT_EQ(scale, glm::vec3(living->fxScale.x, 0.0f, living->fxScale.y));
    EXPECT_EQ(living->upgradeSFX.PlayCount(), 1);
}

struct VideoCase {
    const char* name;
    bool watched;
    // The kitchen starts at level 0, so 1 means the video bought it and 0 means it did not.
    int levelAfter;
};

// The base fixture has no parameter, so the parameter interface is mixed in here to reuse its
// helpers.
class HouseVideoTest : public HouseBuildingTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(HouseVideoTest, AnUnaffordableRoomAsksForAVideoThatBuysItForFree) {
    Build();
    game::Room* kitchen = RoomOf("kitchen");
    // One coin short, the closest case in which the tap must ask for a video instead of buying.
    SetCoins(Price(*kitchen, 0) - 1);
    kitchen->Select();
    kitchen->Select();  // a second tap while the video plays asks for nothing more
    ASSERT_EQ(services->requested, std::vector<std::string>{""});
    EXPECT_EQ(SavedLevel("kitchen"), 0);

    // Stands for the end of the video. The request stays open until this call, which is why the
    // second tap above meets a pending one.
    services->Answer(GetParam().watched);

    EXPECT_EQ(SavedLevel("kitchen"), GetParam().levelAfter);
    // The coins stay the same in both outcomes, as the video replaces the price and is not added
    // to it.
    EXPECT_EQ(Coins(), Price(*kitchen, 0) - 1);
    EXPECT_FALSE(house().VideoPending());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, HouseVideoTest,
                         ::testing::Values(VideoCase{"watched", true, 1}, VideoCase{"skipped", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The answer arrives when the room that asked has been replaced, so the purchase must reach the
// new house's room. The test looks the room up again for the same reason.
TEST_F(HouseBuildingTest, AVideoThatEndsAfterTheHouseWasRebuiltStillBuysTheRoom) {
    Build();
    RoomOf("garage")->Select();
    Init();  // back to the menu meanwhile: a new house
    services->Answer(true);
    EXPECT_EQ(SavedLevel("garage"), 1);
    EXPECT_EQ(RoomOf("garage")->currentLevel, 1);
}

// Selects a room, quits halfway through the delay, then selects again and lets the delay run out.
// The first half shows that quitting cancels the pending hiding, the second that it happens
// otherwise.
TEST_F(HouseBuildingTest, SelectingABoughtRoomHidesTheOthersAfterTheDelayUnlessQuitFirst) {
    Build([](game::SavedData& d) { d.houseData.rooms = {game::HouseRoomData("living"), game::HouseRoomData("kitchen")};
                                   d.houseData.rooms[0].currentLevel = 2;
                                   d.houseData.rooms[1].currentLevel = 1; });
    game::Room* living = RoomOf("living");
    game::Room* kitchen = RoomOf("kitchen");
    // The furniture at level 1, against which the later counts are compared.
    const int kitchenPieces = ShownFurniture(*kitchen);
    ASSERT_GT(kitchenPieces, 0);
    EXPECT_TRUE(Active(kitchen->upgrade));
    int changed = 0;
    house().onRoomChanged.Add([&] { ++changed; });

    living->Select();
    EXPECT_EQ(house().CurrentRoom.Get(), living);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(living->Current());
    EXPECT_EQ(kitchen->currentSelection.Get(), living);
    // No badge or marker in the room view, on any room.
    EXPECT_FALSE(Active(kitchen->upgrade));
    EXPECT_FALSE(Active(living->upgrade));
    EXPECT_FALSE(Active(RoomOf("pool")->buyCont));

    // Turns the delay into frames at 60 per second: a delay of 0.5 would give 30.
    const int delayFrames = static_cast<int>(meta->house.hideRoomDelay * 60);
    Frames(delayFrames / 2);
    EXPECT_TRUE(kitchen->Visible);
    house().QuitRoom();
    // Twice the full delay, so a hiding that was still pending would have taken place by now.
    Frames(delayFrames * 2);
    EXPECT_TRUE(kitchen->Visible);
    EXPECT_EQ(ShownFurniture(*kitchen), kitchenPieces);
    EXPECT_TRUE(Active(kitchen->upgrade));

    living->Select();
    living->Select();  // selecting again raises the change again
    // One from the first selection, one from QuitRoom and two from the selections just made.
    EXPECT_EQ(changed, 4);
    // Two frames of margin, since the conversion to whole frames cuts off any fraction.
    Frames(delayFrames + 2);
    EXPECT_TRUE(living->Visible);
    EXPECT_FALSE(kitchen->Visible);
    EXPECT_EQ(ShownFurniture(*kitchen), 0);
    EXPECT_TRUE(Active(kitchen->border));
    // A hidden room shows its outline but must not react to taps.
    EXPECT_FALSE(kitchen->selectButton->interactable);
    // A hidden room takes purchases without showing them until it is shown again.
    house().ForceUpgradeRoom(kitchen);
    EXPECT_EQ(ShownFurniture(*kitchen), 0);
    house().QuitRoom();
    // The forced upgrade took the kitchen from 1 to 2 while it was hidden. Its extra furniture
    // appears only now.
    EXPECT_EQ(kitchen->currentLevel, 2);
    EXPECT_GT(ShownFurniture(*kitchen), kitchenPieces);
    EXPECT_TRUE(kitchen->selectButton->interactable);
}

TEST_F(HouseBuildingTest, BuyingEveryLevelFollowsThePriceListToTheTop) {
    Build();
    game::Room* pool = RoomOf("pool");
    const std::vector<game::RoomLevel> levels = pool->levels;
    std::int64_t total = 0;
    for (const auto& l : levels) total += l.upgradeCost;
    // One coin more than the whole list costs, so a single coin must remain after the last level.
    SetCoins(total + 1);
    int previousPieces = ShownFurniture(*pool);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(house().GetUpgradeRoomCost(*pool).count, levels[i].upgradeCost);
        EXPECT_EQ(house().GetUpgradeRoomCost(*pool).type, game::SavedDataTUType::CURRENCY);
        // A tap buys the room at level 0 but selects it once it is bought, so the later levels go
        // through PayUpgrade.
        if (i == 0)
            pool->Select();
        else
            pool->PayUpgrade();  // the house screen's buy button in the room view
        EXPECT_EQ(SavedLevel("pool"), static_cast<int>(i) + 1);
        // Strictly more at each level, so a level that adds no furniture fails here.
        EXPECT_GT(ShownFurniture(*pool), previousPieces);
        previousPieces = ShownFurniture(*pool);
    }
    EXPECT_EQ(Coins(), 1);
    EXPECT_FALSE(house().HasUpgrade(*pool));
    EXPECT_FALSE(house().TryUpgradeRoom(pool));
    // At the top of the list even the upgrade that needs no coins is refused, and the level below
    // stays the same.
    EXPECT_FALSE(house().ForceUpgradeRoom(pool));
    EXPECT_EQ(SavedLevel("pool"), static_cast<int>(levels.size()));
    // The badges are hidden in the room view anyway, so they are checked in the whole view, where
    // a missing one means that nothing is left to buy.
    house().QuitRoom();
    EXPECT_FALSE(Active(pool->upgrade));
    EXPECT_FALSE(Active(pool->buyCont));
}

TEST_F(HouseBuildingTest, ShortOfCoinsAPurchaseChangesNothing) {
    Build([](game::SavedData& d) { d.houseData.rooms = {game::HouseRoomData("office")};
                                   d.houseData.rooms[0].currentLevel = 1; });
    game::Room* office = RoomOf("office");
    // Index 1 is the step from level 1 to level 2, the next one for this office.
    SetCoins(Price(*office, 1) - 1);
    int upgraded = 0;
    house().onRoomUpgraded.Add([&] { ++upgraded; });
    office->PayUpgrade();
    EXPECT_EQ(SavedLevel("office"), 1);
    EXPECT_EQ(Coins(), Price(*office, 1) - 1);
    EXPECT_EQ(upgraded, 0);
    // Something to buy as soon as the cheapest next level is affordable.
    std::int64_t cheapest = Price(*office, 1);
    // Finds the lowest next price over the rooms that can still be upgraded. One coin below it
    // nothing is on offer, and at exactly that amount something is.
    for (const auto& r : house().CurrentHouse->Rooms)
        if (house().HasUpgrade(*r)) cheapest = std::min(cheapest, house().GetUpgradeRoomCost(*r).count);
    SetCoins(cheapest - 1);
    EXPECT_FALSE(house().HasRoomToUpgrade());
    SetCoins(cheapest);
    EXPECT_TRUE(house().HasRoomToUpgrade());
}

// Switches the feature in a house that is already built, so the price list has to be chosen when
// the cost is asked for and not when the rooms are made.
TEST_F(HouseBuildingTest, TheBalancingFeatureSwitchesEveryPriceAtOnceKeepingLevels) {
    Build([](game::SavedData& d) { d.houseData.rooms = {game::HouseRoomData("bedroom")};
                                   d.houseData.rooms[0].currentLevel = 2; });
    game::Room* bedroom = RoomOf("bedroom");
    game::Room* garden = RoomOf("garden");
    EXPECT_EQ(house().GetUpgradeRoomCost(*bedroom).count, bedroom->levels[2].upgradeCost);
    SetFeature(F::ABFeatures::Balancing_House_Building, true);
    EXPECT_EQ(house().GetUpgradeRoomCost(*bedroom).count, bedroom->levels_ABTest[2].upgradeCost);
    EXPECT_EQ(house().GetUpgradeRoomCost(*garden).count, garden->levels_ABTest[0].upgradeCost);
    // The two lists must differ at this level, or the comparisons above could pass without any
    // switch.
    EXPECT_LT(bedroom->levels_ABTest[2].upgradeCost, bedroom->levels[2].upgradeCost);
    EXPECT_EQ(SavedLevel("bedroom"), 2);
}

TEST_F(HouseBuildingTest, CoinsWonAnywhereRefreshTheBadges) {
    Build();
    game::Room* living = RoomOf("living");
    EXPECT_TRUE(Active(living->buyRV));
    // The coins arrive through the app and not through the house, and the badges must follow at
    // once, with no frame run in between.
    app->WinCurrencies(Price(*living, 0));
    EXPECT_TRUE(Active(living->buyPriceCont));
    EXPECT_FALSE(Active(living->buyRV));
    EXPECT_EQ(living->buyPrice->targetValue, Price(*living, 0));
}

// Puts a record of an unknown room before the living room's. Records must be matched by room id:
// going by position would write the purchase into the attic.
TEST_F(HouseBuildingTest, RecordsOfRoomsThatNoLongerExistStayUntouched) {
    Build([](game::SavedData& d) { d.houseData.rooms = {game::HouseRoomData("attic"), game::HouseRoomData("living")};
                                   d.houseData.rooms[0].currentLevel = 3; });
    SetCoins(1000);
    RoomOf("living")->Select();
    const game::SavedData disk = OnDisk();
    ASSERT_GE(disk.houseData.rooms.size(), 2u);
    EXPECT_EQ(disk.houseData.rooms[0].roomId, "attic");
    EXPECT_EQ(disk.houseData.rooms[0].currentLevel, 3);
    EXPECT_EQ(disk.houseData.rooms[1].currentLevel, 1);
}

// The level and the coins are set high, so the missing feature is the sole reason for nothing to
// show.
TEST_F(HouseBuildingTest, WithoutTheFeatureThereIsNoHouseAndNothingShows) {
    SetFeature(F::ABFeatures::House_Building, false);
    Build([](game::SavedData& d) { d.inventory.SetCount(game::SavedDataTUType::LEVEL_IDX, 9); });
    SetCoins(100000);
    EXPECT_EQ(house().CurrentHouse.Get(), nullptr);
    EXPECT_TRUE(houseCont->Children().empty());
    EXPECT_FALSE(house().HasRoomToUpgrade());
    EXPECT_FALSE(house().ShouldShowButton());
    EXPECT_FALSE(house().ShouldAutoOpenHouse());
    EXPECT_FALSE(house().ShouldShowHousePopup());
}

TEST_F(HouseBuildingTest, EachReturnToTheMenuBuildsAFreshHouseInTheWholeView) {
    Build();
    SetCoins(100000);
    // The first tap buys the room and the second selects it, so the test leaves the menu from the
    // room view.
    RoomOf("living")->Select();
    RoomOf("living")->Select();
    ASSERT_EQ(house().CurrentRoom.Get(), RoomOf("living"));
    game::House* before = house().CurrentHouse.Get();
    app->Quit();
    Frames(1);
    EXPECT_NE(house().CurrentHouse.Get(), before);
    // The previous house must be gone from the container, not just hidden beside the new one.
    EXPECT_EQ(houseCont->Children().size(), 1u);
    EXPECT_EQ(house().CurrentRoom.Get(), nullptr);
    // Comes from the saved record, as the room object itself is a new one.
    EXPECT_EQ(RoomOf("living")->currentLevel, 1);
}

// ---------------------------------------------------------------- onboarding and popup

struct OnboardingCase {
    const char* name;
    bool onboarding;
    std::int64_t level;  // player level, minimumLevel being 2
    // -1 stands for a house that was never opened.
    std::int64_t lastOpenTime;
    bool button, autoOpen;
};

class HouseOnboardingTest : public HouseBuildingTest, public ::testing::WithParamInterface<OnboardingCase> {};

TEST_P(HouseOnboardingTest, ButtonAndAutoOpen) {
    const OnboardingCase& c = GetParam();
    // The levels in the cases are chosen around a minimum of 2, so a change of the tuning stops
    // here instead of giving misleading failures.
    ASSERT_EQ(meta->house.minimumLevel, 2);
    SetFeature(F::ABFeatures::House_Onboarding, c.onboarding);
    Build([&](game::SavedData& d) {
        d.inventory.SetCount(game::SavedDataTUType::LEVEL_IDX, c.level);
        d.houseData.lastOpenTime = c.lastOpenTime;
    });
    EXPECT_EQ(house().ShouldShowButton(), c.button);
    EXPECT_EQ(house().ShouldAutoOpenHouse(), c.autoOpen);
}

// With onboarding, the house opens by itself at exactly the minimum level and only if it was never
// opened. A player already at level 3 gets the button alone, and without onboarding the button is
// there from level 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseOnboardingTest,
    ::testing::Values(OnboardingCase{"below_minimum", true, 1, -1, false, false},
                      OnboardingCase{"at_minimum_never_opened", true, 2, -1, true, true},
                      OnboardingCase{"at_minimum_opened_before", true, 2, 5, true, false},
                      OnboardingCase{"above_minimum_new_save", true, 3, -1, true, false},
                      OnboardingCase{"no_onboarding", false, 0, -1, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The popup needs three things at once: the runs counted down to 0, the minimum delay since the
// last opening, and a room that can be bought. The test holds two of them ready while it checks
// the third.
TEST_F(HouseBuildingTest, ThePopupWaitsForRunsAndTimeAndForARoomToBuy) {
    Build();
    // The number of clock ticks in a second, since the saved times count ticks while the tuning
    // gives seconds.
    const auto second = std::chrono::duration_cast<game::HouseBuildingController::Ticks>(std::chrono::seconds(1)).count();
    const int games = meta->house.popupEveryXGames;
    SetCoins(1000);
    // A new save: the runs are counted from the first visit, no time has passed.
    for (int i = 0; i < games; ++i) {
        EXPECT_FALSE(house().ShouldShowHousePopup());
        house().OnGameStart();
    }
    EXPECT_EQ(app->Data().houseData.remainingGamesToShowPopup, 0);
    house().OnGameStart();
    EXPECT_EQ(OnDisk().houseData.remainingGamesToShowPopup, 0);  // never below 0
    EXPECT_FALSE(house().ShouldShowHousePopup());                 // never closed: no time has passed

    house().HouseSeen();
    EXPECT_EQ(OnDisk().houseData.lastOpenTime, now);
    // One tick short of the delay. The single tick added next makes the popup due, so the bound
    // itself counts as enough.
    now += static_cast<std::int64_t>(meta->house.popupMinDelay) * second - 1;
    EXPECT_FALSE(house().ShouldShowHousePopup());
    now += 1;
    EXPECT_TRUE(house().ShouldShowHousePopup());
    SetCoins(0);
    EXPECT_FALSE(house().ShouldShowHousePopup());  // nothing to buy
    SetCoins(1000);

    // Showing the popup restarts both waits: the run counter goes back to its full value and the
    // opening time becomes the current one.
    house().HousePopupShown();
    const game::SavedData disk = OnDisk();
    EXPECT_EQ(disk.houseData.remainingGamesToShowPopup, games);
    EXPECT_EQ(disk.houseData.lastOpenTime, now);
    EXPECT_FALSE(house().ShouldShowHousePopup());
}

TEST_F(HouseBuildingTest, ALastOpeningInTheFutureOrCorruptCountsAsNoTime) {
    Build();
    struct Case {
        std::int64_t last;
        std::int64_t delayTicks;
    };
    // The difference to the current time counts only when the saved time is valid and past: 50
    // ticks ago gives 50, while -1, the present and later times give 0.
    for (const Case& c : {Case{-1, 0}, Case{now + 1, 0}, Case{now, 0}, Case{now - 50, 50},
                          Case{std::numeric_limits<std::int64_t>::max(), 0}}) {
        SCOPED_TRACE(c.last);
        app->Data().houseData.lastOpenTime = c.last;
        EXPECT_EQ(house().GetLastOpenedDelay().count(), c.delayTicks);
    }
}

TEST_F(HouseBuildingTest, TheSavedHouseKeepsItsLayout) {
    Build();
    SetCoins(RoomOf("living")->levels[0].upgradeCost);
    RoomOf("living")->Select();
    house().HouseSeen();
    // Reads the raw text, because loading it back through the game would hide a renamed or
    // reordered key that earlier saves depend on.
    std::ifstream in(folder / "save.json");
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string expected = R"("houseData":{"rooms":[{"roomId":"pool","currentLevel":0},)";
    EXPECT_NE(file.find(expected), std::string::npos) << file;
    EXPECT_NE(file.find(R"({"roomId":"living","currentLevel":1},)"), std::string::npos) << file;
    // The garage closes the room list, followed by the fields after it. The 3 is the popup's run
    // counter, untouched because no run was started.
    EXPECT_NE(file.find(R"({"roomId":"garage","currentLevel":0}],"autoOpened":false,"lastOpenTime":)" +
                        std::to_string(now) + R"(,"remainingGamesToShowPopup":3})"),
              std::string::npos)
        << file;
}

}  // namespace
