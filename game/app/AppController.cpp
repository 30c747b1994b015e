/*
 * Runs the game around a level: the way between menu and run, and the player's lasting progress.
 * Events of the run controller arrive through the listeners added in AttachToRun, change the
 * record returned by Data, and are then saved and announced to listeners. Quit is the common road
 * back to the menu: start-up, restart, reset and cohort changes all pass through it, and it warms
 * up the level that Go then starts. The skin and reward controllers are made on first use and
 * refer back to this object.
 */
#include "game/app/AppController.h"

#include <algorithm>
#include <climits>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "game/app/AppSettings.h"
#include "game/app/SavedData.h"
#include "game/app/SavedDataController.h"
#include "game/meta/House.h"
#include "game/meta/HouseBuildingController.h"
#include "game/meta/LevelRewardsController.h"
#include "game/meta/MetaDef.h"
#include "game/meta/PickupsSkinsController.h"
#include "game/meta/PlayerSkinController.h"
#include "game/player/CamController.h"
#include "game/run/ChestRoomController.h"
#include "game/run/CoreController.h"
#include "game/run/ScoreController.h"
#include "game/services/PublisherServices.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/ab/ABFeaturesController.h"

namespace game {

namespace {

// Key counts stay within [0, INT_MAX] whatever is added.
int AddKeys(int count, std::int64_t add) {
    // The sum is made in 64 bits before the clamp, so INT_MAX plus 1 stays at INT_MAX, and 2 plus
    // -5 gives 0.
    return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(count) + add, 0, INT_MAX));
}

}  // namespace

AppController::AppController() : random(engine::Random::SeedFor("gacha")) {}

// Members not listed start afresh. The owned controllers were built around the source object, so a
// copy has to make its own, and its random stream is seeded again rather than continued.
AppController::AppController(const AppController& other)
    : engine::Component(other),
      coreGame(other.coreGame),
      savedDataController(other.savedDataController),
      metaDef(other.metaDef),
      houseCont(other.houseCont),
      onGameExited(other.onGameExited),
      onCurrenciesChanged(other.onCurrenciesChanged),
      onChestRoomKeyCountChanged(other.onChestRoomKeyCountChanged),
      onLevelChanged(other.onLevelChanged),
      onLevelCleared(other.onLevelCleared),
      onBestScoreChanged(other.onBestScoreChanged),
      onCohortChanged(other.onCohortChanged),
      random(engine::Random::SeedFor("gacha")) {}

// Defined here, where the owned controllers are complete types, as std::unique_ptr needs to
// destroy them.
AppController::~AppController() = default;

void AppController::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "coreGame", coreGame);
    engine::Field(v, "savedDataController", savedDataController);
    engine::Field(v, "metaDef", metaDef);
    engine::Field(v, "houseCont", houseCont);
    engine::Field(v, "onGameExited", onGameExited);
    engine::Field(v, "onCurrenciesChanged", onCurrenciesChanged);
    engine::Field(v, "onChestRoomKeyCountChanged", onChestRoomKeyCountChanged);
    engine::Field(v, "onLevelChanged", onLevelChanged);
    engine::Field(v, "onLevelCleared", onLevelCleared);
    engine::Field(v, "onBestScoreChanged", onBestScoreChanged);
    engine::Field(v, "onCohortChanged", onCohortChanged);
}

// ---------------------------------------------------------------- start-up

void AppController::OnCreate() {
    engine::Time::SetTargetFrameRate(60);
    // Moved bodies are synced once per physics step, not before every query.
    GetScene().Physics().autoSyncTransforms = false;
    AttachToRun();
    // Has to exist before Quit runs, since Quit skips the house set-up without it.
    houseBuildingController = std::make_unique<HouseBuildingController>(*this);
    if (CoreController* core = coreGame.Get(); core && core->chestRoomController)
        core->chestRoomController->Init(this, metaDef ? metaDef->chestRoomDef : nullptr);
}

