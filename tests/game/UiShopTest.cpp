// The skin shop and the pickup shop in the real game: opening from the main
// menu (by a tap, or by itself after the first skin won), selection, purchase
// and equip, cells given back to the pools, the preview stage, and what a
// purchase leaves in the save file across a restart.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "automation/AutoPlayer.h"
#include "automation/UiInspector.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/player/CamController.h"
#include "game/player/Player.h"
#include "game/run/CoreController.h"
#include "game/ui/UIShopScene.h"
#include "tests/game/UiShopSupport.h"
#include "toolkit/localization/TextWrapper.h"
#include "toolkit/pool/PoolsManager.h"
#include "toolkit/ui/UIMenusController.h"

namespace {

using uishop::ShopTest;

class UiShop : public ShopTest {};

// Takes both shops through the same cycle of tap, check, close and check, so neither may leave a
// camera framing or a pose behind for the next.
TEST_F(UiShop, EachShopOpensOnItsFramingWithTheCurrentItemAndClosesBackToTheMenu) {
    struct Case {
        const char* button;
        const char* shop;
        const char* framing;
        // True for the skin shop, where the character takes its shop pose; it also picks which
        // list the current item comes from below.
        bool shopPose;
    };
    for (const Case& c : {Case{"MainMenu/ShopButton", "ShopSkins", "ShopSkins", true},
                          Case{"MainMenu/PickupsShopButton", "ShopPickups", "ShopPickups", false}}) {
        SCOPED_TRACE(c.shop);
        // Set again on each pass, because the first shop's opening has cleared it and the second
        // must be seen to clear it as well.
        App().Data().autoOpenShop = true;
        App().SaveData();
        S().Tap(c.button);
        S().Seconds(1.0f);
        EXPECT_TRUE(Shop(c.shop).IsShown());
        EXPECT_FALSE(S().mainMenu->IsShown());
        EXPECT_FALSE(SaveFile()["autoOpenShop"].get<bool>()) << "any opening ends the automatic one";
        EXPECT_EQ(G().Core().cam->anim->CurrentStateName(), c.framing);
        EXPECT_EQ(G().Character()->ShopMode(), c.shopPose);
        // The current item is the selected one, shown as current.
        const std::string path = std::string(c.shop) + "/Panel/Grid/default";
        // The pickup list keeps the shipped entry under its own id, so that id is asked of the
        // controller instead of being spelled out.
        const std::string current = c.shopPose ? "default" : Pickups().GetCurrent()->Id();
        engine::SceneObject* cell = S().UiNode(std::string(c.shop) + "/Panel/Grid/" + current);
        ASSERT_NE(cell, nullptr);
        auto* anim = cell->GetComponent<engine::Animator>();
        EXPECT_TRUE(Bool(anim, "Current"));
        EXPECT_TRUE(Bool(anim, "Selected"));
        // The selected item is owned and already current, so there is nothing to buy or to equip.
        EXPECT_FALSE(S().Shown(std::string(c.shop) + "/Panel/Purchase"));
        EXPECT_FALSE(S().Shown(std::string(c.shop) + "/Panel/Equip"));

        S().Tap(std::string(c.shop) + "/Close");
        S().Seconds(1.5f);
        EXPECT_FALSE(Shop(c.shop).IsShown());
        EXPECT_TRUE(S().mainMenu->IsShown());
        EXPECT_EQ(G().Core().cam->anim->CurrentStateName(), "Menu");
        EXPECT_FALSE(G().Character()->ShopMode());
    }
}

TEST_F(UiShop, TheMenuOpensTheSkinShopByItselfOnceAfterTheFirstSkinWon) {
    App().Data().autoOpenShop = true;  // what the chest room leaves after the first skin
    App().SaveData();
    App().Quit();  // back to the menu, as after the chest room
    G().RunFrames(3);
    EXPECT_TRUE(Shop("ShopSkins").IsShown());
    EXPECT_FALSE(SaveFile()["autoOpenShop"].get<bool>());

    S().Tap("ShopSkins/Close");
    S().Seconds(1.0f);
    // The same return to the menu as before, now with the flag cleared, so the menu itself must
    // stay up.
    App().Quit();
    G().RunFrames(3);
    EXPECT_FALSE(Shop("ShopSkins").IsShown()) << "only once";
    EXPECT_TRUE(S().mainMenu->IsShown());
}

// What the automation sees: every button of a shown shop, where a finger at
// its centre presses it and nothing of the screen covers it.
TEST_F(UiShop, EveryShopButtonIsSeenAndTappableByTheAutomation) {
    // Button paths are relative to the shop's node; the check below puts "Game/UI/" and the shop's
    // name in front, as in "Game/UI/ShopSkins/Panel/Gacha".
    struct Case {
        const char* shop;
        std::vector<std::string> buttons;
    };
    SetCoins(1000);
    for (const Case& c : {Case{"ShopSkins", {"Close", "Panel/Gacha", "Panel/FreeCoins", "Panel/Purchase", "Panel/Grid/default",
                                             "Panel/Grid/test_king"}},
                          Case{"ShopPickups", {"Close", "Panel/Purchase", "Panel/Grid/test_bars"}}}) {
        SCOPED_TRACE(c.shop);
        S().Tap(std::string("MainMenu/") + (std::string(c.shop) == "ShopSkins" ? "ShopButton" : "PickupsShopButton"));
        S().Seconds(0.5f);
        // Selects a locked item first, because the purchase button is hidden while the selection
        // is the current one.
        S().Tap(std::string(c.shop) + (std::string(c.shop) == "ShopSkins" ? "/Panel/Grid/test_chef" : "/Panel/Grid/test_gems"));
        S().Seconds(0.5f);
        std::set<std::string> seen;
        // WhyNotTappable gives a reason when a button cannot be pressed, so only buttons without
        // one are collected. Buttons beyond the expected list do not fail the case.
        for (const auto& b : automation::UiInspector::VisibleButtons(G().Host().GetScene()))
            if (!automation::UiInspector::WhyNotTappable(*b.button)) seen.insert(b.path);
        for (const std::string& button : c.buttons)
            EXPECT_TRUE(seen.contains("Game/UI/" + std::string(c.shop) + "/" + button)) << button;
        S().Tap(std::string(c.shop) + "/Close");
        S().Seconds(1.0f);
    }
}

TEST_F(UiShop, TheBackKeyLeavesAShopForTheMenu) {
    OpenPickupShop();
    ASSERT_TRUE(Shop("ShopPickups").IsShown());
    // Calls the menus controller directly in place of a key event, so this covers what going back
    // does and not how the key is read.
    S().UiNode("")->GetComponent<toolkit::UIMenusController>()->PressBack();
    S().Seconds(1.0f);
    EXPECT_FALSE(Shop("ShopPickups").IsShown());
    EXPECT_TRUE(S().mainMenu->IsShown());
}

TEST_F(UiShop, TheBotLeavesAShopThatOpenedByItselfAndPlays) {
    App().Data().autoOpenShop = true;
    App().SaveData();
    App().Quit();
    G().RunFrames(3);
    ASSERT_TRUE(Shop("ShopSkins").IsShown());
    std::ostringstream out;
    automation::AutoPlayer bot(G().Host(), 1, out);
    // The hook holds the bot by reference, so no frame may run after the bot goes out of scope.
    G().Host().Backend().feedInput = [&bot] { bot.FeedInput(); };
    // The bot gets its after-frame call from inside the condition, and the wait is capped at 20
    // seconds' worth of frames. Reaching GS_STARTED takes both leaving the shop and starting a
    // run.
    ASSERT_TRUE(G().RunUntil(
        [&] {
            bot.AfterFrame();
            return G().State() == "GS_STARTED";
        },
        20 * scenario::kFps))
        << "the bot stayed in the shop";
    EXPECT_FALSE(Shop("ShopSkins").IsShown());
}

TEST_F(UiShop, SelectingAnOwnedSkinEquipsItAndALockedOneShowsItsPriceWithoutEquipping) {
    // Unlocks the skin without wearing it, which is the state that shows the "new" mark on its
    // cell.
    Players().SetUnlocked(PlayerSkin("test_cop"));
    OpenSkinShop();
    EXPECT_EQ(SkinPanel().selectionName->Text(), "Classic") << "the selected item's name";
    const std::string thumb = PlayerSkin("default")->thumbnail;
    // Checked first, so that the comparison below cannot pass on two empty names.
    EXPECT_FALSE(thumb.empty());
    EXPECT_EQ(SkinSlot("default")->thumbnails.at(0)->sprite, thumb);
    // This pointer is used again after both taps, which works because selecting updates the cells
    // in place. Reopening the shop rebuilds the grid, so a cell must be looked up again then.
    game::UICharacSlot* cop = SkinSlot("test_cop");
    ASSERT_NE(cop, nullptr);
    EXPECT_TRUE(cop->notif->ActiveSelf()) << "owned and never worn: new";

    S().Tap("ShopSkins/Panel/Grid/test_cop");
    EXPECT_EQ(CurrentSkin(), "test_cop");
    EXPECT_EQ(SaveFile()["playerSkins"]["currentId"], "test_cop");
    EXPECT_FALSE(S().Shown("ShopSkins/Panel/Equip")) << "the selection is current already";
    EXPECT_FALSE(S().Shown("ShopSkins/Panel/Purchase"));
    EXPECT_FALSE(S().Shown("ShopSkins/Panel/Name/Lock"));
    EXPECT_FALSE(cop->notif->ActiveSelf()) << "worn once: no longer new";
    EXPECT_TRUE(Bool(cop->animator.Get(), "Current"));
    EXPECT_TRUE(G().Character()->ShopMode()) << "the new character keeps its shop pose";

    // Selected and current part ways here: the locked chef becomes the selection while the cop
    // stays the worn skin, and each cell's animator must show its own half of that.
    S().Tap("ShopSkins/Panel/Grid/test_chef");
    EXPECT_EQ(CurrentSkin(), "test_cop");
    EXPECT_TRUE(S().Shown("ShopSkins/Panel/Purchase"));
    EXPECT_TRUE(S().Shown("ShopSkins/Panel/Name/Lock"));
    EXPECT_FALSE(S().Shown("ShopSkins/Panel/Equip"));
    EXPECT_EQ(SkinPanel().purchaseCost->CurrentValue(), 400);
    game::UICharacSlot* chef = SkinSlot("test_chef");
    EXPECT_TRUE(Bool(chef->animator.Get(), "Selected"));
    EXPECT_FALSE(Bool(chef->animator.Get(), "Unlocked"));
    EXPECT_FALSE(Bool(cop->animator.Get(), "Selected"));
    EXPECT_TRUE(Bool(cop->animator.Get(), "Current"));
    EXPECT_EQ(chef->priceCounter->CurrentValue(), 400);
}

TEST_F(UiShop, APurchaseWithoutTheCoinsChangesNothingAndOneWithThemSurvivesARestart) {
    // One coin short of the chef's 400, the closest balance that must still be refused.
    SetCoins(399);
    OpenSkinShop();
    S().Tap("ShopSkins/Panel/Grid/test_chef");
    EXPECT_FALSE(Bool(SkinPanel().purchaseButtonAnim.Get(), "on")) << "shown as unaffordable";
    // Taken after the cell is selected and just before the purchase tap, so a difference could
    // only come from the refused purchase.
    const std::string before = SaveFileText();
    S().Tap("ShopSkins/Panel/Purchase");
    EXPECT_EQ(SaveFileText(), before);
    EXPECT_EQ(App().GetCurrencies(), 399);
    EXPECT_FALSE(Players().IsUnlocked("test_chef"));
    EXPECT_EQ(CurrentSkin(), "default");

    // The sums run on from here: 1000 less 400 for the chef leaves 600, and less 200 for the gems
    // leaves 400, the amount the restart must read back.
    SetCoins(1000);
    S().Tap("ShopSkins/Panel/Grid/test_chef");
    EXPECT_TRUE(Bool(SkinPanel().purchaseButtonAnim.Get(), "on"));
    S().Tap("ShopSkins/Panel/Purchase");
    EXPECT_EQ(App().GetCurrencies(), 600);
    // Buying also equips: no second tap is made before the skin is current.
    EXPECT_EQ(CurrentSkin(), "test_chef");
    EXPECT_FALSE(S().Shown("ShopSkins/Panel/Purchase"));
    EXPECT_FALSE(S().Shown("ShopSkins/Panel/Name/Lock"));
    EXPECT_EQ(SaveFile()["playerSkins"]["currentId"], "test_chef");

    // The same on the pickup shop, whose cells also say where they unlock.
    S().Tap("ShopSkins/Close");
    S().Seconds(1.0f);
    OpenPickupShop();
    game::UIVehicleSlot* gems = PickupSlot("test_gems");
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->unlockLevel->CurrentValue(), 6) << "unlock level 5 is the screens' level 6";
    EXPECT_EQ(gems->unlockLevel->text->Text(), "Lv 6");
    S().Tap("ShopPickups/Panel/Grid/test_gems");
    EXPECT_EQ(PickupPanel().purchaseCost->CurrentValue(), 200);
    S().Tap("ShopPickups/Panel/Purchase");
    EXPECT_EQ(App().GetCurrencies(), 400);
    EXPECT_EQ(Pickups().GetCurrent()->Id(), "test_gems");

