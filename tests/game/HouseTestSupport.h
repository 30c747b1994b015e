/*
 * Sets up a fresh world for each house test and takes it down again. SetUp resets the engine's
 * global state, points saving at a temporary folder and loads the real MetaDef; Build() then wires
 * the controllers in a scene and ticks it once. Helpers that go through app, saved or scene need
 * Build() first, while tests of assets alone can skip it. Rewarded videos wait in VideoServices
 * until the test calls Answer().
 */
#pragma once

// The shipped house and meta tuning on a small application: the feature
// table, a save on a data folder of its own, a bare run controller and the
// application controller with its house container. Purchases, taps and the
// onboarding run against the real templates.

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/app/AppController.h"
#include "game/app/SavedData.h"
#include "game/app/SavedDataController.h"
#include "game/meta/House.h"
#include "game/meta/HouseBuildingController.h"
#include "game/meta/MetaDef.h"
#include "game/meta/Room.h"
#include "game/run/CoreController.h"
#include "game/run/ScoreController.h"
#include "game/services/PublisherServices.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/ab/ABFeaturesController.h"
#include "toolkit/ab/ABFeaturesDef.h"

namespace housetest {

namespace fs = std::filesystem;

// The type registry is shared by the whole process while fixtures come and go, so the static flag
// lets only the first SetUp register the types.
inline void RegisterAll() {
    static bool done = false;
    if (done) return;
    done = true;
    game::RegisterAllTypes(engine::TypeRegistry::Instance());
}

// Rewarded videos that answer when the test says.
class VideoServices : public game::PublisherServices {
public:
    // Keeps answered requests too, so it is the full record, while pending shrinks with each
    // answer.
    std::vector<std::string> requested;  // reward type of each request
    std::vector<RewardedVideoCallback> pending;

    // Answers the oldest open request first. With none open, the assertion fails the test and
    // leaves this method only; the caller goes on.
    void Answer(bool watched) {
        ASSERT_FALSE(pending.empty());
        // The callback is taken out of the list before it runs, so it may ask for another video,
        // which adds to the same list.
        RewardedVideoCallback done = std::move(pending.front());
        pending.erase(pending.begin());
        done(watched);
    }

    void SetInterstitialAdsDisplayConditions(float, float, int, float) override {}
    void OnGamePlayed() override {}
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo(std::string type, RewardedVideoCallback onDone) override {
        requested.push_back(type);
        pending.push_back(std::move(onDone));
    }
    void ReportLevelStart(const std::string&) override {}
    void ReportLevelEnd(bool, std::int64_t, const std::string&) override {}
    std::string GetPlayerCohort() override { return ""; }
    void SetPlayerCohort(const std::string&) override {}
    std::vector<std::string> GetAbTests() override { return {}; }
    void SetAbTests(std::vector<std::string>) override {}
};

class HouseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Application::Reset();
        // mkdtemp writes the folder's final name over the six X characters, so it needs this
        // writable string, and pattern holds the real path afterwards. A folder per test keeps
        // saves apart, also when tests run in parallel.
        std::string pattern = (fs::temp_directory_path() / "fd-house-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine::Paths::SetDataFolder(folder);
        engine::Prefs::ResetForTests();
        services = std::make_shared<VideoServices>();
        game::PublisherServices::SetInstance(services);
        assets.SetRoot(FD_SOURCE_DIR "/assets");
        meta = assets.Load<game::MetaDef>("defs/MetaDef");
        // Must exist before the SetFeature calls, which write into it. No controller exists yet,
        // so those calls have no cache to clear.
        features = std::make_shared<toolkit::ABFeaturesDef>();
        SetFeature(toolkit::ABFeatures::House_Building, true);
        SetFeature(toolkit::ABFeatures::House_Onboarding, true);
    }
    void TearDown() override {
        // The scene goes first, while the services, preferences and paths its objects may use are
        // still in place. The folder goes last.
        scene.reset();
        game::PublisherServices::SetInstance(nullptr);
        engine::Application::Reset();
        engine::Prefs::ResetForTests();
        engine::Paths::Reset();
        // With an error code, a folder that can't be removed doesn't throw out of TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void SetFeature(const char* name, bool on) {
        // Removes an earlier entry with this name, so the last call wins and the list holds one
        // entry per feature.
        std::erase_if(features->features, [&](const toolkit::ABFeature& f) { return f.id == name; });
        features->features.push_back(toolkit::ABFeature{name, on, {}});
        // Lets a change made after Build() be seen, as the controller may have cached the old
        // answer.
        if (ab) ab->ClearCache();
    }

