/*
 * Builds the scene, tuning and character that the player tests run against, and advances them by
 * hand in fixed ticks. SetUp() clears the static engine state and creates the run node; a test may
 * then adjust `def`, switch features and place boxes or elements before MakeCharacter() wires a
 * character and activates it. Elements and characters are built inactive, so their creation code
 * finds the fields filled in. The raw pointers handed out refer to objects in the fixture's scene
 * and must not outlive it.
 */
#pragma once

// A small live run for the character's tests: a run node with the tuning and
// a run controller, a character built in code the way the character template
// is laid out, optional ground and walls, and A/B features switched by name.

#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/AIHandler.h"
#include "game/player/CheckpointsHandler.h"
#include "game/player/ContinuePickUpHandler.h"
#include "game/player/MovePlayer.h"
#include "game/player/PickUpItemHandler.h"
#include "game/player/Player.h"
#include "game/player/PlayerGauge.h"
#include "game/player/RichLevelObject.h"
#include "game/player/RichManagePlayer.h"
#include "game/player/SlotMachineHandler.h"
#include "game/player/SwerveXInputHandler.h"
#include "game/player/SwerveXSmoothMover.h"
#include "game/player/ThresholdRichHandler.h"
#include "game/player/TurnZoneHandler.h"
#include "game/player/VisualPlayerRichPoor.h"
#include "game/player/WinHandler.h"
#include "game/run/CoreController.h"
#include "game/run/CoreDef.h"
#include "game/run/CoreDefProvider.h"
#include "toolkit/ab/ABFeaturesController.h"
#include "toolkit/ab/ABFeaturesDef.h"
#include "toolkit/haptics/VibrationManager.h"
#include "toolkit/ui/UIIncrementableGauge.h"

