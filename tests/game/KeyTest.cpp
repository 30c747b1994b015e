/*
 * Checks which levels get a chest room key, where it is placed, and what picking it up changes.
 * SetUp describes a small run in JSON, instantiates it and connects it to an application
 * controller with a save in a temporary folder. The first test drives Warmup() with different
 * levels and key counts; the second hands the key's collider to a pick-up handler and follows the
 * count through the run, the application and the file on disk.
 */
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/app/AppController.h"
#include "game/app/SavedData.h"
#include "game/app/SavedDataController.h"
#include "game/meta/ChestRoomDef.h"
#include "game/meta/MetaDef.h"
#include "game/player/PickUpItemHandler.h"
#include "game/run/ChestRoomController.h"
#include "game/track/ChestRoomKey.h"
#include "tests/game/RunTestSupport.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/haptics/VibrationManager.h"

namespace {

namespace fs = std::filesystem;
using runtest::json;

// A run with the chest room's rules and the application's key counter: one
// section with two key spots (and a third one switched off), a key template
// whose trigger volume is on the key itself.
class KeyTest : public runtest::RunFixture {
protected:
    void SetUp() override {
        // The base goes first, because the scene and the asset database used below come from it.
        RunFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "fd-keys-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine::Paths::SetDataFolder(folder);
        engine::Prefs::ResetForTests();
        toolkit::VibrationManager::ResetState();

        db.AddTemplate("track/Key", {{"name", "Key"},
                                     {"position", {0, 0.8, 0}},
                                     {"components", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}})}});
        // A spot starts without children, so a child found on it later can only be the key that
        // the run placed there. SpotsWithKey() relies on this.
        auto spot = [](const char* name, bool active) {
            return json{{"name", name}, {"active", active}, {"components", json::array({{{"type", "ChestRoomKey"}}})}};
        };
        json keys = runtest::SectionJson("Keys", 0);
        keys["children"].push_back(spot("SpotA", true));
        keys["children"].push_back(spot("SpotB", true));
        keys["children"].push_back(spot("SpotOff", false));
        db.AddTemplate("sections/Keys", keys);
        db.AddTemplate("chars/Bare", runtest::CharacterJson("Bare"));
        // The only section on offer is Keys, so a warmed-up level has exactly its three spots.
        Progression("defs/Prog", {{"sections", json::array({"@sections/Keys"})},
                                  {"levels", json::array({{{"levelCount", 1}, {"sectionCount", 1}}})}});
        json core = runtest::CoreDefJson("defs/Prog");
        // The key is reached through the core definition, so its template has to be in the
        // database under this name.
        core["keyPrefab"] = "@track/Key";
        db.AddAsset("defs/Core", core);
        // The controllers share the root node, which "#" refers to, while "#Dyn" names the child
        // that serves as dynamicCont.
        db.AddTemplate("RunRoot", {{"name", "Run"},
                                   {"components", json::array({{{"type", "CoreDefProvider"}, {"coreDef", "@defs/Core"}},
                                                               {{"type", "CoreController"},
                                                                {"def", "@defs/Core"},
                                                                {"scoreController", "#"},
                                                                {"chestRoomController", "#"},
                                                                {"dynamicCont", "#Dyn"}},
                                                               {{"type", "ScoreController"}},
                                                               {{"type", "ChestRoomController"}}})},
                                   {"children", json::array({{{"name", "Dyn"}}})}});
        run = scene->Instantiate(*db.LoadTemplate("RunRoot"))->GetComponent<game::CoreController>();
        run->SetPlayerSkin(Skin("chars/Bare"));

        saved = scene->CreateObject("Save")->AddComponent<game::SavedDataController>();
        auto meta = std::make_shared<game::MetaDef>();
        meta->chestRoomDef = std::make_shared<game::ChestRoomDef>();  // keys from level index 2, 3 to open
        engine::SceneObject* appNode = scene->CreateObject("App");
        // Inactive until the run, the save and the definitions are assigned, so the controller
        // wakes with all of them set.
        appNode->SetActive(false);
        app = appNode->AddComponent<game::AppController>();
        app->coreGame = run;
        app->savedDataController = saved;
        app->metaDef = meta;
        appNode->SetActive(true);
    }
    void TearDown() override {
        // The scene is dropped before the preferences and paths are reset, and the base is torn
        // down last, in the reverse order of SetUp.
        scene.reset();
        engine::Prefs::ResetForTests();
        engine::Paths::Reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
        RunFixture::TearDown();
    }

    // The spots of the level that carry a key.
    std::vector<game::ChestRoomKey*> SpotsWithKey() {
        std::vector<game::ChestRoomKey*> out;
        // Inactive spots are searched too, so a key placed on SpotOff would show up in the result
        // instead of going unnoticed.
        for (game::Section* s : Live(run->CurrentSections))
            for (auto* spot : s->Owner().GetComponentsInChildren<game::ChestRoomKey>(engine::Search{true, true}))
                if (spot->GetTransform().ChildCount() > 0) out.push_back(spot);
        return out;
    }
    static std::vector<game::Section*> Live(const std::vector<engine::Ref<game::Section>>& list) {
        std::vector<game::Section*> out;
        // References that no longer point to a section are skipped, so callers can use the
        // returned pointers without a check.
        for (const auto& s : list)
            if (s) out.push_back(s.Get());
        return out;
    }
    game::SavedData OnDisk() {
        // A new controller loads the save by itself, so this shows what was written and not what
        // the running game holds in memory.
        return scene->CreateObject("Reader")->AddComponent<game::SavedDataController>()->GetSavedData();
    }

    fs::path folder;
    game::CoreController* run = nullptr;
    game::SavedDataController* saved = nullptr;
    game::AppController* app = nullptr;
};

