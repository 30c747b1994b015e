/*
 * Runs the app controller in a real scene, with saves in a temporary folder and a publisher
 * service that records what it is asked. SetUp prepares the folder and the game definitions, Build
 * wires the scene objects, and the first tick lets the start-up run. From there tests raise events
 * of the core game or call the app directly, then compare three views: the values in memory, the
 * events counted, and the save as a fresh reader loads it from disk. Features and definitions that
 * start-up reads have to be set before the scene is built.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "game/app/AppController.h"
#include "game/app/AppSettings.h"
#include "game/app/SavedDataController.h"
#include "game/meta/HouseBuildingController.h"
#include "game/meta/MetaDef.h"
#include "game/meta/MetaTypes.h"
#include "game/meta/PickupsSkinsController.h"
#include "game/meta/PlayerSkinController.h"
#include "game/run/CoreController.h"
#include "game/run/ScoreController.h"
#include "game/services/PublisherServices.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/ab/ABFeaturesController.h"
#include "toolkit/haptics/VibrationManager.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using game::AppController;
using game::CoreController;
using game::SavedData;
using game::SavedDataController;
using game::SavedDataTUType;
namespace F = toolkit;

// Remembers what the game asked of the publisher.
class RecordingServices : public game::PublisherServices {
public:
    // Keeps one entry per call, so the size tells how often the conditions were sent and the
    // values tell with which limit.
    std::vector<int> maxGamesSent;
    // Holds the whole history, empty names included, while cohort keeps just the latest value.
    std::vector<std::string> cohortsSet;
    int abTestWrites = 0;
    std::string cohort;
    std::vector<std::string> tests;

    // The three time values are checked on each call, which leaves the tests to compare nothing
    // but the recorded maxGames.
    void SetInterstitialAdsDisplayConditions(float first, float between, int maxGames, float afterRv) override {
        EXPECT_EQ(first, 30.0f);
        EXPECT_EQ(between, 30.0f);
        EXPECT_EQ(afterRv, 5.0f);
        maxGamesSent.push_back(maxGames);
    }
    void OnGamePlayed() override {}
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() override { return true; }
    // Answers before returning, so a reward is granted within the same call and no tick is needed.
    void ShowRewardedVideo(std::string, RewardedVideoCallback onDone) override { onDone(true); }
    void ReportLevelStart(const std::string&) override {}
    void ReportLevelEnd(bool, std::int64_t, const std::string&) override {}
    std::string GetPlayerCohort() override { return cohort; }
    void SetPlayerCohort(const std::string& c) override {
        cohort = c;
        cohortsSet.push_back(c);
    }
    std::vector<std::string> GetAbTests() override { return tests; }
    // Counting writes separates a list that was left alone from one that was rewritten with the
    // same content; the contents would look equal in both cases.
    void SetAbTests(std::vector<std::string> t) override {
        tests = std::move(t);
        ++abTestWrites;
    }
};

// The raw component pointers stay null until Build has run. Tests use that in two ways: SetFeature
// skips the cache while ab is null, and the looping tests start the scene once by looking at app.
class AppControllerTest : public ::testing::Test {
protected:
    // Time, input, application state, paths and prefs are shared by the whole process, so they are
    // put back to a known state before the scene gets its first object.
    void SetUp() override {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Application::Reset();
        std::string pattern = (fs::temp_directory_path() / "fd-app-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so pattern holds the real folder
        // name only after this call. The assertion leaves SetUp on failure, before any path is
        // redirected.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine::Paths::SetDataFolder(folder);
        engine::Prefs::ResetForTests();
        services = std::make_shared<RecordingServices>();
        // The fixture keeps its own reference, which is how a test can read the recorded calls
        // later.
        game::PublisherServices::SetInstance(services);

        // Comes before the skins are made, because their JSON refers to its type by name.
        game::RegisterMetaTypes(engine::TypeRegistry::Instance());
        meta = std::make_shared<game::MetaDef>();
        meta->playerSkins = {Skin<game::PlayerSkinDef>("skins/Robot", R"({"type":"PlayerSkinDef"})"),
                             Skin<game::PlayerSkinDef>("skins/Ninja", R"({"type":"PlayerSkinDef"})")};
        // The unlock levels 0, 2 and 3 serve the catch-up test, which sets the player to level 3:
        // Bike lies below that level and Jet exactly on it. Car, at 0, is the one a new save
        // starts with.
        meta->pickupsSkins = {
            Skin<game::PickupsSkinDef>("pickups/Car", R"({"type":"PickupsSkinDef","unlockLevel":0})"),
            Skin<game::PickupsSkinDef>("pickups/Bike", R"({"type":"PickupsSkinDef","unlockLevel":2})"),
            Skin<game::PickupsSkinDef>("pickups/Jet", R"({"type":"PickupsSkinDef","unlockLevel":3})")};
        // The first-start test finds this 4 again as the saved countdown to the popup.
        meta->house.popupEveryXGames = 4;
        features = std::make_shared<F::ABFeaturesDef>();
    }
    void TearDown() override {
        game::PublisherServices::SetInstance(nullptr);
        // This flag is static and one test turns it off; without the reset the next test would
        // begin with vibration disabled.
        F::VibrationManager::Enabled = true;
        engine::Application::Reset();
        engine::Prefs::ResetForTests();
        engine::Paths::Reset();
        // With an error code remove_all reports a failed deletion instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Yields null when the asset made from the JSON is not a T. The last part of the path serves
    // as the id, so "skins/Robot" appears in the save as "Robot".
    template <class T>
    std::shared_ptr<T> Skin(const std::string& path, const char* json) {
        return std::dynamic_pointer_cast<T>(assets.AddAsset(path, nlohmann::json::parse(json)));
    }
    // Removes an earlier entry of the same name before appending, so there is one answer per
    // feature and the newest entry is last. Answers are cached once the controller exists, hence
    // the clearing; before Build there is no cache to clear.
    void SetFeature(const char* name, bool on) {
        std::erase_if(features->features, [&](const F::ABFeature& f) { return f.id == name; });
        features->features.push_back(F::ABFeature{name, on, {}});
        if (ab) ab->ClearCache();
    }

    // The scene as the game builds it; objects are filled in before their
    // creation runs, as loading a scene does.
    void Build() {
        ab = scene.CreateObject("AB")->AddComponent<F::ABFeaturesController>();
        ab->def = features;
        saved = scene.CreateObject("Save")->AddComponent<SavedDataController>();

        engine::SceneObject* settingsObject = Inactive("Settings");
        settings = settingsObject->AddComponent<game::AppSettings>();
        settings->savedDataController = saved;
        settingsObject->SetActive(true);

        engine::SceneObject* coreObject = Inactive("Core");
        core = coreObject->AddComponent<CoreController>();
        score = coreObject->AddComponent<game::ScoreController>();
        core->scoreController = score;
        coreObject->SetActive(true);

        // App is built last because it is handed the core game and the save controller made above.
        engine::SceneObject* appObject = Inactive("App");
        app = appObject->AddComponent<AppController>();
        app->coreGame = core;
        app->savedDataController = saved;
        app->metaDef = meta;
        appObject->SetActive(true);
    }
    // Build runs the creation step and the tick runs the start-up. A test that must listen to
    // start-up events calls the two itself and attaches its listeners in between.
    void Start() {
        Build();
        scene.Tick(1.0f / 60);
    }
    // The object is switched off before it has any component, so whatever is added later waits for
    // SetActive(true) and finds its fields filled in.
    engine::SceneObject* Inactive(const char* name) {
        engine::SceneObject* o = scene.CreateObject(name);
        o->SetActive(false);
        return o;
    }
    // What a new session would read from the file.
    SavedData OnDisk() {
        // Without a file the result is a default SavedData, so a test that must tell "erased" from
        // "saved as zero" has to look for the file itself.
        if (!fs::exists(folder / "save.json")) return {};
        // A second controller loads the file on its own, so changes that exist only in the memory
        // of saved do not show up here. Each call leaves one more reader object in the scene.
        return scene.CreateObject("Reader")->AddComponent<SavedDataController>()->GetSavedData();
    }
    // The counter is shared between the caller and the listener, so it stays valid whichever of
    // them goes first. Counting begins at the moment of the call; tests attach it after their
    // preparations to leave those out.
    std::shared_ptr<int> Count(engine::Event& event) {
        auto count = std::make_shared<int>(0);
        event.AddListener([count] { ++*count; });
        return count;
    }
    std::shared_ptr<int> CountSaves() { return Count(saved->onStoredPlayerDataUpdated); }

    fs::path folder;
    // Declared before the scene and therefore destroyed after it, since members go in reverse
    // order.
    engine::AssetDatabase assets;
    engine::Scene scene;
    std::shared_ptr<RecordingServices> services;
    std::shared_ptr<game::MetaDef> meta;
    std::shared_ptr<F::ABFeaturesDef> features;
    F::ABFeaturesController* ab = nullptr;
    SavedDataController* saved = nullptr;
    game::AppSettings* settings = nullptr;
    CoreController* core = nullptr;
    game::ScoreController* score = nullptr;
    AppController* app = nullptr;
};

TEST_F(AppControllerTest, FirstStartOnANewSave) {
    SetFeature(F::ABFeatures::House_Building, true);
    Build();
    // Checked before the first tick: frame rate and physics syncing are set by the creation step,
    // not by the start-up.
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_FALSE(scene.Physics().autoSyncTransforms);

    std::vector<std::string> order;
    // The level and skin are read inside the listener, which proves that both are in place when
    // the warmup is announced and not just by the end of the tick.
    core->onWarmup.AddListener([&] {
        order.push_back("warmup " + std::to_string(core->CurrentLevelIdx) + " " +
                        (core->playerSkinDef ? core->playerSkinDef->Id() : "no skin"));
    });
    app->houseBuildingController->onRoomChanged.Add([&] { order.push_back("house"); });
    scene.Tick(1.0f / 60);

    EXPECT_EQ(app->GetPlayerLevel(), 0);
    // One entry each, in this order: the warmup comes first, then the house reports its room. A
    // second warmup during start-up would fail here too.
    EXPECT_EQ(order, (std::vector<std::string>{"warmup 0 Robot", "house"}));
    EXPECT_EQ(services->maxGamesSent, std::vector<int>{3});
    const SavedData disk = OnDisk();
    EXPECT_EQ(disk.playerSkins.currentId, "Robot");
    EXPECT_EQ(disk.pickupsSkins.currentId, "Car");
    EXPECT_EQ(disk.houseData.remainingGamesToShowPopup, 4);
}

// One finished run, starting at level 2 with the given best score. In WonAboveBest a score of 80
// against 50 gives level 3, a best score of 80 and one event of each kind. LostAboveBest keeps
// level 2 but still raises the best score to 80.
struct RunCase {
    const char* name;
    bool won;
    std::int64_t score, best;
    std::int64_t levelAfter, bestAfter;
    int bestEvents, clearedEvents;
};

// GoogleTest finds this function by the argument type and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class AppRunResultTest : public AppControllerTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(AppRunResultTest, LevelAndBestScore) {
    const RunCase& c = GetParam();
    Start();
    // Written straight into the data after start-up, so these values exist in memory only until
    // the app itself saves.
    app->Data().inventory.SetCount(SavedDataTUType::LEVEL_IDX, 2);
    app->Data().inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, c.best);
    auto bestEvents = Count(app->onBestScoreChanged);
    auto cleared = Count(app->onLevelCleared);
    score->Score = c.score;
    if (c.won)
        core->onGameWon.Invoke();
    else
        core->onGameOver.Invoke();

    EXPECT_EQ(app->GetPlayerLevel(), c.levelAfter);
    EXPECT_EQ(app->GetBestScore(), c.bestAfter);
    EXPECT_EQ(*bestEvents, c.bestEvents);
    EXPECT_EQ(*cleared, c.clearedEvents);
    // A loss without a new best score gives no reason to save, so the level and score set above
    // may never have reached the disk and are not compared.
    if (c.won || c.bestEvents) {
        const SavedData disk = OnDisk();
        EXPECT_EQ(disk.inventory.GetCount(SavedDataTUType::LEVEL_IDX), c.levelAfter);
        EXPECT_EQ(disk.inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT), c.bestAfter);
    }
}

// The two equal cases fix the boundary: 50 against 50 is no new best score and raises no event,
// whether the run was won or lost.
INSTANTIATE_TEST_SUITE_P(Cases, AppRunResultTest,
                         ::testing::Values(RunCase{"WonBelowBest", true, 10, 50, 3, 50, 0, 1},
                                           RunCase{"WonEqualToBest", true, 50, 50, 3, 50, 0, 1},
                                           RunCase{"WonAboveBest", true, 80, 50, 3, 80, 1, 1},
                                           RunCase{"LostAboveBest", false, 80, 50, 2, 80, 1, 0},
                                           RunCase{"LostEqualToBest", false, 50, 50, 2, 50, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppControllerTest, CoinsFromTheRunAreSavedPaymentsAreNot) {
    Start();
    auto changed = Count(app->onCurrenciesChanged);
    // Winning coins through the core event must reach the save without a further call, unlike the
    // payment below.
    core->currenciesController.onWinCurrencies.Invoke(25, nullptr);
    EXPECT_EQ(app->GetCurrencies(), 25);
    EXPECT_EQ(*changed, 1);
    EXPECT_EQ(OnDisk().inventory.GetCount(SavedDataTUType::CURRENCY), 25);

    // A price of 30 against 25 coins is refused with no change event, so the count stays at 1.
    EXPECT_FALSE(app->TryPayCost({SavedDataTUType::CURRENCY, 30}));
    EXPECT_EQ(*changed, 1);
    EXPECT_TRUE(app->CanPayCost({SavedDataTUType::CURRENCY, 20}));
    // 25 - 20 leaves 5 in memory and raises one event, while the file keeps 25.
    EXPECT_TRUE(app->TryPayCost({SavedDataTUType::CURRENCY, 20}));
    EXPECT_EQ(app->GetCurrencies(), 5);
    EXPECT_EQ(*changed, 2);
    EXPECT_EQ(OnDisk().inventory.GetCount(SavedDataTUType::CURRENCY), 25);  // the caller saves
}

// The expected outcome of one payment. Saves and change events share a number because a payment
// that takes keys causes exactly one of each, and all the others cause none.
struct KeyPayCase {
    int held, cost;
    bool paid;
    int heldAfter;
    int saves;  // also the count of change events
};

class AppKeyPayTest : public AppControllerTest, public ::testing::WithParamInterface<KeyPayCase> {};

TEST_P(AppKeyPayTest, PayChestRoomKey) {
    const KeyPayCase& c = GetParam();
    Start();
    // The keys are set before the counters are attached, so the counts cover the payment alone.
    app->Data().chestRoomKeyCount = c.held;
    auto saves = CountSaves();
    auto changed = Count(app->onChestRoomKeyCountChanged);
    EXPECT_EQ(app->PayChestRoomKey(c.cost), c.paid);
    EXPECT_EQ(app->GetChestRoomKeyCount(), c.heldAfter);
    EXPECT_EQ(*saves, c.saves);
    EXPECT_EQ(*changed, c.saves);
}

// A cost of 0 or -3 counts as paid but leaves the 2 keys untouched, so a negative cost cannot add
// keys. A cost of 3 fails with 2 keys held and takes exactly all of them with 3 held.
INSTANTIATE_TEST_SUITE_P(Cases, AppKeyPayTest,
                         ::testing::Values(KeyPayCase{2, 0, true, 2, 0}, KeyPayCase{2, -3, true, 2, 0},
                                           KeyPayCase{2, 3, false, 2, 0}, KeyPayCase{3, 3, true, 0, 1}));

TEST_F(AppControllerTest, GainedAndPickedKeys) {
    Start();
    engine::Transform* node = &scene.CreateObject("KeySpot")->GetTransform();
    std::vector<std::string> order;
    // Comparing the address shows that the transform given to GainChestRoomKey is passed on
    // unchanged; any other one is recorded as "?".
    app->OnGainedChestRoomKey.Add([&](engine::Transform* at) { order.push_back(at == node ? "gained" : "?"); });
    app->onChestRoomKeyCountChanged.AddListener([&] { order.push_back("changed"); });

    app->GainChestRoomKey(2, node);
    // The gain is announced before the new count. Listeners to the first event learn the place,
    // listeners to the second just that the number changed.
    EXPECT_EQ(order, (std::vector<std::string>{"gained", "changed"}));
    EXPECT_EQ(OnDisk().chestRoomKeyCount, 2);

    // A picked key does more than a gained one. With 2 keys held at level 6, the count becomes 3,
    // the one key still to spawn is taken off, and level 6 is remembered as the last one where a
    // key was collected.
    app->Data().inventory.SetCount(SavedDataTUType::LEVEL_IDX, 6);
    core->keyCountToSpawn = 1;
    core->OnPickedChestRoomKey.Invoke();
    EXPECT_EQ(app->GetChestRoomKeyCount(), 3);
    EXPECT_EQ(core->keyCountToSpawn, 0);
    const SavedData disk = OnDisk();
    EXPECT_EQ(disk.chestRoomKeyCount, 3);
    EXPECT_EQ(disk.lastLevelKeyCollected, 6);
}

TEST_F(AppControllerTest, ResetAndExitErasesEverythingAndWritesNothing) {
    Start();
    app->WinCurrencies(40);
    // Prefs are stored apart from save.json, so the reset has to erase them as well; saving first
    // makes sure there is something stored to erase.
    engine::Prefs::SetInt(AppController::SdkLogLevelPlayerPref, 1);
    engine::Prefs::Save();
    // Without this check the missing file below would prove nothing.
    ASSERT_TRUE(fs::exists(folder / "save.json"));

    // The first argument keeps the cohort and the second quits the application. After this call
    // saving has to stay off, or the coins won below would bring the file back.
    app->ResetData(false, true);
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_FALSE(fs::exists(folder / "save.json"));
    app->WinCurrencies(5);  // whatever still runs in the last frame
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(fs::exists(folder / "save.json"));
    engine::Prefs::ResetForTests();  // as the next session reads them
    EXPECT_FALSE(engine::Prefs::HasKey(AppController::SdkLogLevelPlayerPref));
}

TEST_F(AppControllerTest, ResetKeepingTheCohortEndsInAFreshLevelZero) {
    services->cohort = "B";
    Start();
    app->WinCurrencies(100);
    app->DebugNextLevel();
    app->DebugNextLevel();
    ASSERT_EQ(core->CurrentLevelIdx, 2);
    // Attached after the coins and levels were gained, so each counter sees just the one event
    // that the reset raises.
    auto coins = Count(app->onCurrenciesChanged);
    auto level = Count(app->onLevelChanged);

    app->ResetData(true, false);
    EXPECT_EQ(services->cohort, "B");
    // The reset hands the kept cohort to the publisher again, once; the value "B" alone would not
    // show that, as it was there from the beginning.
    EXPECT_EQ(services->cohortsSet, std::vector<std::string>{"B"});
    EXPECT_EQ(services->abTestWrites, 0);  // the cohort only, no full cohort change
    EXPECT_FALSE(engine::Application::QuitRequested());
    EXPECT_EQ(*coins, 1);
    EXPECT_EQ(*level, 1);
    EXPECT_EQ(app->GetCurrencies(), 0);
    EXPECT_EQ(core->CurrentLevelIdx, 0);
    // The zeros must be in the file too, otherwise the old 100 coins and level 2 would return in
    // the next session.
    const SavedData disk = OnDisk();
    EXPECT_EQ(disk.inventory.GetCount(SavedDataTUType::CURRENCY), 0);
    EXPECT_EQ(disk.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 0);
}

TEST_F(AppControllerTest, SetPlayerCohortAddsItToTheRunningTestsOnce) {
    services->tests = {"A"};
    SetFeature("X", false);
    Start();
    ASSERT_FALSE(ab->IsFeatureActive("X"));
    auto cohortChanged = Count(app->onCohortChanged);
    auto exited = Count(app->onGameExited);
    // Edits the definition directly, because SetFeature would clear the cache and hide whether the
    // cohort change does so. The last entry is "X", which was appended just above.
    features->features.back().defaultOn = true;  // answered anew only after the cache is cleared

    // "A" is already in the list, so the list is not written at all, yet the cohort is still set,
    // the cache cleared and the events raised.
    app->SetPlayerCohort("A");
    EXPECT_EQ(services->tests, std::vector<std::string>{"A"});
    EXPECT_EQ(services->abTestWrites, 0);
    EXPECT_TRUE(ab->IsFeatureActive("X"));
    // "B" is new and is appended behind "A"; the empty name reaches the publisher as a cohort but
    // leaves the list as it is.
    app->SetPlayerCohort("B");
    app->SetPlayerCohort("");  // "none" is never a test name
    EXPECT_EQ(services->tests, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(services->cohortsSet, (std::vector<std::string>{"A", "B", ""}));
    EXPECT_EQ(*cohortChanged, 3);
    EXPECT_EQ(*exited, 3);
    // 1 call at start-up plus 3 cohort changes makes 4, since a new cohort can change the features
    // that decide the limit.
    EXPECT_EQ(services->maxGamesSent.size(), 4u);  // start-up, then each change
}

// The limit is 1 only with fs30301 on and checkpoints off; the other three combinations give 3, so
// checkpoints override the shorter limit.
struct InterstitialCase {
    bool fs30301, checkpoints;
    int maxGames;
};

class AppInterstitialTest : public AppControllerTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(AppInterstitialTest, MaxGamesBetweenInterstitials) {
    // Set before Start, as the limit is worked out and sent during start-up.
    SetFeature(F::ABFeatures::FS_30_30_1, GetParam().fs30301);
    SetFeature(F::ABFeatures::Checkpoints, GetParam().checkpoints);
    Start();
    EXPECT_EQ(services->maxGamesSent, std::vector<int>{GetParam().maxGames});
}

INSTANTIATE_TEST_SUITE_P(Cases, AppInterstitialTest,
                         ::testing::Values(InterstitialCase{false, false, 3}, InterstitialCase{true, false, 1},
                                           InterstitialCase{true, true, 3}, InterstitialCase{false, true, 3}));

TEST_F(AppControllerTest, QuitResetsThePlayerSkinOnlyWithoutTheShop) {
    for (bool shop : {false, true}) {
        SCOPED_TRACE(shop ? "shop on" : "shop off");
        SetFeature(F::ABFeatures::Shop_Player_Skins, shop);
        // The scene is built in the first pass and used again in the second, where SetFeature
        // clears the cache so that the new answer counts.
        if (!app) Start();
        app->GetPlayerSkinController().SetCurrentValue(meta->playerSkins[1]);
        app->Quit();
        // Quit hands the resulting skin to the core game as well, so the core and the save must
        // agree: index 0 again without the shop, index 1 kept with it.
        EXPECT_EQ(core->playerSkinDef, shop ? meta->playerSkins[1] : meta->playerSkins[0]);
        EXPECT_EQ(OnDisk().playerSkins.currentId, shop ? "Ninja" : "Robot");
    }
}

TEST_F(AppControllerTest, QuitCatchesUpPickupSkinsBelowThePlayerLevel) {
    // Off has to come first: once Bike is unlocked it would stay so, and a later pass with the
    // feature off would find it unlocked.
    for (bool feature : {false, true}) {
        SCOPED_TRACE(feature ? "feature on" : "feature off");
        SetFeature(F::ABFeatures::Pickups_Skins, feature);
        if (!app) Start();
        app->Data().inventory.SetCount(SavedDataTUType::LEVEL_IDX, 3);
        app->Quit();
        auto& pickups = app->GetPickupsSkinsController();
        EXPECT_EQ(pickups.GetData(*meta->pickupsSkins[1]).unlocked, feature);  // level 2 < 3
        EXPECT_EQ(pickups.IsNewSkin(*meta->pickupsSkins[1]), feature);
        EXPECT_FALSE(pickups.GetData(*meta->pickupsSkins[2]).unlocked);  // level 3 is the popup's
    }
}

TEST_F(AppControllerTest, RestartDebugShortcutsAndTheSdkLogSwitch) {
    Start();
    // The flag is a request that the next tick carries out and clears, which leaves the game in
    // the started state.
    app->needRestart = true;
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(app->needRestart);
    // Stops the test here if there is no state, because the following lines dereference it.
    ASSERT_NE(core->CurrentState(), nullptr);
    EXPECT_EQ(core->CurrentState()->Name(), "GS_STARTED");

    auto level = Count(app->onLevelChanged);
    app->DebugNextLevel();
    EXPECT_EQ(*level, 1);
    EXPECT_EQ(core->CurrentLevelIdx, 1);
    EXPECT_EQ(core->CurrentState()->Name(), "GS_WARMUP");
    app->DebugRich();
    EXPECT_EQ(OnDisk().inventory.GetCount(SavedDataTUType::CURRENCY), 100000);
    app->DebugPoor();
    EXPECT_EQ(OnDisk().inventory.GetCount(SavedDataTUType::CURRENCY), 0);

    EXPECT_FALSE(app->GetSdkLogLevel());
    app->InverseSdkLogLevel();
    // Drops the values held in memory, so the switch can only read true if InverseSdkLogLevel
    // stored it.
    engine::Prefs::ResetForTests();
    EXPECT_TRUE(app->GetSdkLogLevel());
    app->InverseSdkLogLevel();
    EXPECT_FALSE(app->GetSdkLogLevel());
}

TEST_F(AppControllerTest, HouseCallsWithoutAHouseOrCameraAreSkipped) {
    SetFeature(F::ABFeatures::House_Building, true);
    Start();
    // Capturing begins after start-up, so errors logged there do not count. The fixture creates
    // neither a house nor a camera.
    LogCapture logs;
    app->ShowHouse();
    app->HideHouse();
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

TEST_F(AppControllerTest, SettingsFollowTheSave) {
    // No tick follows: the settings are already applied when their object is activated.
    Build();
    EXPECT_TRUE(F::VibrationManager::Enabled);
    settings->SetVibrationsEnabled(false);
    EXPECT_FALSE(F::VibrationManager::Enabled);
    EXPECT_FALSE(OnDisk().vibrationEnabled);
    // Puts the flag out of step with the save on purpose, so that Apply has to bring back the
    // stored "off".
    F::VibrationManager::Enabled = true;
    settings->Apply();
    EXPECT_FALSE(F::VibrationManager::Enabled);

    settings->SetAudioEnabled(true);
    EXPECT_TRUE(settings->AudioEnabled());
    EXPECT_TRUE(OnDisk().soundEnabled);
}

}  // namespace

// The gacha on a list of one free and three priced skins.
class AppGachaTest : public AppControllerTest {
protected:
    // The skins and the price are replaced between the base SetUp and Start, because start-up
    // already picks the current skin from this list. The JSON gives no rarity, and the tests find
    // all three priced skins under COMMON.
    void SetUp() override {
        AppControllerTest::SetUp();
        meta->playerSkins = {Skin<game::PlayerSkinDef>("skins/Robot", R"({"type":"PlayerSkinDef"})"),
                             Skin<game::PlayerSkinDef>("skins/Ninja", R"({"type":"PlayerSkinDef","purchaseCost":900})"),
                             Skin<game::PlayerSkinDef>("skins/Chef", R"({"type":"PlayerSkinDef","purchaseCost":900})"),
                             Skin<game::PlayerSkinDef>("skins/Pirate", R"({"type":"PlayerSkinDef","purchaseCost":900})")};
        meta->gachaDef.gachaCostPerRarity = {{game::PlayerSkinRarity::COMMON, 300}};
        Start();
        // Draws and grants are recorded apart, because a draw by itself gives nothing away.
        app->onDrawGacha.Add([this](game::PlayerSkinRarity) { ++draws; });
        app->onGachaUnlockSkin.Add([this](const std::shared_ptr<game::PlayerSkinDef>& s) { granted.push_back(s); });
    }
    // Bypasses the app, so no event is raised and nothing is saved.
    void SetCoins(std::int64_t coins) { app->Data().inventory.SetCount(SavedDataTUType::CURRENCY, coins); }
    void Own(int index) { app->GetPlayerSkinController().SetUnlocked(meta->playerSkins[index]); }

    static constexpr auto COMMON = game::PlayerSkinRarity::COMMON;
    int draws = 0;
    std::vector<std::shared_ptr<game::PlayerSkinDef>> granted;
};

TEST_F(AppGachaTest, CostPoolAndDrawsThatCannotHappen) {
    EXPECT_EQ(app->GetGachaCost(COMMON), 300);
    meta->gachaDef.gachaCostPerRarity.clear();
    EXPECT_EQ(app->GetGachaCost(COMMON), 0);  // a rarity without a price is free
    meta->gachaDef.gachaCostPerRarity = {{COMMON, 300}};

    // The free skin never enters the pool.
    EXPECT_EQ(app->GetGachaPool(COMMON),
              (std::vector{meta->playerSkins[1], meta->playerSkins[2], meta->playerSkins[3]}));

    // One coin short of the price of 300 is enough to get null.
    SetCoins(299);
    EXPECT_EQ(app->DrawGacha(COMMON), nullptr);
    // With every priced skin owned the pool is empty, and 5000 coins do not help: no draw is
    // announced and no coin is taken.
    Own(1), Own(2), Own(3);
    SetCoins(5000);
    EXPECT_TRUE(app->GetGachaPool(COMMON).empty());
    EXPECT_EQ(app->DrawGacha(COMMON), nullptr);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(app->GetCurrencies(), 5000);
}

TEST_F(AppGachaTest, DrawPicksALockedSkinAndPaysNothingUntilConfirmed) {
    // Enough for three draws at 300 but far from the 18000 that 60 would cost, so the loop
    // succeeds only if drawing takes no coins.
    SetCoins(1000);
    std::set<std::string> drawn;
    for (int i = 0; i < 60; ++i) {
        auto skin = app->DrawGacha(COMMON);
        ASSERT_NE(skin, nullptr);
        EXPECT_NE(skin, meta->playerSkins[0]);
        drawn.insert(skin->Id());
    }
    // With a uniform choice the chance that one of the three is missing after 60 draws is about 3
    // * (2/3)^60, below one in a billion.
    EXPECT_EQ(drawn.size(), 3u);  // uniform over the three: all show up in 60 draws
    EXPECT_EQ(draws, 60);
    EXPECT_EQ(app->GetCurrencies(), 1000);

    Own(1), Own(3);  // a pool of one always gives that skin
    for (int i = 0; i < 5; ++i) EXPECT_EQ(app->DrawGacha(COMMON), meta->playerSkins[2]);
}

TEST_F(AppGachaTest, ConfirmPaysUnlocksEquipsAndSaves) {
    SetCoins(1000);
    auto skin = app->DrawGacha(COMMON);
    ASSERT_NE(skin, nullptr);
    app->ConfirmGacha(skin);

    auto& skins = app->GetPlayerSkinController();
    // The gacha price counts, not the skin's own purchaseCost of 900: 1000 - 300 = 700.
    EXPECT_EQ(app->GetCurrencies(), 700);
    EXPECT_TRUE(skins.IsUnlocked(*skin));
    EXPECT_EQ(skins.GetCurrent(), skin);
    EXPECT_FALSE(skins.IsNewSkin(*skin));  // equipped at once: seen
    EXPECT_EQ(granted, std::vector{skin});
    SavedData disk = OnDisk();
    EXPECT_EQ(disk.playerSkins.currentId, skin->Id());
    EXPECT_EQ(disk.inventory.GetCount(SavedDataTUType::CURRENCY), 700);
}

TEST_F(AppGachaTest, ConfirmWithCoinsSpentSinceTheDrawGrantsNothing) {
    SetCoins(300);
    auto skin = app->DrawGacha(COMMON);
    ASSERT_NE(skin, nullptr);
    // 300 coins cover the draw, but 200 no longer cover the price when it is confirmed. Confirming
    // checks the coins again and changes neither skins nor coins.
    SetCoins(200);
    app->ConfirmGacha(skin);
    EXPECT_FALSE(app->GetPlayerSkinController().IsUnlocked(*skin));
    EXPECT_EQ(app->GetPlayerSkinController().GetCurrent(), meta->playerSkins[0]);
    EXPECT_EQ(app->GetCurrencies(), 200);
    EXPECT_TRUE(granted.empty());
}