namespace game::testing {

// Every parameter the character's code writes.
inline std::shared_ptr<engine::AnimatorControllerAsset> CharacterAnimator() {
    // The controller has a single state and no transitions, so nothing in it uses up a trigger.
    // That is what lets tests ask IsTriggerPending() after a loss or a revive.
    auto asset = std::make_shared<engine::AnimatorControllerAsset>();
    nlohmann::json params = nlohmann::json::array();
    for (const char* f : {"Speed", "Rich"}) params.push_back({{"name", f}, {"type", "float"}});
    for (const char* b : {"Flying", "good", "bad", "pickpocket", "pickpocket_Top", "SlotMachineWin_Top",
                          "SlotMachineLose_Top"})
        params.push_back({{"name", b}, {"type", "bool"}});
    for (const char* t : {"SlotMachineWin", "SlotMachineLose", "Win", "Lose", "Revive", "ShopSkinMode",
                          "ExitShopSkinMode"})
        params.push_back({{"name", t}, {"type", "trigger"}});
    std::string error;
    // A non-fatal check, because the fatal ASSERT macros cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(asset->Build({{"parameters", params}, {"states", {{{"name", "Idle"}}}}}, error)) << error;
    return asset;
}

// The levels used by the tests: 0 BROKE, 20 POOR, 40 MIDDLE, 60 RICH, 80 MILLIONAIRE.
inline std::shared_ptr<CoreDef> TestCoreDef() {
    // A new object on each call, so a test can change its tuning without touching another's.
    auto def = std::make_shared<CoreDef>();
    def->levelWidth = 6.0f;
    def->reviveProtectionDuration = 2.0f;
    PlayerDef& p = def->player;
    p.maxValueRich = 100;
    // Equal to the threshold of the second level, so a new character starts as POOR.
    p.richValueStart = 20;
    p.SpeedRichPoorValue = 0.9f;   // 90 units/s: 1 unit a frame at 60 fps
    p.speedIncValueOnZone = 0.9f;
    p.gameOverAt0 = true;
    p.ifGameoverWaitOneMoreErrorAt0 = false;
    // 0.1 units a frame at 60 fps when nothing scales it: 60 frames cover 6 units, the figure
    // several movement tests rely on.
    p.RunningSpeed = 6.0f;
    p.lateralMaxSpeed = 20.0f;
    // Short enough for a sideways glide to be finished within the 60 frames the steering test
    // allows.
    p.lateralSmoothTime = 0.08f;
    p.rotSpeed = 10.0f;
    p.maxRot = 20.0f;
    p.rotateWinSpeed = 360.0f;
    p.maxDistRaycast = 8.0f;
    // Works with the ray length above: a step down of 0.2 is snapped, while one of 2.0 is glided.
    p.minDistSnapGround = 0.3f;
    p.heightMaxSpeed = 8.0f;
    p.heightSmoothTime = 0.3f;
    const glm::vec4 white(1.0f);
    def->textByRich.Add(0, TypeRich{"BROKE", "rich_broke", white});
    def->textByRich.Add(20, TypeRich{"POOR", "rich_poor", white});
    def->textByRich.Add(40, TypeRich{"MIDDLE", "rich_middle", white});
    def->textByRich.Add(60, TypeRich{"RICH", "rich_rich", white});
    // The same constant names the last outfit in MakeCharacter(), which keeps level and outfit
    // matched.
    def->textByRich.Add(80, TypeRich{CoreDef::kMillionaire, "rich_millionaire", white});
    return def;
}

// The parts of a character built in code.
struct TestCharacter {
    // These are non-owning pointers, all filled in by MakeCharacter().
    Player* player = nullptr;
    MovePlayer* move = nullptr;
    RichManagePlayer* rich = nullptr;
    VisualPlayerRichPoor* visual = nullptr;
    PlayerGauge* gauge = nullptr;
    SwerveXInputHandler* swerve = nullptr;
    SwerveXSmoothMover* smoother = nullptr;
    WinHandler* winHandler = nullptr;
    CheckpointsHandler* checkpoints = nullptr;
    // Carries the sideways offset, the height and the contact volume, while the root above it
    // carries the forward movement.
    engine::SceneObject* mover = nullptr;
    engine::SceneObject* umbrella = nullptr;
    engine::Animator* anim = nullptr;
};

// A fixture that overrides SetUp() must call this one first, because `def`, the run node and the
// dynamic container do not exist before it.
class PlayerTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        // Time, input and vibration state is static and outlives a test, so it is cleared before
        // anything is built.
        engine::Time::Reset();
        engine::Input::Reset();
        toolkit::VibrationManager::ResetState();
        def = TestCoreDef();
        run = scene.CreateObject("Run");
        // The provider and the controller share this one object with the fixture, so a change made
        // through `def` is visible to both.
        run->AddComponent<CoreDefProvider>()->coreDef = def;
        core = run->AddComponent<CoreController>();
        core->def = def;
        dynamicCont = scene.CreateObject("Dynamic", &run->GetTransform());
    }

    // Switches on exactly the features named (all others off).
    void SetFeatures(std::initializer_list<const char*> on) {
        // Created on the first call and kept, so a test that never switches features runs without
        // a controller.
        if (!features) {
            features = scene.CreateObject("Features")->AddComponent<toolkit::ABFeaturesController>();
        }
        // A new table replaces the old one, which is how an empty list turns everything off.
        auto table = std::make_shared<toolkit::ABFeaturesDef>();
        for (const char* id : on) table->features.push_back(toolkit::ABFeature{id, true, {}});
        features->def = table;
        // Has to follow the new table, or answers remembered from the previous one could still be
        // given.
        features->ClearCache();
    }

    // A solid box on a layer ("Ground", "Wall"), centred at `center`.
    engine::SceneObject* Box(const std::string& layer, const glm::vec3& center, const glm::vec3& size) {
        engine::SceneObject* o = scene.CreateObject(layer + "Box", &dynamicCont->GetTransform());
        o->SetLayer(engine::Layers::NameToLayer(layer));
        // The box reaches half its size to both sides: a centre at y -0.5 with a height of 1 puts
        // the top at 0.
        o->GetTransform().SetPosition(center);
        o->AddComponent<engine::BoxCollider>()->size = size;
        return o;
    }

    // A trigger volume carrying a track element T, centred at `center`.
    template <class T>
    T* Element(const glm::vec3& center, const glm::vec3& size = glm::vec3(6.0f, 2.0f, 1.0f)) {
        engine::SceneObject* o = scene.CreateObject("Element", &dynamicCont->GetTransform());
        o->SetActive(false);  // fields first, creation callbacks at activation
        o->GetTransform().SetPosition(center);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        // A trigger reports contact without blocking, so the character can run through the
        // element.
        box->isTrigger = true;
        T* element = o->AddComponent<T>();
        // Holds one element: making another before Activate() leaves the earlier one inactive.
        pendingActivation = o;
        return element;
    }
    // Runs the creation of the element made last.
    void Activate() {
        if (pendingActivation) pendingActivation->SetActive(true);
        pendingActivation = nullptr;
    }

    // The character as its template lays it out: Player, MovePlayer and
    // RichManagePlayer on the root; the body, the one trigger volume and the
    // contact handlers on the lateral mover, where contacts are delivered.
    TestCharacter MakeCharacter(const glm::vec3& at = glm::vec3(0.0f)) {
        TestCharacter c;
        engine::SceneObject* root = scene.CreateObject("Character", &dynamicCont->GetTransform());
        // Keeps the creation code of all the components below waiting until the references between
        // them are set.
        root->SetActive(false);
        root->GetTransform().SetPosition(at);
        c.mover = scene.CreateObject("Mover", &root->GetTransform());
        // The lean has a node of its own below the mover, so tilting the visual does not tilt the
        // contact volume, which sits on the mover.
        engine::SceneObject* lean = scene.CreateObject("VisualRotation", &c.mover->GetTransform());
        engine::SceneObject* visualCont = scene.CreateObject("Visual", &lean->GetTransform());
        // The hand is not wired to any field; the umbrella test finds it by this name as the
        // umbrella's new parent.
        engine::SceneObject* hand = scene.CreateObject("mixamorig:RightHand", &visualCont->GetTransform());
        hand->GetTransform().SetLocalPosition({0.3f, 1.2f, 0.0f});
        // Starts under the root, away from the hand, so that a test can see it being moved there.
        c.umbrella = scene.CreateObject("Umbrella", &root->GetTransform());
        c.umbrella->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        engine::SceneObject* outfits = scene.CreateObject("Outfits", &visualCont->GetTransform());
        // One outfit for each level name in TestCoreDef(); a level added there needs its name here
        // as well.
        for (const char* level : {"BROKE", "POOR", "MIDDLE", "RICH", CoreDef::kMillionaire}) {
            engine::SceneObject* o = scene.CreateObject(std::string("Outfit_") + level, &outfits->GetTransform());
            o->AddComponent<RichLevelObject>()->level = level;
        }
        engine::SceneObject* gaugeNode = scene.CreateObject("Gauge", &root->GetTransform());

        c.anim = visualCont->AddComponent<engine::Animator>();
        c.anim->SetController(CharacterAnimator());
        c.swerve = c.mover->AddComponent<SwerveXInputHandler>();
        c.smoother = c.mover->AddComponent<SwerveXSmoothMover>();
        auto* body = c.mover->AddComponent<engine::Rigidbody>();
        auto* volume = c.mover->AddComponent<engine::CapsuleCollider>();
        // The radius of 0.3 makes contact come early: an element at z 3 with a depth of 1 begins
        // at 2.5 and is touched once the root is at 2.2.
        volume->isTrigger = true;
        volume->radius = 0.3f;
        volume->center = {0.0f, 1.0f, 0.0f};
        c.gauge = gaugeNode->AddComponent<PlayerGauge>();
        // The gauge component and the bar it drives share one node, so hiding that node hides
        // both.
        c.gauge->progressionGauge = gaugeNode->AddComponent<toolkit::UIIncrementableGauge>();
        c.visual = outfits->AddComponent<VisualPlayerRichPoor>();
        c.visual->playerGauge = c.gauge;

        c.player = root->AddComponent<Player>();
        c.move = root->AddComponent<MovePlayer>();
        c.rich = root->AddComponent<RichManagePlayer>();
        auto* pickups = c.mover->AddComponent<PickUpItemHandler>();
        auto* zones = c.mover->AddComponent<ContinuePickUpHandler>();
        auto* thresholds = c.mover->AddComponent<ThresholdRichHandler>();
        c.winHandler = c.mover->AddComponent<WinHandler>();
        auto* slots = c.mover->AddComponent<SlotMachineHandler>();
        c.checkpoints = c.mover->AddComponent<CheckpointsHandler>();
        auto* thieves = c.mover->AddComponent<AIHandler>();
        auto* turns = c.mover->AddComponent<TurnZoneHandler>();

        // The references a template would carry are set by hand from here on, all before the
        // activation.
        c.player->visualCont = &visualCont->GetTransform();
        c.player->movePlayer = c.move;
        c.player->richManagePlayer = c.rich;
        c.player->winHandler = c.winHandler;
        c.player->aIsHandler = thieves;
        c.player->slotMachineHandler = slots;
        c.player->checkpointsHandler = c.checkpoints;
        c.move->body = body;
        c.move->swerveInput = c.swerve;
        c.move->swerveSmoothMove = c.smoother;
        c.move->toMove = c.mover;
        c.move->umbrella = c.umbrella;
        c.move->turnZoneHandler = turns;
        c.move->visualRotation = lean;
        c.rich->visualPlayerRichPoor = c.visual;
        c.rich->pickUpItemHandler = pickups;
        c.rich->continuePickUpHandler = zones;
        c.rich->thresholdRichHandler = thresholds;

        // Must stay last: activating earlier would run the creation code while these fields are
        // still null.
        root->SetActive(true);
        return c;
    }

    // The fixed tick makes results repeatable, and Frames(60) is one second of play.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(1.0f / 60.0f);
    }

    // The test framework makes a new fixture object for each test, so no objects carry over from
    // one test to the next.
    engine::Scene scene;
    std::shared_ptr<CoreDef> def;
    engine::SceneObject* run = nullptr;
    engine::SceneObject* dynamicCont = nullptr;
    CoreController* core = nullptr;
    // Null until the first SetFeatures() call.
    toolkit::ABFeaturesController* features = nullptr;
    engine::SceneObject* pendingActivation = nullptr;
};

}  // namespace game::testing