void AppController::AttachToRun() {
    // A missing run controller is reported once here; the later uses of coreGame test it again and
    // do without it.
    CoreController* core = coreGame.Get();
    if (!core) {
        engine::Log::Error("AppController has no run controller (coreGame): no level can be played", this);
        return;
    }
    core->onGameStarted.AddListener(this, [this] { OnGameStarted(); });
    core->onGameOver.AddListener(this, [this] { OnGameOver(); });
    core->onGameWon.AddListener(this, [this] { OnGameEnded(); });
    core->OnPickedChestRoomKey.AddListener(this, [this] { OnChestRoomKeyCountWasPicked(); });
    core->currenciesController.onWinCurrencies.Add(
        this, [this](int count, engine::Transform* from) { OnWinCurrency(count, from); });
}

void AppController::OnStart() {
    if (AppSettings* settings = AppSettings::Instance()) settings->Apply();
    // Also the first entry into the menu, so listeners of onGameExited are called at start-up,
    // before any run.
    Quit();
    SetInterstitialAdsDisplayConditions();
}

void AppController::OnUpdate() {
    PublisherServices::Instance().Update();
    const bool editor = engine::Application::IsEditor();
    if (editor && engine::Input::GetKeyDown(engine::Key::R)) needRestart = true;
    if (needRestart) {
        Restart();
        // Cleared after Restart returns, so a request raised while it runs is merged into this
        // one.
        needRestart = false;
    }
    if (editor && engine::Input::GetKeyDown(engine::Key::Q)) Quit();
    if (editor && engine::Input::GetKeyDown(engine::Key::U)) DebugNextLevel();
}

// ---------------------------------------------------------------- flow

void AppController::Go() {
    if (CoreController* core = coreGame.Get()) core->Go();
}

void AppController::Quit() {
    onGameExited.Invoke();
    // The default must be chosen before ApplyCurrent, or a skin picked while the shop was active
    // would be put on again.
    if (!FeatureActive(toolkit::ABFeatures::Shop_Player_Skins)) GetPlayerSkinController().SetDefault();
    GetPlayerSkinController().ApplyCurrent();
    GetPickupsSkinsController().ApplyCurrent();
    GetPickupLevelRewardsController().UnlockAllPreviouslyMissed();
    // The level is read at this point, so callers that change the level or the whole record do so
    // before calling Quit, as DebugNextLevel and ResetData do.
    if (CoreController* core = coreGame.Get()) core->Warmup(GetPlayerLevel());
    // Undoes the hiding done in OnGameStarted, before the house is set up in this container.
    if (engine::Transform* cont = houseCont.Get()) cont->Owner().SetActive(true);
    if (houseBuildingController) houseBuildingController->Init(houseCont.Get());
}

void AppController::Restart() {
    Quit();
    Go();
}

// ---------------------------------------------------------------- saved data

SavedData& AppController::Data() {
    if (SavedDataController* saved = savedDataController.Get()) return saved->GetSavedData();
    // Made at the first call only, so the error is logged once and later calls share the same
    // counts until ResetData replaces the record.
    if (!fallbackData_) {
        engine::Log::Error("AppController has no saved-data controller: progress is kept in memory only", this);
        fallbackData_ = std::make_unique<SavedData>();
    }
    return *fallbackData_;
}

bool AppController::SaveData() {
    SavedDataController* saved = savedDataController.Get();
    // False without a controller: the in-memory fallback is never written.
    return saved && saved->SaveData();
}

std::int64_t AppController::GetPlayerLevel() { return Data().inventory.GetCount(SavedDataTUType::LEVEL_IDX); }
std::int64_t AppController::GetBestScore() { return Data().inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT); }
std::int64_t AppController::GetCurrencies() { return Data().inventory.GetCount(SavedDataTUType::CURRENCY); }

// ---------------------------------------------------------------- run results

void AppController::OnGameStarted() {
    if (houseBuildingController) houseBuildingController->OnGameStart();
    // Out of sight during a run: its badges and shadows would cost every frame.
    if (engine::Transform* cont = houseCont.Get()) cont->Owner().SetActive(false);
}

void AppController::OnGameEnded() {
    // Only a won run moves the level on; a lost one goes to OnGameOver, which registers the score
    // alone. SaveData is still needed after RegisterBestScore, which returns without saving when
    // the score is no record. The event comes last so that listeners read the new level.
    Data().inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
    RegisterBestScore();
    SaveData();
    onLevelCleared.Invoke();
}

void AppController::OnGameOver() { RegisterBestScore(); }

