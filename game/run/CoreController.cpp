/*
 * Drives a run as a state machine. Warmup picks the level's seed and enters GS_WARMUP, whose start
 * action clears the old level, draws the section list, builds the sections and creates the
 * character; Go then enters GS_STARTED. From there the character's callbacks lead to GS_WON or
 * GS_GAME_OVER, Revive leads back to GS_STARTED, and a finished section passes through
 * GS_SECTION_ENDING and GS_SECTION_TRANSTION. The section list is drawn from one generator,
 * reseeded at each warm-up, so a seed with the same inputs gives the same list.
 */
#include "game/run/CoreController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "game/ambiance/AmbianceController.h"
#include "game/meta/PlayerSkinDef.h"
#include "game/player/CamController.h"
#include "engine/anim/Animator.h"
#include "game/player/CheckpointsHandler.h"
#include "game/run/Checkpoints.h"
#include "game/player/MovePlayer.h"
#include "game/player/Player.h"
#include "game/player/RichManagePlayer.h"
#include "game/player/SwerveXInputHandler.h"
#include "game/run/ChestRoomController.h"
#include "game/run/CoreDef.h"
#include "game/run/LevelGenerator.h"
#include "game/run/PickupSkinProvider.h"
#include "game/run/RunFeatures.h"
#include "game/run/SampleTarget.h"
#include "game/run/ScoreController.h"
#include "game/run/Section.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/pool/PoolsManager.h"

#include "game/track/ChestRoomKey.h"

namespace game {

namespace {

// Gives the node that score and coin gains are reported from, or null while there is no character
// or it has no mover.
engine::Transform* NodeOfMover(Player* player) {
    if (!player || !player->movePlayer) return nullptr;
    return &player->movePlayer->GetTransform();
}

}  // namespace

// ------------------------------------------------------------ construction

CoreController::CoreController() : random(engine::Random::SessionSeed().value_or(engine::Random::ClockSeed())) {}

// The state actions capture this, so copying them would leave the copy driving the other
// controller. With statesBuilt false, the copy's own BuildStates fills them in.
CoreController::CoreController(const CoreController& other)
    : CoreBehaviour(other),
      def(other.def),
      cam(other.cam),
      scoreController(other.scoreController),
      chestRoomController(other.chestRoomController),
      dynamicCont(other.dynamicCont),
      pickupSkinProvider(other.pickupSkinProvider),
      onWarmup(other.onWarmup),
      onGameStarted(other.onGameStarted),
      onGameWon(other.onGameWon),
      onGameOver(other.onGameOver),
      onRevive(other.onRevive),
      onSectionCompleted(other.onSectionCompleted),
      onSectionChanged(other.onSectionChanged),
      OnPickedChestRoomKey(other.OnPickedChestRoomKey),
      random(engine::Random::SessionSeed().value_or(engine::Random::ClockSeed())) {}

// Covers the same fields as the copy constructor; a designer field added to one belongs in the
// other too. Run state stays out of both.
void CoreController::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "def", def);
    engine::Field(v, "cam", cam);
    engine::Field(v, "scoreController", scoreController);
    engine::Field(v, "chestRoomController", chestRoomController);
    engine::Field(v, "dynamicCont", dynamicCont);
    engine::Field(v, "pickupSkinProvider", pickupSkinProvider);
    engine::Field(v, "onWarmup", onWarmup);
    engine::Field(v, "onGameStarted", onGameStarted);
    engine::Field(v, "onGameWon", onGameWon);
    engine::Field(v, "onGameOver", onGameOver);
    engine::Field(v, "onRevive", onRevive);
    engine::Field(v, "onSectionCompleted", onSectionCompleted);
    engine::Field(v, "onSectionChanged", onSectionChanged);
    engine::Field(v, "OnPickedChestRoomKey", OnPickedChestRoomKey);
}

CoreDef* CoreController::RunDef() const {
    if (def) return def.get();
    // The controller's own def wins over the provider's. The cast is needed because GetCoreDef
    // stores what it finds, while callers such as IsBonusLevel are const.
    return const_cast<CoreController*>(this)->GetCoreDef();
}