    // The new game reads the same folder, so these values can only come from the save file. Cells
    // fetched earlier, such as gems, are gone with the old game.
    StartGame();
    EXPECT_EQ(App().GetCurrencies(), 400);
    EXPECT_TRUE(Players().IsUnlocked("test_chef"));
    EXPECT_TRUE(Pickups().IsUnlocked("test_gems"));
    // Never bought, so it shows that loading restores single unlocks and does not open the whole
    // list.
    EXPECT_FALSE(Players().IsUnlocked("test_king"));
}

TEST_F(UiShop, CellsRebuiltOnEachOpeningGoBackToTheirPoolOnce) {
    // Finds the cells' pool by the name of its prefab's object, and gives null when no such pool
    // is registered. It is asked again after each opening, once the panel has requested its cells.
    auto poolOf = []() -> const toolkit::Pool* {
        auto* manager = toolkit::PoolsManager::Instance();
        for (const auto& [id, pool] : manager->Pools())
            if (pool.prefab && pool.prefab->Owner().Name() == "CharacSlot") return &pool;
        return nullptr;
    };
    // One cell for each listed skin: the default and the three test skins, so 4.
    const std::size_t cells = Players().GetDefList().size();
    // Below zero means not measured yet; the first opening sets the count that the two later ones
    // must match.
    int made = -1;
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        OpenSkinShop();
        const toolkit::Pool* pool = poolOf();
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(SkinPanel().Slots().size(), cells);
        // Cells left over from an earlier opening would add up here, giving 8 in use on the second
        // opening instead of 4.
        EXPECT_EQ(pool->usedObjets.size(), cells);
        std::set<engine::ObjectId> free;
        for (const auto& ref : pool->freeObjects) {
            ASSERT_TRUE(ref.Get());
            // Inserting an id already in the set reports false, which exposes a cell listed twice
            // among the free ones.
            EXPECT_TRUE(free.insert(ref->Owner().Id()).second) << "a cell given back twice";
            EXPECT_FALSE(pool->usedObjets.contains(ref->Owner().Id())) << "a cell both free and in use";
        }
        if (made < 0) made = pool->totalObjectsCount;
        EXPECT_EQ(pool->totalObjectsCount, made) << "the cells are reused, not made again";
        S().Tap("ShopSkins/Close");
        S().Seconds(1.0f);
    }
}