void AppController::RegisterBestScore() {
    CoreController* core = coreGame.Get();
    if (!core || !core->scoreController) return;
    const std::int64_t score = core->scoreController->Score;
    // Equalling the record does not count: with a best of 500, a score of 500 stops here and 501
    // is stored.
    if (GetBestScore() >= score) return;
    Data().inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, score);
    SaveData();
    onBestScoreChanged.Invoke();
}

// ---------------------------------------------------------------- coins

void AppController::OnWinCurrency(int count, engine::Transform*) { WinCurrencies(count); }

// Saves on each call and notifies last, so a listener that asks for the coins gets the new total.
void AppController::WinCurrencies(int count) {
    Data().inventory.AddReward(SavedDataTUType::CURRENCY, count);
    SaveData();
    onCurrenciesChanged.Invoke();
}

bool AppController::CanPayCost(const TransactionUnit<SavedDataTUType>& cost) { return Data().inventory.HasCost(cost); }

// Listeners hear only of payments that went through. The event is raised whichever type of unit
// the cost is in.
bool AppController::TryPayCost(const TransactionUnit<SavedDataTUType>& cost) {
    if (!Data().inventory.PayCost(cost)) return false;
    onCurrenciesChanged.Invoke();
    return true;
}

// ---------------------------------------------------------------- keys

int AppController::GetChestRoomKeyCount() { return Data().chestRoomKeyCount; }

void AppController::OnChestRoomKeyCountWasPicked() {
    SavedData& data = Data();
    // The count and the level of the pick-up are both set before SaveData, so one write carries
    // them together.
    data.chestRoomKeyCount = AddKeys(data.chestRoomKeyCount, 1);
    if (CoreController* core = coreGame.Get()) core->keyCountToSpawn = 0;
    data.lastLevelKeyCollected = GetPlayerLevel();
    SaveData();
    onChestRoomKeyCountChanged.Invoke();
}

void AppController::GainChestRoomKey(int count, engine::Transform* uiPosition) {
    SavedData& data = Data();
    data.chestRoomKeyCount = AddKeys(data.chestRoomKeyCount, count);
    SaveData();
    // Raised for this kind of gain only, with the place it came from; the general count event
    // follows and also covers picked and paid keys.
    OnGainedChestRoomKey.Invoke(uiPosition);
    onChestRoomKeyCountChanged.Invoke();
}

bool AppController::PayChestRoomKey(int cost) {
    // A cost of zero or less succeeds without a save or an event, which also keeps a negative cost
    // from adding keys. Past this line, 2 keys refuse a cost of 3, and a cost of 2 leaves 0, so
    // the count cannot go negative.
    if (cost <= 0) return true;
    SavedData& data = Data();
    if (data.chestRoomKeyCount < cost) return false;
    data.chestRoomKeyCount -= cost;
    SaveData();
    onChestRoomKeyCountChanged.Invoke();
    return true;
}

void AppController::OnChestRoomKeyCountDidChange() { onChestRoomKeyCountChanged.Invoke(); }

// ---------------------------------------------------------------- house

void AppController::ShowHouse() {
    if (!HouseBuildingController::IsFeatureActive() || !houseBuildingController) return;
    CoreController* core = coreGame.Get();
    if (!core || !core->cam || !houseBuildingController->CurrentHouse) return;
    // The camera receives a plain pointer; ownership of the house controller stays here.
    core->cam->EnterHouseMode(houseBuildingController.get());
}

void AppController::HideHouse() {
    CoreController* core = coreGame.Get();
    // The feature is not tested as it is in ShowHouse, so the camera can leave the house even if
    // the feature has been switched off since.
    if (core && core->cam) core->cam->ExitHouse();
}

// ---------------------------------------------------------------- reset and cohorts