void CoreController::BuildStates() {
    // Both OnCreate and Warmup call this, so a warm-up asked for before creation still finds its
    // actions in place.
    if (statesBuilt) return;
    statesBuilt = true;
    GS_WARMUP.startAction = [this] { EnterWarmup(); };
    GS_STARTED.startAction = [this] { EnterGame(); };
    GS_STARTED.updateAction = [this] { GameUpdate(); };
    // The other states get no listener here, so swerve input is handed out only while the run is
    // in GS_STARTED.
    GS_STARTED.getInputsListenerFunc = [this] { return GameGetInputsListener(); };
    GS_SECTION_ENDING.updateAction = [this] { UpdateSectionEnding(); };
    GS_SECTION_TRANSTION.startAction = [this] { EnterSectionTransition(); };
    GS_SECTION_TRANSTION.updateAction = [this] { UpdateSectionTransition(); };
    GS_WON.startAction = [this] { EnterWon(); };
    GS_GAME_OVER.startAction = [this] { EnterGameOver(); };
}

void CoreController::OnCreate() {
    BuildStates();
    if (CoreDef* d = RunDef()) currenciesController.Setup(d->currencies);
    if (const std::optional<int> session = engine::Random::SessionSeed()) {
        // Seeds the current level index as well, so a first warm-up of that same level can replay
        // currentSeed.
        currentSeed = LevelSeed(*session, CurrentLevelIdx);
        appliedSessionSeed = session;
    } else {
        currentSeed = random.Next();
    }
}

void CoreController::OnUpdate() { GameStateMachine.Update(); }

// ------------------------------------------------------------ seeds

int CoreController::LevelSeed(int sessionSeed, std::int64_t levelIdx) {
    // splitmix64 over the pair, so neighbouring levels get unrelated seeds.
    std::uint64_t x = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(sessionSeed)) << 32) ^
                      static_cast<std::uint64_t>(levelIdx);
    // Session seed 1 with level 2 enters here as 0x100000002. Adding the constant first matters
    // for the pair 0 and 0, which the shifts and multiplications alone would leave at zero.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    // Keeping 31 bits makes the seed fit an int without ever being negative.
    return static_cast<int>(x & 0x7fffffff);
}

// ------------------------------------------------------------ operations

void CoreController::Warmup(std::int64_t levelIdx) {
    BuildStates();
    const std::optional<int> session = engine::Random::SessionSeed();
    // Comparing with the applied seed makes this run once per new session seed; otherwise each
    // warm-up would restart the generator and repeat its draws.
    if (session && session != appliedSessionSeed) {
        // A session seed set after creation takes over from the clock.
        appliedSessionSeed = session;
        random = engine::Random(*session);
        currentSeed = LevelSeed(*session, CurrentLevelIdx);
    }
    CoreDef* d = RunDef();
    const ProgressionDef* prog = d ? d->GetProgression() : nullptr;
    int seed;
    if (levelIdx == CurrentLevelIdx) {
        // A replay also keeps previousSectionsToRemove as it was, since the same seed with another
        // exclusion list could draw other sections.
        if (prog && prog->replaySameLevelsAfterGameOver) {
            seed = currentSeed;
        } else {
            // The generator still stands where the last level left it, so a retry gets a new seed,
            // and under a session seed that seed is repeatable too.
            seed = random.Next();
            currentSeed = seed;
        }
    } else {
        // currentLevelPrefabs still holds the level being left at this point; GenerateLevel
        // overwrites it during the warm-up.
        if (prog && prog->removePreviousSectionsForNextGame && !currentLevelPrefabs.empty())
            previousSectionsToRemove = currentLevelPrefabs;
        else
            previousSectionsToRemove.clear();
        seed = session ? LevelSeed(*session, levelIdx) : random.Next();
        currentSeed = seed;
    }
    // Restarting from the level seed makes the draws independent of how many numbers were taken
    // before. This and the level index must be set before GS_WARMUP is entered, because its start
    // action reads both.
    random = engine::Random(seed);
    CurrentLevelIdx = levelIdx;
    SetState(GS_WARMUP);
}

void CoreController::Go() {
    if (Player* player = CurrentPlayer.Get()) player->Go();
    // Listeners hear this after the character has started but before the state changes to
    // GS_STARTED.
    onGameStarted();
    SetState(GS_STARTED);
}

