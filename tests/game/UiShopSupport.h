/*
 * Boots a real game on a temporary save folder, swaps the loaded tuning for small known lists, and
 * gives shop cases finders for panels, cells, skin definitions and the save file. The first start
 * and each restart go through StartGame, which builds the game, installs the skins, then wraps the
 * game in the screens helper that taps and node lookups use. The tuning object is shared and
 * outlasts one game, so its shipped values are captured on the first install and written back in
 * the destructor. Pointers and references from the finders belong to the current game and must be
 * fetched again after a restart.
 */
#pragma once

// The two shops in the real game: the shipped interface with a skin list of
// the test's own (the shipped default items first, then a few priced ones
// built on the default models) and a short draw, so every case has the
// locked and owned items it needs whatever the designers ship.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/platform/FileIO.h"
#include "engine/serial/AssetDatabase.h"
#include "game/app/AppController.h"
#include "game/app/SavedDataController.h"
#include "game/meta/MetaDef.h"
#include "game/meta/PickupsSkinsController.h"
#include "game/meta/PlayerSkinController.h"
#include "game/ui/UICharacPanel.h"
#include "game/ui/UICharacSlot.h"
#include "game/ui/UIPickupsPanel.h"
#include "game/ui/UIShop.h"
#include "game/ui/UIVehicleSlot.h"
#include "tests/game/UiEndScreenSupport.h"

namespace uishop {

using scenario::Game;

// The id ends the asset path and is also the name of the grid cell that the cases tap.
struct TestSkin {
    std::string id;
    int cost;
    int unlockLevel = 0;  // pickups only
};

// Priced player skins and pickup skins appended after the shipped entry 0.
inline const std::vector<TestSkin> kPlayerSkins = {{"test_cop", 300}, {"test_chef", 400}, {"test_king", 500}};
inline const std::vector<TestSkin> kPickupSkins = {{"test_gems", 200, 5}, {"test_bars", 900, 12}};
// The three test player skins are COMMON, the one rarity given a price, so drawing one of them
// costs 100.
constexpr int kGachaCost = 100;
constexpr int kStepCount = 4;
constexpr float kStepStart = 0.1f;
// Must stay above zero: the draw cases expect later steps to last more frames than earlier ones.
constexpr float kStepInc = 0.05f;

class ShopTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the services and the folder already exist when
    // the game starts.
    ShopTest() { StartGame(); }
    // The meta tuning is the asset database's shared copy: put it back.
    ~ShopTest() override {
        screens_.reset();
        game_.reset();
        // Null means nothing was captured; writing the empty lists back would wipe the shared
        // tuning.
        if (!meta_) return;
        meta_->playerSkins = shippedPlayers_;
        meta_->pickupsSkins = shippedPickups_;
        meta_->gachaDef = shippedGacha_;
    }

    // A game on the fixture's data folder (a restart keeps the save file).
    void StartGame() {
        // The old game goes before the new one is made, so two never share the save folder, and
        // the screens go before the game they were built on.
        screens_.reset();
        game_.reset();
        game_ = std::make_unique<Game>(scenario::GameOptions{1, folder_.Path()});
        InstallSkins();
        screens_ = std::make_unique<uiend::Screens>(*game_);
    }

    Game& G() { return *game_; }
    uiend::Screens& S() { return *screens_; }
    game::AppController& App() { return *G().Host().App(); }
    game::PlayerSkinController& Players() { return App().GetPlayerSkinController(); }
    game::PickupsSkinsController& Pickups() { return App().GetPickupsSkinsController(); }
    game::UIShop& Shop(const std::string& name) { return *S().UiNode(name)->GetComponent<game::UIShop>(); }
    game::UICharacPanel& SkinPanel() { return *S().UiNode("ShopSkins/Panel")->GetComponent<game::UICharacPanel>(); }
    game::UIPickupsPanel& PickupPanel() { return *S().UiNode("ShopPickups/Panel")->GetComponent<game::UIPickupsPanel>(); }
    // Null when the grid has no cell of that name, so cases assert the result before using it.
    game::UICharacSlot* SkinSlot(const std::string& id) {
        engine::SceneObject* n = S().UiNode("ShopSkins/Panel/Grid/" + id);
        return n ? n->GetComponent<game::UICharacSlot>() : nullptr;
    }
    game::UIVehicleSlot* PickupSlot(const std::string& id) {
        engine::SceneObject* n = S().UiNode("ShopPickups/Panel/Grid/" + id);
        return n ? n->GetComponent<game::UIVehicleSlot>() : nullptr;
    }
    std::shared_ptr<game::PlayerSkinDef> PlayerSkin(const std::string& id) {
        for (const auto& s : Players().GetDefList())
            if (s->Id() == id) return s;
        return nullptr;
    }
    std::shared_ptr<game::PickupsSkinDef> PickupSkin(const std::string& id) {
        for (const auto& s : Pickups().GetDefList())
            if (s->Id() == id) return s;
        return nullptr;
    }
    std::string CurrentSkin() { return Players().GetCurrent()->Id(); }

