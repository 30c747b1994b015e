/*
 * Checks the trigger zones along the track: continuous gain and loss zones, the richness gate,
 * props hidden on contact, and the component that clears animator flags when a state ends. Some
 * tests call the handlers directly to fix the order of enter and leave, others let a character run
 * through at 0.1 units a frame. Elements are created, given their fields and then activated, in
 * that order. Tests that loop over cases switch off the character and the element afterwards,
 * because the scene is shared between the passes.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/ConutinuePickUpZone.h"
#include "game/track/DisableObjectOnTrigger.h"
#include "game/track/DisableObjectOnTriggerHandler.h"
#include "game/track/EndAnimBool.h"
#include "game/track/ThresholdRichZone.h"
#include "tests/game/PlayerTestFixture.h"
#include "toolkit/ab/ABFeatures.h"

namespace game::testing {
namespace {

// Adds a builder for continuous zones to the common character fixture.
class TrackZonesTest : public PlayerTestBase {
protected:
    void SetUp() override {
        PlayerTestBase::SetUp();
        def->player.gameOverAt0 = false;
    }
    // Builds a zone centred on z and activates it. The two materials are separate objects, so the
    // tests can tell by pointer which one the mesh is showing.
    ConutinuePickUpZone* Zone(TypeItem type, float z, float length) {
        auto* zone = Element<ConutinuePickUpZone>({0.0f, 1.0f, z}, {6.0f, 2.0f, length});
        zone->typeItem = type;
        zone->mesh = zone->Owner().AddComponent<engine::MeshRenderer>();
        zone->normMat = std::make_shared<engine::Material>("Standard", "norm");
        zone->activeMat = std::make_shared<engine::Material>("Standard", "active");
        Activate();
        return zone;
    }
};

TEST_F(TrackZonesTest, OverlappingZonesCountTheLastEnteredAndHandBack) {
    TestCharacter c = MakeCharacter();
    auto* handler = c.mover->GetComponent<ContinuePickUpHandler>();
    // The zones lie far ahead of a character that is never told to go, so the explicit handler
    // calls alone decide the order.
    ConutinuePickUpZone* a = Zone(TypeItem::Rich, 50.0f, 1.0f);
    ConutinuePickUpZone* b = Zone(TypeItem::Poor, 60.0f, 1.0f);
    std::vector<std::string> events;
    // Labels a zone by its address. Re-entering A after B is left shows up as a second "A", which
    // is how the hand-back becomes visible.
    handler->onEnterContinueItem.Add([&](ConutinuePickUpZone& z) { events.push_back(&z == a ? "A" : "B"); });
    handler->onExitContinueItem.Add([&] { events.push_back("exit"); });
    auto* colliderA = a->Owner().GetComponent<engine::Collider>();
    auto* colliderB = b->Owner().GetComponent<engine::Collider>();

    handler->OnTriggerEnter(*colliderA);
    handler->OnTriggerEnter(*colliderB);
    EXPECT_EQ(c.rich->NeedUpdateContinueRichPoor(), -1.0f);  // B, a loss zone, counts
    EXPECT_TRUE(b->IsZoneActive());
    EXPECT_FALSE(a->IsZoneActive());
    EXPECT_EQ(b->mesh->SharedMaterial(), b->activeMat);
    EXPECT_EQ(a->mesh->SharedMaterial(), a->normMat);

    // Leaving the newest zone makes the one entered before it count again: the rate goes from -1
    // back to 1, and the enter event is raised for A instead of an exit.
    handler->OnTriggerLeave(*colliderB);
    EXPECT_EQ(c.rich->NeedUpdateContinueRichPoor(), 1.0f);
    EXPECT_TRUE(a->IsZoneActive());
    EXPECT_FALSE(b->IsZoneActive());
    // With no zone left the rate is 0, and now the exit event is raised, once for the whole
    // overlap.
    handler->OnTriggerLeave(*colliderA);
    EXPECT_EQ(c.rich->NeedUpdateContinueRichPoor(), 0.0f);
    EXPECT_FALSE(a->IsZoneActive());
    EXPECT_EQ(events, (std::vector<std::string>{"A", "B", "A", "exit"}));

    handler->OnTriggerLeave(*colliderA);  // left without being in it: still reported
    EXPECT_EQ(events.back(), "exit");
    // The count is unsigned, so it also shows that the surplus leave did not push it below zero.
    EXPECT_EQ(handler->ZoneCount(), 0u);
}

TEST_F(TrackZonesTest, AZoneDrivesTheTargetWhileTheCharacterStandsInIt) {
    struct Case { TypeItem type; int start; bool rises; };
    // The starting values leave room for about 36 units either way, 20 up to 56 and 60 down to 24.
    for (const Case& k : std::vector<Case>{{TypeItem::Rich, 20, true}, {TypeItem::Poor, 60, false}}) {
        ConutinuePickUpZone* zone = Zone(k.type, 4.0f, 3.0f);  // z 2.5 .. 5.5
        TestCharacter c = MakeCharacter();
        std::vector<float> money;
        c.rich->onChangeMoney.Add([&](float v) { money.push_back(v); });
        c.rich->SetRichPoorValue(k.start, true);
        c.player->Go();
        // 120 frames cover 12 units, well past the zone's far edge at 5.5.
        Frames(120);  // in and out again (6 units a second)
        const int after = c.rich->TargetRichPoor();
        // 3.6 units of contact (zone plus the character's width) at 6 units a
        // second: about 36 frames inside, one unit a frame.
        EXPECT_NEAR(std::abs(after - k.start), 36, 2) << after;
        EXPECT_EQ(after > k.start, k.rises);
        EXPECT_EQ(c.rich->NeedUpdateContinueRichPoor(), 0.0f);
        // Without this the loop below would pass on an empty list and check nothing.
        ASSERT_FALSE(money.empty());
        for (float m : money) EXPECT_EQ(m, k.rises ? 1.0f : -1.0f);  // one unit a frame inside
        Frames(30);
        EXPECT_EQ(c.rich->TargetRichPoor(), after);  // nothing more once out
        EXPECT_EQ(c.rich->TmpTargetRichPoor(), k.start);  // zones leave the score alone
        c.player->Owner().SetActive(false);
        zone->Owner().SetActive(false);
    }
}

TEST_F(TrackZonesTest, AThresholdGateJudgesTheShownValueOnce) {
    struct Case { int shown; bool passes; };
    // The threshold is inclusive: 29 loses, 30 and 31 pass.
    for (const Case& k : std::vector<Case>{{29, false}, {30, true}, {31, true}}) {
        def->player.SpeedRichPoorValue = 0.3f;  // the shown value holds still
        auto* gate = Element<ThresholdRichZone>({0.0f, 1.0f, 3.0f});
        gate->thresholdToPass = 30;
        Activate();
        TestCharacter c = MakeCharacter();
        int losses = 0;
        c.player->onLose.Add([&] { ++losses; });
        c.rich->SetRichPoorValue(k.shown, true);
        c.player->Go();
        // Raises the target by 50 while the shown value stays put. In the first case the target
        // becomes 79, far above the gate's 30, and the character must still lose.
        c.rich->LooseOrWinMoneyWithFx(50, false);  // the target is not what counts
        Frames(60);
        // The gate is used up by either verdict, which is why the second contact below raises
        // nothing.
        EXPECT_TRUE(gate->IsUse());
        EXPECT_EQ(losses, k.passes ? 0 : 1) << k.shown;
        EXPECT_EQ(c.player->IsDie(), !k.passes);

        // Crossing it again is ignored.
        auto* handler = c.mover->GetComponent<ThresholdRichHandler>();
        int raised = 0;
        // Subscribed after the first crossing, so the counter sees just the repeated contact.
        handler->onThresholdZone.Add([&](ThresholdRichZone&) { ++raised; });
        handler->OnTriggerEnter(*gate->Owner().GetComponent<engine::Collider>());
        EXPECT_EQ(raised, 0);
        c.player->Owner().SetActive(false);
        gate->Owner().SetActive(false);
    }
}

TEST_F(TrackZonesTest, ObjectsHiddenOnContactOnlyUnderTheAlternativeFraming) {
    for (bool newCam : {true, false}) {
        // Checkpoints is on in both passes, leaving the camera feature as the one difference
        // between them.
        if (newCam) SetFeatures({toolkit::ABFeatures::New_Game_Cam, toolkit::ABFeatures::Checkpoints});
        else SetFeatures({toolkit::ABFeatures::Checkpoints});
        auto* decor = Element<DisableObjectOnTrigger>({0.0f, 1.0f, 3.0f});
        // The prop is a child of the trigger object and is also listed, so what gets hidden is the
        // listed object and not the trigger itself.
        engine::SceneObject* prop = scene.CreateObject("Prop", &decor->GetTransform());
        decor->listObjectsToDisable.emplace_back(prop);
        Activate();
        TestCharacter c = MakeCharacter();
        // Added by hand before the run starts, so the character can react to this kind of trigger.
        c.mover->AddComponent<DisableObjectOnTriggerHandler>();
        c.player->Go();
        Frames(60);
        EXPECT_EQ(prop->ActiveSelf(), !newCam);
        // A revive must show the prop again after the first pass; in the second it was never
        // hidden and has to stay visible.
        core->onRevive();
        EXPECT_TRUE(prop->ActiveSelf());
        c.player->Owner().SetActive(false);
        decor->Owner().SetActive(false);
    }
}

TEST_F(TrackZonesTest, EndAnimBoolClearsItsFlagsWhenItsStateEnds) {
    engine::SceneObject* o = scene.CreateObject("Animated");
    // Inactive until the watched state and the flag list are set, so the component starts with
    // both in place.
    o->SetActive(false);
    auto* anim = o->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorControllerAsset>();
    std::string error;
    ASSERT_TRUE(controller->Build(
        {{"parameters", {{{"name", "pickpocket"}, {"type", "bool"}}, {{"name", "good"}, {"type", "bool"}}}},
         {"states", {{{"name", "Run"}}, {{"name", "Catch"}}, {{"name", "Other"}}}}},
        error))
        << error;
    anim->SetController(controller);
    auto* clear = o->AddComponent<EndAnimBool>();
    clear->state = "Catch";
    clear->listAnim = {"pickpocket"};
    o->SetActive(true);

    // No frame is run in this sequence, so the flags have to change within Play itself. Leaving
    // Other changes nothing, entering Catch changes nothing, and leaving Catch clears the listed
    // flag.
    anim->SetBool("pickpocket", true);
    anim->SetBool("good", true);
    anim->Play("Other");
    anim->Play("Run");
    EXPECT_TRUE(anim->GetBool("pickpocket"));  // other states leave it
    anim->Play("Catch");
    EXPECT_TRUE(anim->GetBool("pickpocket"));
    anim->Play("Run");
    EXPECT_FALSE(anim->GetBool("pickpocket"));
    EXPECT_TRUE(anim->GetBool("good"));  // only the listed flags
}

}  // namespace
}  // namespace game::testing