void CoreController::Revive() {
    // CanRevive answers no from here until the next warm-up clears the flag.
    ReviveDone = true;
    // Must be set before GS_STARTED is entered: EnterGame reads it to skip the camera's Go, which
    // would follow the Revive given below, and then clears it.
    isRevive = true;
    // The character comes back at its last checkpoint, on the axis and
    // heading it had there (it keeps them on the checkpoint it passed).
    if (Player* player = CurrentPlayer.Get()) player->Revive();
    if (cam) cam->Revive();
    SetState(GS_STARTED);
    onRevive();
}

IInputsListener* CoreController::GetCurrentInputsListener() const {
    const GameStateType* state = GameStateMachine.CurrentState();
    // A state without a listener function, or no state at all yet, means that nobody takes the
    // input.
    if (!state || !state->getInputsListenerFunc) return nullptr;
    return state->getInputsListenerFunc();
}

IInputsListener* CoreController::GameGetInputsListener() const {
    Player* player = CurrentPlayer.Get();
    if (!player || !player->movePlayer) return nullptr;
    return player->movePlayer->swerveInput.Get();
}

void CoreController::SetPlayerSkin(std::shared_ptr<PlayerSkinDef> skin) {
    // Kept even when there is no character yet; the next CreatePlayer picks it up.
    playerSkinDef = std::move(skin);
    Player* old = CurrentPlayer.Get();
    if (!old) return;
    // Read before the old character goes, so the new one can be put back into the same mode.
    const bool shopMode = old->ShopMode();
    // Out of the way now, gone at the end of the frame: the new character
    // takes its place in the same frame.
    old->Owner().SetActive(false);
    DestroyKeepingPooled(old->Owner());
    // CreatePlayer returns early when it finds no template, and the reference must not stay on the
    // character just destroyed.
    CurrentPlayer = nullptr;
    CreatePlayer();
    if (shopMode && CurrentPlayer) CurrentPlayer->ShopSkinMode();
}

void CoreController::ChangeRichValueStartRV() {
    CoreDef* d = RunDef();
    Player* player = CurrentPlayer.Get();
    // Without a character that has a RichManagePlayer there is no value to change, so the call
    // does nothing.
    if (!d || !player || !player->richManagePlayer) return;
    player->richManagePlayer->SetRichPoorValue(d->player.richValueStartABTestStartRich, true);
}

void CoreController::WinCurrencies() {
    // The whole score is paid out as coins; without a score controller the amount is zero.
    const std::int64_t score = scoreController ? scoreController->Score : 0;
    currenciesController.WinCurrency(ScoreController::ClampToCount(score), NodeOfMover(CurrentPlayer.Get()));
}

void CoreController::WinCurrenciesRaw(int rawValue) {
    currenciesController.WinCurrency(ScoreController::ClampToCount(rawValue), NodeOfMover(CurrentPlayer.Get()));
}

bool CoreController::IsBonusLevel(std::int64_t levelIdx) const {
    if (!IsRunFeatureActive(toolkit::ABFeatures::Bonus_Level)) return false;
    CoreDef* d = RunDef();
    const ProgressionDef* prog = d ? d->GetProgression() : nullptr;
    if (!prog) return false;
    // bonusLevelStart counts from 1. A start of 5 gives first = 4, and with bonusEveryXLevels at 3
    // the bonus levels are indexes 4, 7, 10 and so on.
    const std::int64_t first = static_cast<std::int64_t>(prog->bonusLevelStart) - 1;
    if (levelIdx < first) return false;
    const std::int64_t every = prog->bonusEveryXLevels;
    // Zero means a single bonus level, and testing it here also keeps the remainder below from
    // dividing by zero.
    if (every == 0) return levelIdx == first;
    return (levelIdx - first) % every == 0;
}