    // Writes the balance straight into the saved data, so the save and the change event are done
    // by hand; the file then holds the new amount too.
    void SetCoins(std::int64_t coins) {
        App().Data().inventory[game::SavedDataTUType::CURRENCY] = coins;
        App().SaveData();
        App().onCurrenciesChanged.Invoke();
    }
    // The raw text lets a case prove that nothing at all was written; a save must already be on
    // disk.
    std::string SaveFileText() {
        auto* saved = App().savedDataController.Get();
        return *engine::FileIO::ReadAll(saved->FullPath());
    }
    nlohmann::json SaveFile() { return nlohmann::json::parse(SaveFileText()); }

    void OpenSkinShop() {
        S().Tap("MainMenu/ShopButton");
        S().Seconds(0.5f);
    }
    void OpenPickupShop() {
        S().Tap("MainMenu/PickupsShopButton");
        S().Seconds(0.5f);
    }

    // A null animator reads as false.
    static bool Bool(engine::Animator* anim, const char* name) { return anim && anim->GetBool(name); }

private:
    // The shipped lists' entry 0 stays the default; the test's items follow.
    void InstallSkins() {
        auto& db = engine::AssetDatabase::Default();
        std::shared_ptr<game::MetaDef> meta = App().metaDef;
        // Captured once only: on a restart the lists already hold the test items, which would be
        // recorded as the shipped ones.
        if (!meta_) {
            meta_ = meta;
            shippedPlayers_ = meta->playerSkins;
            shippedPickups_ = meta->pickupsSkins;
            shippedGacha_ = meta->gachaDef;
        }
        // Cutting back to entry 0 also drops the items of an earlier install, so a restart does
        // not list them twice.
        meta->playerSkins.resize(1);
        meta->pickupsSkins.resize(1);
        for (const TestSkin& s : kPlayerSkins)
            meta->playerSkins.push_back(std::dynamic_pointer_cast<game::PlayerSkinDef>(
                db.AddAsset("test/skins/players/" + s.id, {{"type", "PlayerSkinDef"},
                                                           {"purchaseCost", s.cost},
                                                           {"prefab", "@characters/Default"},
                                                           {"rarity", "COMMON"}})));
        const std::string cash = "@" + meta->pickupsSkins.front()->Path();
        for (const TestSkin& s : kPickupSkins) {
            auto def = std::dynamic_pointer_cast<game::PickupsSkinDef>(db.AddAsset(
                "test/skins/pickups/" + s.id,
                {{"type", "PickupsSkinDef"}, {"purchaseCost", s.cost}, {"unlockLevel", s.unlockLevel}}));
            // The pickup items borrow both prefabs from entry 0, as their own data names none.
            def->prefabGood = meta->pickupsSkins.front()->prefabGood;
            def->prefabBad = meta->pickupsSkins.front()->prefabBad;
            meta->pickupsSkins.push_back(def);
        }
        meta->gachaDef.gachaCostPerRarity = {{game::PlayerSkinRarity::COMMON, kGachaCost}};
        meta->gachaDef.stepCount = kStepCount;
        meta->gachaDef.stepStartDuration = kStepStart;
        meta->gachaDef.stepIncDuration = kStepInc;
    }

    uiend::FreshServices services_;
    scenario::TempFolder folder_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<uiend::Screens> screens_;
    // Doubles as the mark that the shipped values have been captured.
    std::shared_ptr<game::MetaDef> meta_;
    std::vector<std::shared_ptr<game::PlayerSkinDef>> shippedPlayers_;
    std::vector<std::shared_ptr<game::PickupsSkinDef>> shippedPickups_;
    game::GachaDef shippedGacha_;
};

}  // namespace uishop
