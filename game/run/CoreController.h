#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "game/run/CoreBehaviour.h"
#include "game/run/CoreCurrenciesController.h"
#include "game/run/GameStateType.h"
#include "toolkit/fsm/FiniteStateMachine.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

namespace game {

class CamController;
class ChestRoomController;
class ChestRoomKey;
class CoreDef;
class IInputsListener;
class PickupSkinProvider;
class Player;
class PlayerSkinDef;
class SampleTarget;
class ScoreController;
class Section;

// Runs one level from warm-up to win or game over: builds the track from the
// generated section list, creates the character from the current skin,
// places the chest-room key, keeps score and coins, and announces each step.
class CoreController : public CoreBehaviour {
public:
    CoreController();
    // Designer fields only; a copy builds its own states and generator.
    CoreController(const CoreController& other);

    // Designer fields.
    std::shared_ptr<CoreDef> def;
    engine::Ref<CamController> cam;
    engine::Ref<ScoreController> scoreController;
    engine::Ref<ChestRoomController> chestRoomController;
    engine::Ref<engine::Transform> dynamicCont;
    engine::Ref<PickupSkinProvider> pickupSkinProvider;

    // Run events, raised synchronously.
    engine::Event onWarmup;
    engine::Event onGameStarted;
    engine::Event onGameWon;
    engine::Event onGameOver;
    engine::Event onRevive;
    engine::Event onSectionCompleted;
    engine::Event onSectionChanged;
    engine::Event OnPickedChestRoomKey;

    // Run state (read by the interface and the debug tools).
    engine::Ref<Section> CurrentSection;
    std::vector<engine::Ref<Section>> CurrentSections;  // instances, in creation order
    int CurrentSectionIndex = 0;
    std::int64_t CurrentLevelIdx = 0;
    engine::Ref<Player> CurrentPlayer;
    // Templates for the next level build instead of the drawn ones; used once.
    std::vector<engine::Ref<Section>> debugForcedLevel;
    // The whole template list of the current level, turns included.
    std::vector<engine::Ref<Section>> currentLevelPrefabs;
    // Templates of the level before, which the next build avoids.
    std::vector<engine::Ref<Section>> previousSectionsToRemove;
    int keyCountToSpawn = 0;
    CoreCurrenciesController currenciesController;
    engine::Random random;
    int currentSeed = 0;
    toolkit::FiniteStateMachine<GameStateType> GameStateMachine;
    GameStateType GS_WARMUP{"GS_WARMUP"};
    GameStateType GS_STARTED{"GS_STARTED"};
    GameStateType GS_SECTION_ENDING{"GS_SECTION_ENDING"};
    GameStateType GS_SECTION_TRANSTION{"GS_SECTION_TRANSTION"};
    GameStateType GS_WON{"GS_WON"};
    GameStateType GS_GAME_OVER{"GS_GAME_OVER"};
    float progressionRatio = 0;
    std::vector<engine::Ref<ChestRoomKey>> allSpawnKey;
    std::shared_ptr<PlayerSkinDef> playerSkinDef;
    bool ReviveDone = false;
    bool isRevive = false;

    void Visit(engine::FieldVisitor& v) override;

    // Operations.
    void Warmup(std::int64_t levelIdx);
    void Go();
    bool CanRevive() const { return !ReviveDone; }
    void Revive();
    IInputsListener* GetCurrentInputsListener() const;
    void SetPlayerSkin(std::shared_ptr<PlayerSkinDef> skin);
    void ChangeRichValueStartRV();
    void WinCurrencies();
    void WinCurrenciesRaw(int rawValue);
    bool IsBonusLevel(std::int64_t levelIdx) const;
    void GenerateLevel();
    void OnHitTarget(SampleTarget& target);
    void EndSection();

    // Callbacks attached to the character.
    void Win(int multCurrency);
    void GameOver();
    void OnUpdateScore(std::int64_t score);

    const std::vector<engine::Ref<Section>>& CurrentLevelPrefabs() const { return currentLevelPrefabs; }
    const GameStateType* CurrentState() const { return GameStateMachine.CurrentState(); }

    // Turns inserted between generated sections (right first, then
    // alternating), each followed by the safe zone.
    std::vector<engine::Ref<Section>> CreateAllSection(const std::vector<engine::Ref<Section>>& templates);

    // With a session seed (engine::Random::SessionSeed, --seed), level seeds
    // come from it and the level index instead of the clock, so a session
    // replays exactly. The level seed a session seed gives a level index.
    static int LevelSeed(int sessionSeed, std::int64_t levelIdx);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void SetState(GameStateType& state) { GameStateMachine.SetState(&state); }
    void EnterWarmup();
    void EnterGame();
    void GameUpdate() {}
    IInputsListener* GameGetInputsListener() const;
    void UpdateSectionEnding();
    void NextSection();
    void EnterSectionTransition();
    void UpdateSectionTransition();
    void EnterWon();
    void EnterGameOver();

    void Cleanup();
    // Destroys a character or a section, giving the pooled effects on it back first.
    void DestroyKeepingPooled(engine::SceneObject& object);
    void SetupAmbiance();
    void CreateCurrentSection();
    Section* CreateSection(Section& sectionTemplate, engine::Transform* anchor);
    void CreatePlayer();
    void PlaceKey();
    void DidPickChestRoomKey();
    void BuildStates();

    CoreDef* RunDef() const;
    bool statesBuilt = false;
    std::optional<int> appliedSessionSeed;  // the session seed the generator follows
};

}  // namespace game