TEST_F(KeyTest, TheKeyGoesOnOneActiveSpotOfAKeyLevelOnly) {
    // level is passed to Warmup() as it is, keysHeld is the count before the level starts, and key
    // tells whether one spot should carry a key.
    struct Case { const char* name; bool chestRoom; std::int64_t level; int keysHeld; bool key; };
    // With the default rules, level 2 is the first with a key and three keys open the room.
    // Holding 3 therefore gives none on level 3, while holding 2 still gives one on level 4.
    const std::vector<Case> cases = {
        {"key level", true, 2, 0, true},
        {"before the first key level", true, 1, 0, false},
        {"chest room off", false, 2, 0, false},
        {"enough keys already", true, 3, 3, false},
        {"a later key level", true, 4, 2, true},
    };
    // The same run is warmed up again for each case, so this also checks that a key from the level
    // before is gone: the first case has one, the second expects none.
    for (const Case& k : cases) {
        SetFeature(toolkit::ABFeatures::CHEST_ROOM, k.chestRoom);
        // Set before Warmup(), which decides from the count whether to place a key.
        app->Data().chestRoomKeyCount = k.keysHeld;
        run->Warmup(k.level);
        // Spots are collected whenever the chest room is on, even if the level gets no key, as on
        // level 1. With the feature off the list must be empty again.
        EXPECT_EQ(run->allSpawnKey.size(), k.chestRoom ? 2u : 0u) << k.name;  // the inactive spot never counts
        const std::vector<game::ChestRoomKey*> spots = SpotsWithKey();
        // Fatal because spots[0] is read below; a failure here also ends the remaining cases.
        ASSERT_EQ(spots.size(), k.key ? 1u : 0u) << k.name;
        if (!k.key) continue;
        // Either active spot may be chosen, so the test rules out SpotOff instead of naming one.
        EXPECT_NE(spots[0]->Owner().Name(), "SpotOff") << k.name;
        engine::Transform& key = *spots[0]->GetTransform().GetChild(0);
        EXPECT_EQ(key.LocalPosition(), glm::vec3(0.0f, 0.8f, 0.0f)) << k.name;  // the template's own placement
    }
}

TEST_F(KeyTest, PickingTheKeyUpCountsOneSavedKey) {
    SetFeature(toolkit::ABFeatures::CHEST_ROOM, true);
    run->Warmup(2);
    std::vector<game::ChestRoomKey*> spots = SpotsWithKey();
    ASSERT_EQ(spots.size(), 1u);
    game::ChestRoomKey* spot = spots[0];
    // Taken from the key itself, since the spot has no collider. The handler has to find its way
    // from this volume back to the spot.
    auto* volume = spot->GetTransform().GetChild(0)->Owner().GetComponent<engine::Collider>();
    ASSERT_NE(volume, nullptr);

    int picked = 0, changed = 0;
    run->OnPickedChestRoomKey.AddListener([&] { ++picked; });
    app->onChestRoomKeyCountChanged.AddListener([&] { ++changed; });
    // Set by hand so that the fall to 0 after the pick-up has a known start.
    run->keyCountToSpawn = 1;
    auto* handler = scene->CreateObject("Hand")->AddComponent<game::PickUpItemHandler>();
    // Called directly in place of a physics step, so no player or movement is needed.
    handler->OnTriggerEnter(*volume);
    // The spot is only marked for destruction until the scene moves on, so its collider can still
    // be touched. This second call must not count another key.
    handler->OnTriggerEnter(*volume);  // a second touch in the same step

    EXPECT_EQ(picked, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(app->GetChestRoomKeyCount(), 1);
    EXPECT_EQ(run->keyCountToSpawn, 0);
    EXPECT_TRUE(spot->Owner().IsDestroying());  // the spot goes, with its key
    EXPECT_EQ(toolkit::VibrationManager::LastVibrationType(), toolkit::VibrationType::MEDIUM);
    EXPECT_EQ(handler->keyItem.PlayCount(), 0);  // no key sound set: nothing asked

    // Reading the file shows that the pick-up itself saved the count, as the test never calls
    // SaveData().
    const game::SavedData disk = OnDisk();
    EXPECT_EQ(disk.chestRoomKeyCount, 1);
    EXPECT_EQ(disk.lastLevelKeyCollected, app->GetPlayerLevel());
}

}  // namespace