TEST_F(UiShop, TheStagePreviewsOnlyTheSkinsModel) {
    engine::Scene& scene = G().Host().GetScene();
    engine::SceneObject* stageNode = scene.CreateObject("Stage");
    engine::SceneObject* turntable = scene.CreateObject("Turntable", &stageNode->GetTransform());
    // The stage is put together by hand, with the turntable as the parent for previews; the
    // container is set before Setup and the first preview.
    auto* stage = stageNode->AddComponent<game::UIShopScene>();
    stage->playerContainer = &turntable->GetTransform();
    stage->Setup(&App());
    // Counted before any preview exists, so the game's own character is included and the final
    // check looks for a change, not a fixed number.
    const int players = static_cast<int>(scene.FindAll<game::Player>().size());

    stage->PreviewCurrent();
    // Asks for a second preview straight after the first; the turntable must end with one child,
    // so the new model has to replace the old one.
    stage->CreateCurrentPlayer(PlayerSkin("test_cop"));
    G().RunFrames(2);
    ASSERT_EQ(turntable->GetTransform().Children().size(), 1u) << "one preview at a time";
    engine::SceneObject* model = stage->currentPlayer.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->GetComponent<engine::Animator>(), nullptr);
    // The preview keeps its animator but carries no Player in its hierarchy, or searches of the
    // scene for players would find it as well.
    EXPECT_EQ(model->GetComponentInChildren<game::Player>(), nullptr);
    EXPECT_EQ(static_cast<int>(scene.FindAll<game::Player>().size()), players) << "no second character";
}

}  // namespace
