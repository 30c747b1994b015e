#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "game/app/SavedDataTUType.h"
#include "game/app/TransactionUnit.h"

namespace engine {
class Transform;
}

namespace game {

class CoreController;
class SavedDataController;
class MetaDef;
class HouseBuildingController;
class PlayerSkinController;
class PickupsSkinsController;
class PickupsSkinDef;
class PlayerSkinDef;
enum class PlayerSkinRarity : int;
struct PickupsSkinData;
struct SavedData;
template <class Def, class Data>
class LevelRewardsController;

// Root of the game scene: links a run to everything that outlives it. Starts
// runs, returns to the menu and warms up the player's level, records won
// levels, the best score, coins and chest-room keys, and tells the menus.
class AppController : public engine::Component {
public:
    using TransformEvent = engine::Callback<engine::Transform*>;
    static constexpr const char* SdkLogLevelPlayerPref = "SdkLogLevel";

    AppController();
    // Designer fields only: a copy makes its own controllers at creation.
    AppController(const AppController& other);
    ~AppController() override;

    // Designer fields.
    engine::Ref<CoreController> coreGame;
    engine::Ref<SavedDataController> savedDataController;
    std::shared_ptr<MetaDef> metaDef;
    engine::Ref<engine::Transform> houseCont;  // the house model is created under it

    // Application events (designers may wire them too).
    engine::Event onGameExited;                // at the start of every Quit
    engine::Event onCurrenciesChanged;
    engine::Event onChestRoomKeyCountChanged;
    TransformEvent OnGainedChestRoomKey;       // keys granted; the node the gain is shown from
    engine::Event onLevelChanged;              // level index changed outside a run
    engine::Event onLevelCleared;              // a won level is recorded
    engine::Event onBestScoreChanged;
    engine::Event onCohortChanged;

    bool needRestart = false;  // the next frame restarts the level
    engine::Random random;     // the gacha's generator (Random::SeedFor "gacha")
    engine::Callback<PlayerSkinRarity> onDrawGacha;                              // a draw was picked
    engine::Callback<const std::shared_ptr<PlayerSkinDef>&> onGachaUnlockSkin;  // a draw was paid and granted

    std::unique_ptr<HouseBuildingController> houseBuildingController;  // made at creation

    void Visit(engine::FieldVisitor& v) override;

    void Go();
    // Back to the menu: apply skins, warm up the player's level, set up the house.
    void Quit();
    void Restart();

    std::int64_t GetPlayerLevel();
    std::int64_t GetBestScore();
    std::int64_t GetCurrencies();
    void WinCurrencies(int count);
    bool CanPayCost(const TransactionUnit<SavedDataTUType>& cost);
    // Does not save: the caller saves with what it pays for.
    bool TryPayCost(const TransactionUnit<SavedDataTUType>& cost);

    int GetChestRoomKeyCount();
    void GainChestRoomKey(int count, engine::Transform* uiPosition);
    bool PayChestRoomKey(int cost);
    void OnChestRoomKeyCountDidChange();

    void ShowHouse();
    void HideHouse();

    // Erases the progress (debug panel). With exit the application ends
    // without writing a new save.
    void ResetData(bool keepCohort, bool exit);
    void SetPlayerCohort(const std::string& cohort);

    bool GetSdkLogLevel();
    void InverseSdkLogLevel();

    void DebugNextLevel();
    void DebugRich();
    void DebugPoor();

    // Made at first use and kept.
    PlayerSkinController& GetPlayerSkinController();
    PickupsSkinsController& GetPickupsSkinsController();
    LevelRewardsController<PickupsSkinDef, PickupsSkinData>& GetPickupLevelRewardsController();

    // The gacha: a coin-priced draw among the player skins of a rarity not
    // owned yet. DrawGacha only picks (null when the player cannot pay or
    // nothing is left); ConfirmGacha pays, unlocks and equips the pick.
    int GetGachaCost(PlayerSkinRarity rarity);
    bool CanDrawGacha(PlayerSkinRarity rarity);
    std::vector<std::shared_ptr<PlayerSkinDef>> GetGachaPool(PlayerSkinRarity rarity);
    std::shared_ptr<PlayerSkinDef> DrawGacha(PlayerSkinRarity rarity);
    void ConfirmGacha(const std::shared_ptr<PlayerSkinDef>& gachaResult);

    // Run results (attached to the run controller at creation).
    void OnGameStarted();
    void OnGameEnded();
    void OnGameOver();
    void RegisterBestScore();
    void OnChestRoomKeyCountWasPicked();
    void OnWinCurrency(int count, engine::Transform* fromObj);

    // 30 s before the first interstitial, 30 s between two, at most 3 games
    // between two (1 under "FS_30_30_1" without "Checkpoints"), 5 s after a video.
    void SetInterstitialAdsDisplayConditions();
    static int InterstitialMaxGames(bool fs30301Active, bool checkpointsActive);

    // The saved record (through the saved-data controller).
    SavedData& Data();
    bool SaveData();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void AttachToRun();
    bool FeatureActive(const char* name);

    std::unique_ptr<SavedData> fallbackData_;  // without a saved-data controller: memory only
    std::unique_ptr<PlayerSkinController> _playerSkinController;
    std::unique_ptr<PickupsSkinsController> _pickupsSkinsController;
    std::unique_ptr<LevelRewardsController<PickupsSkinDef, PickupsSkinData>> _pickupLevelRewardsController;
};

}  // namespace game