void AppController::ResetData(bool keepCohort, bool exit) {
    PublisherServices& services = PublisherServices::Instance();
    // Copied before anything is erased, so that it can be put back below.
    const std::string cohort = services.GetPlayerCohort();
    engine::Prefs::DeleteAll();
    if (SavedDataController* saved = savedDataController.Get()) saved->ClearData();
    toolkit::ABFeaturesController* features = toolkit::ABFeaturesController::Instance();
    if (features) features->ClearCache();
    if (keepCohort) {
        // Only the cohort itself: a full SetPlayerCohort would return to the
        // menu and write the old record over the erased file.
        services.SetPlayerCohort(cohort);
        // Dropped again because answers cached before the cohort was restored would not reflect
        // it.
        if (features) features->ClearCache();
    }
    engine::Prefs::Save();
    if (exit) {
        // On this path the old record is still in memory, so writes are suspended first; a save
        // during shutdown could otherwise bring the erased progress back.
        if (SavedDataController* saved = savedDataController.Get()) saved->SuspendWrites();
        engine::Application::Quit();
        return;
    }
    // The fresh record must be in place before the events and Quit, since listeners and the
    // warm-up read from it.
    if (SavedDataController* saved = savedDataController.Get()) saved->ResetData();
    else fallbackData_ = std::make_unique<SavedData>();
    onCurrenciesChanged.Invoke();
    onLevelChanged.Invoke();
    if (AppSettings* settings = AppSettings::Instance()) settings->Apply();
    Quit();
}

void AppController::SetPlayerCohort(const std::string& cohort) {
    PublisherServices& services = PublisherServices::Instance();
    std::vector<std::string> tests = services.GetAbTests();
    // The empty cohort is "none": never a running test.
    if (!cohort.empty() && std::find(tests.begin(), tests.end(), cohort) == tests.end()) {
        // An unlisted cohort is added to the tests before it is selected: with tests a and b,
        // choosing c registers a, b and c.
        tests.push_back(cohort);
        services.SetAbTests(std::move(tests));
    }
    services.SetPlayerCohort(cohort);
    // Has to precede the event, the ad conditions and Quit, because the last two ask which
    // features are active and would get answers for the previous cohort.
    if (toolkit::ABFeaturesController* features = toolkit::ABFeaturesController::Instance()) features->ClearCache();
    onCohortChanged.Invoke();
    SetInterstitialAdsDisplayConditions();
    Quit();
}

// Only a stored 1 reads as true; a missing entry counts as 0, so the first InverseSdkLogLevel
// stores 1.
bool AppController::GetSdkLogLevel() { return engine::Prefs::GetInt(SdkLogLevelPlayerPref, 0) == 1; }

void AppController::InverseSdkLogLevel() {
    engine::Prefs::SetInt(SdkLogLevelPlayerPref, GetSdkLogLevel() ? 0 : 1);
    engine::Prefs::Save();
}

// ---------------------------------------------------------------- debug

void AppController::DebugNextLevel() {
    // Skips a level without a win: the best score is left alone and onLevelChanged is raised
    // instead of onLevelCleared. Quit then warms up the new level.
    Data().inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
    SaveData();
    onLevelChanged.Invoke();
    Quit();
}

void AppController::DebugRich() {
    Data().inventory.AddReward(SavedDataTUType::CURRENCY, 100000);
    SaveData();
    onCurrenciesChanged.Invoke();
}

void AppController::DebugPoor() {
    Data().inventory.SetCount(SavedDataTUType::CURRENCY, 0);
    SaveData();
    onCurrenciesChanged.Invoke();
}

// ---------------------------------------------------------------- lazily made controllers

PlayerSkinController& AppController::GetPlayerSkinController() {
    if (!_playerSkinController) _playerSkinController = std::make_unique<PlayerSkinController>(*this);
    return *_playerSkinController;
}

PickupsSkinsController& AppController::GetPickupsSkinsController() {
    if (!_pickupsSkinsController) _pickupsSkinsController = std::make_unique<PickupsSkinsController>(*this);
    return *_pickupsSkinsController;
}

LevelRewardsController<PickupsSkinDef, PickupsSkinData>& AppController::GetPickupLevelRewardsController() {
    if (!_pickupLevelRewardsController) {
        // Callbacks are passed instead of values, so the feature state, the level and the skin
        // list are read when asked for, and a new level or cohort needs no rebuild. They capture
        // this object, which must therefore outlive the controller.
        _pickupLevelRewardsController = std::make_unique<LevelRewardsController<PickupsSkinDef, PickupsSkinData>>(
            [this] { return FeatureActive(toolkit::ABFeatures::Pickups_Skins); },
            [this]() -> CustomizableController<PickupsSkinDef, PickupsSkinData>& {
                // The lambda's explicit return type keeps this a reference; a deduced one would
                // try to return the controller by value.
                return GetPickupsSkinsController();
            },
            [this] { return GetPlayerLevel(); },
            [this] { return metaDef ? metaDef->pickupsSkins : std::vector<std::shared_ptr<PickupsSkinDef>>{}; });
    }
    return *_pickupLevelRewardsController;
}