void CoreController::GenerateLevel() {
    CoreDef* d = RunDef();
    if (!d || !d->GetProgression()) {
        engine::Log::Error("The run controller has no tuning: no level is built", this);
        // The lists are emptied so that the warm-up, which carries on after this return, builds no
        // sections left over from the level before.
        debugForcedLevel.clear();
        CurrentSectionIndex = 0;
        currentLevelPrefabs.clear();
        return;
    }
    const bool isBonus = IsBonusLevel(CurrentLevelIdx);
    // A bonus level takes its forced sections from the progression, even when a debug list is set.
    const std::vector<engine::Ref<Section>>& forced =
        isBonus ? d->GetProgression()->levelBonus.forcedSections : debugForcedLevel;
    std::vector<engine::Ref<Section>> list =
        LevelGenerator::GenerateLevel(*d, CurrentLevelIdx, random, forced, previousSectionsToRemove, isBonus);
    // Cleared only after the draw, because forced may refer to this very vector. A bonus level
    // drops the debug list without using it.
    debugForcedLevel.clear();
    CurrentSectionIndex = 0;
    currentLevelPrefabs = CreateAllSection(list);
}

std::vector<engine::Ref<Section>> CoreController::CreateAllSection(const std::vector<engine::Ref<Section>>& templates) {
    std::vector<engine::Ref<Section>> result;
    CoreDef* d = RunDef();
    const ProgressionDef* prog = d ? d->GetProgression() : nullptr;
    const bool useTurn = prog && prog->useTurn;
    bool right = true;
    bool warned = false;
    int i = 0;
    const int count = static_cast<int>(templates.size());
    for (int j = 0; j < count; ++j) {
        result.push_back(templates[j]);
        // Here i counts the sections since the last turn. With turnEachSection at 2 and seven
        // templates A to G, the result is A B C right D E left F G, before safe zones. The first
        // stretch is one longer because i starts at 0 and is raised after the test, and the bound
        // on j keeps at least two templates after the last turn.
        if (useTurn && j != 0 && j < count - 2 && i >= prog->turnEachSection) {
            const engine::Ref<Section>& turn = right ? prog->GroundRight : prog->GroundLeft;
            if (turn) {
                result.push_back(turn);
                if (prog->SafeZone) result.push_back(prog->SafeZone);
            } else if (!warned) {
                // The road simply runs straight on where a turn is missing.
                warned = true;
                engine::Log::Warning(std::string("Turns are on but ") + (right ? "GroundRight" : "GroundLeft") +
                                         " is not set: no turn inserted",
                                     this);
            }
            // The side flips and the count restarts even when the turn template is missing, so the
            // later turns keep their place and direction.
            right = !right;
            i = 0;
        }
        ++i;
    }
    return result;
}

void CoreController::OnHitTarget(SampleTarget& target) {
    engine::Transform* node = &target.GetTransform();
    if (scoreController) scoreController->IncScore(1, node, ScoreController::ScoreType::DEFAULT_SCORE);
    currenciesController.WinCurrency(1, node);
    if (Section* section = CurrentSection.Get()) {
        // The search can still find the target being hit, so a count of one means that no other is
        // left.
        if (section->Owner().GetComponentsInChildren<SampleTarget>().size() <= 1) EndSection();
    }
}

void CoreController::EndSection() {
    // The state changes before the event, so listeners already see the section as ending.
    // UpdateSectionEnding then waits out the delay.
    SetState(GS_SECTION_ENDING);
    onSectionCompleted();
}

// ------------------------------------------------------------ character callbacks

void CoreController::Win(int multCurrency) {
    // Set before GS_WON is entered, so that onGameWon listeners find the multiplier in place.
    if (scoreController) scoreController->SetMultCurrency(multCurrency);
    if (cam) {
        const bool best = IsRunFeatureActive(toolkit::ABFeatures::Final_Momentum) ||
                          (CurrentPlayer && CurrentPlayer->BestWin());
        cam->Win(best);
    }
    SetState(GS_WON);
}

void CoreController::GameOver() {
    if (cam) cam->GameOver();
    SetState(GS_GAME_OVER);
}

void CoreController::OnUpdateScore(std::int64_t score) {
    if (scoreController)
        scoreController->UpdateScore(score, NodeOfMover(CurrentPlayer.Get()), ScoreController::ScoreType::DEFAULT_SCORE);
}

// ------------------------------------------------------------ states