    // The application with the shipped MetaDef, started: its first return
    // to the menu has built the house.
    void Build(const std::function<void(game::SavedData&)>& editSave = {}) {
        scene = std::make_unique<engine::Scene>();
        ab = scene->CreateObject("AB")->AddComponent<toolkit::ABFeaturesController>();
        ab->def = features;
        saved = scene->CreateObject("Save")->AddComponent<game::SavedDataController>();
        // The edit is written to disk before the application object exists, so the application
        // starts from the changed save like a returning player.
        if (editSave) {
            editSave(saved->GetSavedData());
            saved->SaveData();
        }
        // Kept inactive until its fields are set, so that the controller doesn't wake without its
        // score controller. The application object below is handled the same way.
        engine::SceneObject* coreObject = Inactive("Core");
        game::CoreController* core = coreObject->AddComponent<game::CoreController>();
        core->scoreController = coreObject->AddComponent<game::ScoreController>();
        coreObject->SetActive(true);
        houseCont = &scene->CreateObject("House")->GetTransform();
        engine::SceneObject* appObject = Inactive("App");
        app = appObject->AddComponent<game::AppController>();
        app->coreGame = core;
        app->savedDataController = saved;
        app->metaDef = meta;
        app->houseCont = houseCont;
        appObject->SetActive(true);
        // Set after activation, because house() goes through a member of app, and before the tick,
        // so the house is built on the test's clock. It reads now at every call, so a test moves
        // time by changing that field.
        house().utcNow = [this] { return now; };
        scene->Tick(1.0f / 60);  // the start: back to the menu, the house is built
    }
    // Runs the house's Init again on the same container, for tests that need it after Build().
    void Init() { house().Init(houseCont); }
    engine::SceneObject* Inactive(const char* name) {
        engine::SceneObject* o = scene->CreateObject(name);
        o->SetActive(false);
        return o;
    }

    game::HouseBuildingController& house() { return *app->houseBuildingController; }
    game::Room* RoomOf(const std::string& id) {
        // An unknown id, or no current house, marks the test as failed and returns null, so a
        // caller that goes on must check the result.
        if (game::House* h = house().CurrentHouse.Get())
            for (const auto& r : h->Rooms)
                if (r.Get() && r->id == id) return r.Get();
        ADD_FAILURE() << "no room " << id;
        return nullptr;
    }
    int SavedLevel(const std::string& id) { return house().GetRoomData(id).currentLevel; }
    void SetCoins(std::int64_t coins) {
        // Writes the balance directly instead of earning it, then raises the event so that
        // listeners see the new amount.
        app->Data().inventory.SetCount(game::SavedDataTUType::CURRENCY, coins);
        app->onCurrenciesChanged.Invoke();
    }
    std::int64_t Coins() { return app->GetCurrencies(); }
    // What a new session would read from the file.
    game::SavedData OnDisk() {
        // A second controller reads the save, and the result is a copy, so later changes in the
        // game don't show in it. Each call leaves one more Reader object in the scene.
        return scene->CreateObject("Reader")->AddComponent<game::SavedDataController>()->GetSavedData();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Tick(1.0f / 60);
    }
    // Looks at the object's own switch, not its parents', and an empty reference counts as not
    // active.
    static bool Active(const engine::Ref<engine::SceneObject>& o) { return o && o->ActiveSelf(); }

    fs::path folder;
    engine::AssetDatabase assets;
    std::unique_ptr<engine::Scene> scene;
    std::shared_ptr<VideoServices> services;
    std::shared_ptr<game::MetaDef> meta;
    // Shared with the controller's def, so SetFeature still reaches it after Build().
    std::shared_ptr<toolkit::ABFeaturesDef> features;
    // This and the next three pointers are set by Build() and owned by the scene; they are invalid
    // once it is reset.
    toolkit::ABFeaturesController* ab = nullptr;
    game::SavedDataController* saved = nullptr;
    engine::Transform* houseCont = nullptr;
    game::AppController* app = nullptr;
    // A tick is 100 nanoseconds, so adding 36'000'000'000 moves the clock by one hour.
    std::int64_t now = 638'000'000'000'000'000;  // some day in 2022, in ticks
};

}  // namespace housetest