// ---------------------------------------------------------------- gacha

int AppController::GetGachaCost(PlayerSkinRarity rarity) {
    if (!metaDef) return 0;
    // The first entry for the rarity decides. A rarity without an entry, like a missing metaDef,
    // gives a cost of 0.
    for (const RarityGachaCost& entry : metaDef->gachaDef.gachaCostPerRarity)
        if (entry.rarity == rarity) return entry.cost;
    return 0;
}

bool AppController::CanDrawGacha(PlayerSkinRarity rarity) {
    return CanPayCost(TransactionUnit<SavedDataTUType>(SavedDataTUType::CURRENCY, GetGachaCost(rarity)));
}

std::vector<std::shared_ptr<PlayerSkinDef>> AppController::GetGachaPool(PlayerSkinRarity rarity) {
    std::vector<std::shared_ptr<PlayerSkinDef>> pool;
    PlayerSkinController& skins = GetPlayerSkinController();
    // Null definitions are skipped, and unlocked skins are left out so that a draw cannot give a
    // duplicate.
    for (const auto& skin : skins.GetDefList())
        if (skin && skin->rarity == rarity && !skins.IsUnlocked(*skin)) pool.push_back(skin);
    return pool;
}

std::shared_ptr<PlayerSkinDef> AppController::DrawGacha(PlayerSkinRarity rarity) {
    // Drawing neither charges nor unlocks: the caller passes the result to ConfirmGacha for that.
    // Null means that the price cannot be met or that no locked skin of this rarity remains, and
    // in both cases onDrawGacha stays silent.
    if (!CanDrawGacha(rarity)) return nullptr;
    const auto pool = GetGachaPool(rarity);
    if (pool.empty()) return nullptr;
    onDrawGacha.Invoke(rarity);
    if (pool.size() == 1) return pool.front();
    // The pool is not empty here, so the remainder is defined and stays below its size: a value of
    // 10 with 4 skins picks index 2. A pool of one returns earlier and uses up no random number.
    return pool[static_cast<std::size_t>(random.Next()) % pool.size()];
}

void AppController::ConfirmGacha(const std::shared_ptr<PlayerSkinDef>& gachaResult) {
    if (!gachaResult) return;
    // The price is read again: coins may have been spent since the draw.
    const TransactionUnit<SavedDataTUType> cost(SavedDataTUType::CURRENCY, GetGachaCost(gachaResult->rarity));
    // Paying comes before unlocking, so a refused payment leaves the skin locked and the current
    // one unchanged.
    if (!TryPayCost(cost)) return;
    PlayerSkinController& skins = GetPlayerSkinController();
    skins.SetUnlocked(gachaResult);
    skins.SetCurrentValue(gachaResult);
    onGachaUnlockSkin.Invoke(gachaResult);
}

// ---------------------------------------------------------------- ads

int AppController::InterstitialMaxGames(bool fs30301Active, bool checkpointsActive) {
    // Reads as (first and not second) ? 1 : 3, so the limit is 1 only when the first feature is
    // active alone; with both active it is 3.
    return fs30301Active && !checkpointsActive ? 1 : 3;
}

void AppController::SetInterstitialAdsDisplayConditions() {
    // Depends on the active features, which is why SetPlayerCohort calls this again after clearing
    // their cache.
    const int maxGames = InterstitialMaxGames(FeatureActive(toolkit::ABFeatures::FS_30_30_1),
                                              FeatureActive(toolkit::ABFeatures::Checkpoints));
    PublisherServices::Instance().SetInterstitialAdsDisplayConditions(30.0f, 30.0f, maxGames, 5.0f);
}

bool AppController::FeatureActive(const char* name) {
    toolkit::ABFeaturesController* features = toolkit::ABFeaturesController::Instance();
    // Without a features controller everything counts as inactive: Quit then falls back to the
    // default player skin, and the interstitial limit is 3 games.
    return features && features->IsFeatureActive(name, true);
}

}  // namespace game