void CoreController::EnterWarmup() {
    // A new level gives the revive back.
    ReviveDone = false;
    // Runs before anything is built, because it releases all that stands under dynamicCont, which
    // is also where the new sections and character go.
    Cleanup();
    SetupAmbiance();
    allSpawnKey.clear();
    // Only fills currentLevelPrefabs with templates; the next call turns them into instances.
    GenerateLevel();
    CreateCurrentSection();
    CreatePlayer();
    // The character must exist by now, as the score starts from its own value.
    if (scoreController && CurrentPlayer && CurrentPlayer->richManagePlayer)
        scoreController->InitScore(CurrentPlayer->richManagePlayer->CurScore());
    if (cam) cam->Warmup();
    // Raised last, so listeners find the track, the character and the score ready.
    onWarmup();
}

void CoreController::EnterGame() {
    engine::Log::Info("Enter Game", this);
    if (!isRevive && cam) cam->Go();
    isRevive = false;
}

void CoreController::UpdateSectionEnding() {
    CoreDef* d = RunDef();
    // The fallback applies when there is no tuning, so the run still moves on.
    const float duration = d ? d->sectionEndingDuration : 0.5f;
    if (GameStateMachine.GetCurrentStateDuration() > duration) NextSection();
}

void CoreController::NextSection() { SetState(GS_SECTION_TRANSTION); }

void CoreController::EnterSectionTransition() {
    ++CurrentSectionIndex;
    // Raised before the range check: after the last of 5 sections, listeners read an index of 5,
    // one past the end of the list.
    onSectionChanged();
    if (CurrentSectionIndex >= static_cast<int>(currentLevelPrefabs.size())) {
        // Running out of sections wins the run with a multiplier of 1, straight from this state's
        // start action.
        Win(1);
        return;
    }
    // Only the section now being played is built, where the last one ended.
    engine::Transform* anchor = nullptr;
    if (Section* current = CurrentSection.Get()) {
        // CreateSection reads this node after its section has been handed to Destroy, which relies
        // on the object staying until the end of the frame.
        anchor = current->endLevel.Get();
        DestroyKeepingPooled(current->Owner());
    }
    Section* next = nullptr;
    if (Section* tmpl = currentLevelPrefabs[CurrentSectionIndex].Get()) next = CreateSection(*tmpl, anchor);
    // A missing template or a failed copy leaves this null, and the next transition then has no
    // anchor.
    CurrentSection = next;
}

void CoreController::UpdateSectionTransition() {
    CoreDef* d = RunDef();
    const float duration = d ? d->sectionTransitionDuration : 1.0f;
    if (GameStateMachine.GetCurrentStateDuration() > duration) SetState(GS_STARTED);
}

void CoreController::EnterWon() {
    engine::Log::Info("VICTORY", this);
    onGameWon();
}

void CoreController::EnterGameOver() {
    engine::Log::Info("GAME OVER", this);
    onGameOver();
}

// ------------------------------------------------------------ level build

void CoreController::DestroyKeepingPooled(engine::SceneObject& object) {
    // Effects still playing on it are pooled copies: they go back to their
    // pools instead of down with it.
    toolkit::PoolsManager::ReleaseAllPooledChildren(object.GetTransform());
    engine::Destroy(&object);
}

void CoreController::Cleanup() {
    if (scoreController) scoreController->Reset();
    currenciesController.Reset();
    CurrentSections.clear();
    CurrentSection = nullptr;
    if (engine::Transform* cont = dynamicCont.Get()) {
        // Pooled objects nested deeper go back first, before the children that carry them are
        // released.
        toolkit::PoolsManager::ReleaseAllPooledChildren(*cont);
        // A copy of the list, since releasing a child may take it out of the container while the
        // loop is running.
        const std::vector<engine::Transform*> children = cont->Children();
        for (engine::Transform* child : children) toolkit::PoolsManager::ReleaseObject(child->Owner());
    }
    allSpawnKey.clear();
}

void CoreController::SetupAmbiance() {
    if (AmbianceController* ambiance = AmbianceController::Instance())
        ambiance->SetLevelIdx(CurrentLevelIdx, false, true, IsBonusLevel(CurrentLevelIdx));
}

Section* CoreController::CreateSection(Section& sectionTemplate, engine::Transform* anchor) {
    engine::SceneObject* copy = GetScene().Instantiate(sectionTemplate.Owner(), dynamicCont.Get());
    Section* section = copy ? copy->GetComponent<Section>() : nullptr;
    if (!section) return nullptr;
    if (CoreDef* d = RunDef()) section->Setup(*d);
    // Without an anchor the section stays where instantiation put it, as the first one of a level
    // does.
    if (anchor) section->GetTransform().SetPositionAndRotation(anchor->Position(), anchor->Rotation());
    CurrentSections.push_back(section);
    return section;
}

