/*
 * Drives pickpockets and photographers against a live test character and checks the verdict, the
 * change in money, the pose flags, the wait and the platform they ride on. A figure gets its
 * settings while inactive and is then switched on. A character runs into its trigger volume, or
 * the test calls the handler or the figure directly. The money amounts and levels come from the
 * shared definitions that SetUp fills in, so the expected totals follow from those numbers.
 * Feature flags are set per case because they decide whether a catch halts the character and
 * whether a revive restores a spent figure.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "game/track/AIBase.h"
#include "game/track/MovingPlatforme.h"
#include "game/track/SlotMachine.h"
#include "tests/game/PlayerTestFixture.h"
#include "toolkit/ab/ABFeatures.h"

namespace game::testing {
namespace {

// The figure's controller: it walks, refuses and catches.
std::shared_ptr<engine::AnimatorControllerAsset> FigureAnimator() {
    auto asset = std::make_shared<engine::AnimatorControllerAsset>();
    // The controller gets a single Idle state and no transitions, so a raised trigger has nothing
    // here to consume it and can still be read as pending after frames have run.
    nlohmann::json params = {{{"name", "Speed"}, {"type", "float"}},
                             {{"name", "Nope"}, {"type", "trigger"}},
                             {{"name", "Catch"}, {"type", "trigger"}}};
    std::string error;
    // A non-fatal check, because ASSERT macros return without a value and so cannot be used in a
    // function that returns a pointer.
    EXPECT_TRUE(asset->Build({{"parameters", params}, {"states", {{{"name", "Idle"}}}}}, error)) << error;
    return asset;
}

// The character's controller plus the photographer's pose as a flag
// ("SlotMachineWin" is both a flag and a trigger).
std::shared_ptr<engine::AnimatorControllerAsset> WithPhotographerPose(const engine::Animator& current) {
    // The current parameters are copied first because the new controller takes the place of the
    // old one. Without the copy, flags such as "pickpocket" and the "Speed" value would not be
    // declared in it.
    nlohmann::json params = nlohmann::json::array();
    for (const engine::AnimatorParameter& p : current.Parameters())
        params.push_back({{"name", p.name}, {"type", engine::AnimatorParameterTypeName(p.type)}});
    // Appended after the copied entries, so a trigger of the same name from the current controller
    // stays in the list beside this flag.
    params.push_back({{"name", "SlotMachineWin"}, {"type", "bool"}});
    auto asset = std::make_shared<engine::AnimatorControllerAsset>();
    std::string error;
    EXPECT_TRUE(asset->Build({{"parameters", params}, {"states", {{{"name", "Idle"}}}}}, error)) << error;
    return asset;
}

// Shared setup for the figure tests: fixed richness levels and amounts, plus builders for a figure
// and for a character whose animator knows both poses.
class ThiefTest : public PlayerTestBase {
protected:
    void SetUp() override {
        PlayerTestBase::SetUp();
        def->player.gameOverAt0 = false;
        // The levels are inclusive and the values are added to the target. A pickpocket acts from
        // 40 up and takes 25, so 40 becomes 15; a photographer acts from 30 up and gives 30, so 50
        // becomes 80.
        def->ai.minRichLevelToPickpocket = 40;
        def->ai.valueToSteal = -25;
        def->ai.minRichLevelToPhotograph = 30;
        def->ai.valueToWin = 30;
    }

    // A figure with its trigger volume across the road, under `parent` (the
    // run's container by default).
    AIBase* Figure(const glm::vec3& at, bool photographer, MovingPlatforme* platform = nullptr,
                   engine::Transform* parent = nullptr) {
        engine::SceneObject* o = scene.CreateObject(photographer ? "Photographer" : "Pickpocket",
                                                    parent ? parent : &dynamicCont->GetTransform());
        // Kept inactive until the collider, the figure's fields and its animator are in place, so
        // activation finds a finished object. A new field belongs before the final
        // SetActive(true).
        o->SetActive(false);
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        // With its centre one unit up, the box covers x -3 to 3, y 0 to 2 and a quarter unit
        // either side of the figure, so a character on the road cannot pass beside it.
        box->size = {6.0f, 2.0f, 0.5f};
        box->center = {0.0f, 1.0f, 0.0f};
        box->isTrigger = true;
        auto* ai = o->AddComponent<AIBase>();
        ai->isPhotographer = photographer;
        // At 60 steps a second this is 90 steps, longer than the 30 frames for which the verdict
        // test watches a halted character.
        ai->TimeWaitBeforeMove = 1.5f;
        engine::SceneObject* visual = scene.CreateObject("Visual", &o->GetTransform());
        ai->visual = visual;
        ai->anim = visual->AddComponent<engine::Animator>();
        ai->anim->SetController(FigureAnimator());
        // May be null, which is the case for a figure that stands on the road by itself.
        ai->movingPlatforme = platform;
        o->SetActive(true);
        return ai;
    }
    TestCharacter Character() {
        TestCharacter c = MakeCharacter();
        // The new controller is built from the one already installed, so this has to come after
        // MakeCharacter.
        c.anim->SetController(WithPhotographerPose(*c.anim));
        return c;
    }
    float Z(const TestCharacter& c) const { return c.player->GetTransform().Position().z; }
};

// Runs one figure per row and compares the outcome with the table. Rows just under a level keep
// their total, rows at or above it gain or lose the set amount: 40 - 25 = 15, 50 + 30 = 80, 30 +
// 30 = 60. Without breaks the money moves the same way, but the "_Top" flag is raised and the
// character keeps running.
TEST_F(ThiefTest, FiguresJudgeByRichnessAndStopTheCharacterWhenTheyAct) {
    struct Case {
        const char* name;
        bool photographer;
        int rich;
        bool noBreak;
        bool caught;
        int target;
        const char* flag;  // the character's pose flag, when caught
    };
    const std::vector<Case> cases = {
        {"pickpocket, too poor to rob", false, 39, false, false, 39, nullptr},
        {"pickpocket robs at its level", false, 40, false, true, 15, "pickpocket"},
        {"photographer, too poor to pay", true, 29, false, false, 29, nullptr},
        {"photographer pays at its level", true, 50, false, true, 80, "SlotMachineWin"},
        {"pickpocket without breaks", false, 40, true, true, 15, "pickpocket_Top"},
        {"photographer without breaks", true, 30, true, true, 60, "SlotMachineWin_Top"},
    };
    for (const Case& k : cases) {
        if (k.noBreak) SetFeatures({toolkit::ABFeatures::No_Break_Walk_Event});
        else SetFeatures({});
        AIBase* ai = Figure({0.0f, 0.0f, 3.0f}, k.photographer);
        TestCharacter c = Character();
        c.rich->SetRichPoorValue(k.rich, true);
        c.player->Go();
        // The baseline is read before contact, so the later difference counts just the sound of
        // this reaction.
        const int plays = ai->soundFX.PlayCount();
        Frames(1);
        // One frame in, the character is still well short of z 3, so a figure that is already
        // spent reacted without contact. A failed ASSERT leaves the whole test, including the
        // remaining rows.
        ASSERT_TRUE(ai->IsActive()) << k.name;
        // The run covers 0.1 units a frame, so the figure at z 3 is reached in about 30 frames; 60
        // is the limit if it never reacts.
        for (int i = 0; i < 60 && ai->IsActive(); ++i) Frames(1);
        ASSERT_FALSE(ai->IsActive()) << k.name;  // it reacts once, whatever the verdict

        EXPECT_EQ(c.rich->TargetRichPoor(), k.target) << k.name;
        EXPECT_EQ(ai->anim->IsTriggerPending("Catch"), k.caught) << k.name;
        EXPECT_EQ(ai->anim->IsTriggerPending("Nope"), !k.caught) << k.name;
        EXPECT_EQ(ai->soundFX.PlayCount() - plays, k.caught ? 1 : 0) << k.name;
        // All four flags are read so that a wrong extra pose fails too. The null test on k.flag
        // must come first, since comparing a std::string with a null pointer is undefined.
        for (const char* f : {"pickpocket", "pickpocket_Top", "SlotMachineWin", "SlotMachineWin_Top"})
            EXPECT_EQ(c.anim->GetBool(f), k.flag && std::string(f) == k.flag) << k.name << " flag " << f;

        // Standing still needs both a catch and breaks being enabled. A refusal, or a catch
        // without breaks, lets the character run on for 30 frames, which is 3 units.
        const bool stands = k.caught && !k.noBreak;
        const float z = Z(c);
        Frames(30);
        if (stands) {
            EXPECT_EQ(Z(c), z) << k.name;
            EXPECT_FALSE(c.swerve->CanMove()) << k.name;
        } else {
            EXPECT_NEAR(Z(c) - z, 3.0f, 0.05f) << k.name;
            EXPECT_TRUE(c.swerve->CanMove()) << k.name;
        }
        // The rows share one scene, so both objects are switched off to keep them out of the next
        // row's run.
        c.player->Owner().SetActive(false);
        ai->Owner().SetActive(false);
    }
}

TEST_F(ThiefTest, AStandingCharacterRunsAgainAfterTheWait) {
    // Whole physics steps: 0.5 s is 30 steps standing still; the step in
    // which the wait runs out only gives the steering back.
    struct Case { const char* name; bool slotMachine; };
    for (const Case& k : std::vector<Case>{{"thief", false}, {"slot machine", true}}) {
        SetFeatures({});
        engine::Component* element = nullptr;
        if (k.slotMachine) {
            // The wait and the win chance are set between Element and Activate, so the machine is
            // configured before it goes live.
            auto* m = Element<SlotMachine>({0.0f, 1.0f, 3.0f});
            m->TimeWaitBeforeMove = 0.5f;
            m->prctWin = 0.0f;
            Activate();
            element = m;
        } else {
            AIBase* ai = Figure({0.0f, 0.0f, 3.0f}, false);
            ai->TimeWaitBeforeMove = 0.5f;
            element = ai;
        }
        TestCharacter c = Character();
        c.rich->SetRichPoorValue(50, true);
        c.player->Go();
        // Stops on the first frame that shows a pending wait, so the frames counted below start
        // from the contact itself.
        for (int i = 0; i < 60 && c.move->NeedWaitToMove() <= 0.0f; ++i) Frames(1);
        ASSERT_GT(c.move->NeedWaitToMove(), 0.0f) << k.name;
        const float z = Z(c);

        // One step short of the 30 that make up the wait, so nothing may have changed yet.
        Frames(29);
        EXPECT_EQ(Z(c), z) << k.name;
        EXPECT_EQ(c.anim->GetFloat("Speed"), 0.0f) << k.name;
        EXPECT_FALSE(c.swerve->CanMove()) << k.name;
        // Counts the steps until steering returns. Up to two are accepted, which leaves one step
        // of slack around the end of the wait, and the limit of 5 keeps a character that never
        // recovers from hanging the test.
        int steps = 0;
        while (!c.swerve->CanMove() && steps < 5) {
            Frames(1);
            ++steps;
        }
        EXPECT_TRUE(c.swerve->CanMove()) << k.name;
        EXPECT_LE(steps, 2) << k.name;
        EXPECT_EQ(Z(c), z) << k.name;  // not in the step that ends the wait
        Frames(1);
        EXPECT_NEAR(Z(c) - z, 0.1f, 1e-3f) << k.name;  // the next one runs
        Frames(10);
        EXPECT_GT(c.anim->GetFloat("Speed"), 0.9f) << k.name;

        c.player->Owner().SetActive(false);
        element->Owner().SetActive(false);
    }
}

TEST_F(ThiefTest, ASpentFigureReactsAgainOnlyAfterARevivesUnderCheckpoints) {
    // Placed far down the road while the character never gets Go, so the handler calls below are
    // the contacts that count.
    AIBase* ai = Figure({0.0f, 0.0f, 40.0f}, false);
    TestCharacter c = Character();
    auto* handler = c.mover->GetComponent<AIHandler>();
    auto* volume = ai->Owner().GetComponent<engine::Collider>();
    int raised = 0;
    handler->onAIDisable.Add([&](AIBase&) { ++raised; });
    Frames(1);
    c.rich->SetRichPoorValue(60, true);
    // The same volume is entered twice in a row. The second call finds the figure spent, so the
    // event count stays at 1 and the target drops once, from 60 to 35.
    handler->OnTriggerEnter(*volume);
    handler->OnTriggerEnter(*volume);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(c.rich->TargetRichPoor(), 35);

    // The figure was built before this call, so the flag has to be looked up when the revive is
    // raised and not when the figure is created.
    SetFeatures({});
    core->onRevive();
    EXPECT_FALSE(ai->IsActive());
    SetFeatures({toolkit::ABFeatures::Checkpoints});
    core->onRevive();
    EXPECT_TRUE(ai->IsActive());
    // The target is now 35, below the level of 40, yet the theft succeeds and leaves 10. The
    // verdict therefore does not rest on the target; no frame has run since the value was set to
    // 60.
    handler->OnTriggerEnter(*volume);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(c.rich->TargetRichPoor(), 10);
}

TEST_F(ThiefTest, ACatchOnAPlatformStopsItAndEveryRiderUntilARevive) {
    SetFeatures({toolkit::ABFeatures::Checkpoints});
    engine::SceneObject* holder = scene.CreateObject("Platform", &dynamicCont->GetTransform());
    holder->SetActive(false);
    holder->GetTransform().SetPosition({-2.0f, 0.0f, 40.0f});
    // The platform travels from x -2 to x 2 in 2 seconds, so 30 frames are a quarter of the trip.
    auto* platform = holder->AddComponent<MovingPlatforme>();
    platform->moveDuration = 2.0f;
    platform->moveDelta = {4.0f, 0.0f, 0.0f};
    // Both riders are children of the platform's node as well as pointing at it, and the node is
    // still inactive, so platform and riders go live together.
    AIBase* a = Figure({-2.0f, 0.0f, 40.0f}, false, platform, &holder->GetTransform());
    AIBase* b = Figure({-2.0f, 0.0f, 42.0f}, true, platform, &holder->GetTransform());
    holder->SetActive(true);
    // A figure beside a still platform does not ride it.
    engine::SceneObject* stillNode = scene.CreateObject("Still", &dynamicCont->GetTransform());
    stillNode->SetActive(false);
    auto* still = stillNode->AddComponent<MovingPlatforme>();
    // This figure points at the platform but hangs under the run's container, and that platform's
    // movement is left at its defaults.
    AIBase* idle = Figure({0.0f, 0.0f, 60.0f}, false, still);
    stillNode->SetActive(true);

    TestCharacter c = Character();
    Frames(30);
    EXPECT_EQ(a->anim->GetFloat("Speed"), 1.0f);
    EXPECT_EQ(b->anim->GetFloat("Speed"), 1.0f);
    EXPECT_FALSE(idle->RidesPlatform());
    EXPECT_EQ(idle->anim->GetFloat("Speed"), 0.0f);
    // Riders face the way their platform travels.
    EXPECT_NEAR(glm::distance(a->visual->GetTransform().Forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);

    c.rich->SetRichPoorValue(60, true);
    // Calls the figure directly instead of running the character into it; the richness of 60 is
    // above the level of 40, so the call reports a catch.
    ASSERT_TRUE(a->PlayerIsCatch(*c.rich, c.move->body.Get()));
    EXPECT_FALSE(platform->Started());
    EXPECT_EQ(a->anim->GetFloat("Speed"), 0.0f);
    EXPECT_EQ(b->anim->GetFloat("Speed"), 0.0f);
    EXPECT_TRUE(b->IsActive());  // stopped, not spent
    // Held by value, so the comparison after 30 frames is against the old position and not against
    // the live transform.
    const glm::vec3 frozen = holder->GetTransform().Position();
    Frames(30);
    EXPECT_EQ(holder->GetTransform().Position(), frozen);

    idle->PlayerIsCatch(*c.rich, c.move->body.Get());
    EXPECT_FALSE(still->Started());  // a catch still freezes a still platform

    // A revive undoes all of it at once: the spent figure is back, the platform restarts from its
    // first position and the riders walk again.
    core->onRevive();
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(platform->Started());
    EXPECT_EQ(a->anim->GetFloat("Speed"), 1.0f);
    EXPECT_NEAR(glm::distance(holder->GetTransform().Position(), glm::vec3(-2.0f, 0.0f, 40.0f)), 0.0f, 1e-5f);
    Frames(30);
    // Half a unit of travel is enough here; steady motion would have covered a full unit after 30
    // of 120 steps.
    EXPECT_GT(holder->GetTransform().Position().x, -1.5f);  // running again
}

}  // namespace
}  // namespace game::testing