void CoreController::CreateCurrentSection() {
    const bool chestRoom = ChestRoomController::IsFeatureActive();
    Section* previous = nullptr;
    for (const engine::Ref<Section>& tmpl : currentLevelPrefabs) {
        // An empty entry is skipped and previous stays put, so the next section joins the last one
        // that was built.
        if (!tmpl) continue;
        engine::Transform* anchor = nullptr;
        if (previous) {
            anchor = previous->endLevel.Get();
            if (!anchor) {
                // Without an end the next section would overlap this one's
                // start; at least keep the chain going from its root.
                engine::Log::Warning("Section '" + previous->Owner().Name() + "' has no endLevel", previous);
                anchor = &previous->GetTransform();
            }
        }
        Section* section = CreateSection(*tmpl, anchor);
        if (!section) continue;
        previous = section;
        if (chestRoom) {
            // Active spots only: a switched-off spot never gets the key.
            for (ChestRoomKey* key : section->Owner().GetComponentsInChildren<ChestRoomKey>())
                allSpawnKey.push_back(key);
        }
    }
    // Called once after the loop, so the draw covers the spots of the whole level and at most one
    // key is placed.
    PlaceKey();
}

void CoreController::PlaceKey() {
    if (allSpawnKey.empty()) return;
    ChestRoomController* chest = chestRoomController.Get();
    // Checked before the template, so a level that needs no key gives no warning about a missing
    // one.
    if (!chest || !chest->ShouldSpawnKey(CurrentLevelIdx)) return;
    CoreDef* d = RunDef();
    if (!d || !d->keyPrefab) {
        engine::Log::Warning("A key level without a key template (CoreDef.keyPrefab): no key placed", this);
        return;
    }
    // The level's own generator stays untouched, so a level looks the same
    // whether or not it carries a key.
    const int c = engine::Random::Shared().Next(0, static_cast<int>(allSpawnKey.size()));
    ChestRoomKey* spot = allSpawnKey[c].Get();
    if (!spot) return;
    engine::SceneObject* key = GetScene().Instantiate(*d->keyPrefab, &spot->GetTransform());
    // Puts the key at the template's own offset from the spot, whatever position it was given when
    // it was parented.
    if (key) key->GetTransform().SetLocalPosition(d->keyPrefab->GetTransform().LocalPosition());
    spot->onPickUpKey.AddListener(this, [this] { DidPickChestRoomKey(); });
}

void CoreController::DidPickChestRoomKey() { OnPickedChestRoomKey(); }

void CoreController::CreatePlayer() {
    // The chosen skin's template comes first; the tuning's default is used when there is no skin
    // or the skin has no template.
    Player* prefab = playerSkinDef ? playerSkinDef->prefab.Get() : nullptr;
    if (!prefab) {
        CoreDef* d = RunDef();
        prefab = d ? d->player.prefab.Get() : nullptr;
        if (!prefab) {
            engine::Log::Error("No character template: set a player skin before the warm-up", this);
            return;
        }
    }
    engine::SceneObject* copy = GetScene().Instantiate(prefab->Owner(), dynamicCont.Get());
    Player* player = copy ? copy->GetComponent<Player>() : nullptr;
    if (!player) return;
    // Set before the callbacks are attached, because Win and OnUpdateScore read CurrentPlayer.
    CurrentPlayer = player;
    player->GetTransform().SetPosition(glm::vec3(0.0f));
    // Attached to each new instance, so a character made by a skin change reports to the run just
    // as the first one did.
    player->onWin.Add(this, [this](int mult) { Win(mult); });
    player->onLose.Add(this, [this] { GameOver(); });
    if (RichManagePlayer* rich = player->richManagePlayer.Get())
        rich->onUpdateScore.Add(this, [this](std::int64_t score) { OnUpdateScore(score); });
    // EnterWarmup starts the camera's warm-up only after this, so the camera already has the new
    // target.
    if (cam) cam->SetTarget(player);
}

}  // namespace game
