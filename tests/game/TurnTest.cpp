/*
 * Builds quarter-turn road sections from bare objects and runs a character through them to check
 * where it comes out, which way it faces and which axis it then follows. Sections are chained by
 * placing each one at the end node of the one before. The measuring helpers work relative to an
 * end node, so the same checks fit any road direction. Further tests lose the run and revive
 * before or after a turn, with and without checkpoints. The rest cover an end node that gives the
 * turn no depth and a turn section that has no end node at all.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/platform/Log.h"
#include "engine/serial/LoadError.h"
#include "game/run/Checkpoints.h"
#include "game/run/Section.h"
#include "game/track/TurnZone.h"
#include "tests/game/PlayerTestFixture.h"
#include "tests/game/RunTestSupport.h"
#include "toolkit/ab/ABFeatures.h"

namespace game::testing {
namespace {

using engine::MathUtil::Euler;

// How far sideways a turn of depth D carries the character by the time it
// ends (progress 0.99): the yaw is linear in progress along the old axis, so
// the path is x = (2D/pi)(-ln cos(pi z / 2D)).
float TurnSide(float depth) {
    const float pi = engine::MathUtil::kPi;
    // For a depth of 6 this gives about 15.87 units: 12 / pi is 3.82, and -ln of cos(0.99 * pi /
    // 2) is 4.15. The 0.99 matters, since at full progress the cosine reaches 0 and the logarithm
    // has no finite value.
    return 2.0f * depth / pi * -std::log(std::cos(0.99f * pi / 2.0f));
}

// Builders for road pieces and checkpoints, together with helpers that run a character through
// turns and measure it against a road's end.
class TurnTest : public PlayerTestBase {
protected:
    static constexpr float kDepth = 6.0f;

    // A turn section laid out the way the content is: its end where the
    // curve comes out, turned a quarter, and the zone right at its start.
    Section* Turn(bool right, const engine::Transform* anchor = nullptr) {
        engine::SceneObject* o = scene.CreateObject(right ? "TurnRight" : "TurnLeft", &dynamicCont->GetTransform());
        o->SetActive(false);
        // The anchor is the end node of the previous piece, so both position and direction carry
        // over. Without one the section stays at its parent's origin.
        if (anchor) o->GetTransform().SetPositionAndRotation(anchor->Position(), anchor->Rotation());
        auto* section = o->AddComponent<Section>();
        engine::SceneObject* end = scene.CreateObject("End", &o->GetTransform());
        const float side = right ? TurnSide(kDepth) : -TurnSide(kDepth);
        // Set in local space, so the end follows the section's own rotation when it is chained
        // after another turn. A left turn mirrors both the side offset and the yaw.
        end->GetTransform().SetLocalPositionAndRotation({side, 0.0f, kDepth}, Euler(0.0f, right ? 90.0f : -90.0f, 0.0f));
        section->endLevel = &end->GetTransform();
        engine::SceneObject* entry = scene.CreateObject("Entry", &o->GetTransform());
        // The box is one unit long and centred at 0.5, so it covers z 0 to 1 of the section.
        entry->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.5f});
        auto* box = entry->AddComponent<engine::BoxCollider>();
        box->size = {6.0f, 2.0f, 1.0f};
        box->isTrigger = true;
        // The zone gets its section, whose end node is already set, before the whole object is
        // activated.
        entry->AddComponent<TurnZone>()->section = section;
        o->SetActive(true);
        return section;
    }
    // A straight piece of road, as the safe zone that follows every turn.
    Section* Straight(const engine::Transform* anchor, float length = 6.0f) {
        engine::SceneObject* o = scene.CreateObject("Safe", &dynamicCont->GetTransform());
        if (anchor) o->GetTransform().SetPositionAndRotation(anchor->Position(), anchor->Rotation());
        auto* section = o->AddComponent<Section>();
        engine::SceneObject* end = scene.CreateObject("End", &o->GetTransform());
        end->GetTransform().SetLocalPosition({0.0f, 0.0f, length});
        section->endLevel = &end->GetTransform();
        return section;
    }
    TurnZone* Zone(Section* s) { return s->Owner().GetComponentInChildren<TurnZone>(); }

    // Runs until every turn given has started and ended (or time runs out).
    bool RunThroughTurns(TestCharacter& c, int turns) {
        // Counts completed turns by watching IsTurn go from false to true and back to false. 1800
        // frames are 30 seconds, so a turn that never ends makes this return false instead of
        // looping forever.
        int ended = 0;
        bool inTurn = false;
        for (int i = 0; i < 1800; ++i) {
            Frames(1);
            if (!inTurn && c.move->IsTurn()) {
                inTurn = true;
            } else if (inTurn && !c.move->IsTurn()) {
                inTurn = false;
                if (++ended == turns) return true;
            }
        }
        return false;
    }
    // Signed distance from the road's centre line that starts at `end`.
    static float OffCentre(const TestCharacter& c, const engine::Transform& end) {
        // The dot product with the end's right axis gives the sideways offset whatever way the
        // road points; positive is to the right.
        return glm::dot(c.player->GetTransform().Position() - end.Position(), end.Right());
    }
    static float Along(const TestCharacter& c, const engine::Transform& end) {
        // Positive once the character is past the end node, negative before it.
        return glm::dot(c.player->GetTransform().Position() - end.Position(), end.Forward());
    }
    Checkpoints* Checkpoint(const glm::vec3& at, float yaw) {
        auto* cp = Element<Checkpoints>(at, {6.0f, 4.0f, 0.5f});
        // The yaw is set before Activate, because a revived character is expected to take over the
        // checkpoint's direction.
        cp->GetTransform().SetRotation(Euler(0.0f, yaw, 0.0f));
        Activate();
        return cp;
    }
};

TEST_F(TurnTest, TurnsLeaveTheCharacterOnTheNewAxisAtTheCentreLine) {
    // yaw is the heading after the last turn and verti says whether the run is back on its
    // original axis. Right then left sums to 0 degrees and restores it; a single turn leaves it
    // false.
    struct Case { const char* name; std::vector<bool> rights; float yaw; bool verti; };
    const std::vector<Case> cases = {
        {"right", {true}, 90.0f, false},
        {"left", {false}, -90.0f, false},
        {"right then left", {true, false}, 0.0f, true},
    };
    for (const Case& k : cases) {
        std::vector<Section*> turns;
        std::vector<Section*> safeZones;
        const engine::Transform* anchor = nullptr;
        for (bool right : k.rights) {
            turns.push_back(Turn(right, anchor));
            // Each turn is followed by a safe zone, as the level build does.
            safeZones.push_back(Straight(turns.back()->endLevel.Get()));
            // The next turn starts where the safe zone ends, not directly at the end of the last
            // turn.
            anchor = safeZones.back()->endLevel.Get();
        }
        // Starts two units before the section, so the character enters the turn zone while running
        // and not at spawn.
        TestCharacter c = MakeCharacter({0.0f, 0.0f, -2.0f});
        c.player->Go();
        ASSERT_TRUE(RunThroughTurns(c, static_cast<int>(turns.size()))) << k.name;
        Frames(30);  // and on along the new road

        const engine::Transform& end = *turns.back()->endLevel;
        EXPECT_NEAR(OffCentre(c, end), 0.0f, 0.12f) << k.name;
        // 30 frames are 3 units of road, so more than 1 shows that the character kept moving after
        // the turn.
        EXPECT_GT(Along(c, end), 1.0f) << k.name;
        // A left turn is expected as -90 and not 270, so the angle has to come back in signed
        // form.
        EXPECT_NEAR(c.player->GetTransform().EulerAngles().y, k.yaw, 1e-3f) << k.name;
        EXPECT_EQ(c.move->Verti(), k.verti) << k.name;
        // The turn must not leave a sideways offset on the mover; the new centre line is reached
        // by the character's own transform.
        EXPECT_EQ(c.mover->GetTransform().LocalPosition().x, 0.0f) << k.name;
        for (Section* s : turns) EXPECT_TRUE(Zone(s)->IsTurn()) << k.name;

        c.player->Owner().SetActive(false);
        for (Section* s : turns) s->Owner().SetActive(false);
        for (Section* s : safeZones) s->Owner().SetActive(false);
    }
}

TEST_F(TurnTest, AReviveAfterATurnComesBackOnTheNewRoad) {
    SetFeatures({toolkit::ABFeatures::Checkpoints});
    Section* turn = Turn(true);
    const engine::Transform& end = *turn->endLevel;
    // Three units past the end along the new road, which runs along +x after a right turn, hence
    // the yaw of 90.
    Checkpoints* cp = Checkpoint(end.Position() + 3.0f * end.Forward(), 90.0f);
    TestCharacter c = MakeCharacter({0.0f, 0.0f, -2.0f});
    // Revive is called without naming a character, so the core has to know which one is running.
    core->CurrentPlayer = c.player;
    c.player->Go();
    for (int i = 0; i < 1200 && c.checkpoints->LastCheckpoint() != cp; ++i) Frames(1);
    ASSERT_EQ(c.checkpoints->LastCheckpoint(), cp);
    // Runs 4 units on, so that landing exactly on the checkpoint afterwards proves the character
    // was moved back.
    Frames(40);
    c.player->OnLose();

    core->Revive();
    EXPECT_NEAR(glm::distance(c.player->GetTransform().Position(), cp->GetTransform().Position()), 0.0f, 1e-3f);
    EXPECT_NEAR(c.player->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(c.move->Verti());
    EXPECT_FALSE(c.move->IsTurn());
    Frames(30);
    EXPECT_NEAR(OffCentre(c, end), 0.0f, 0.12f);  // runs straight on along +x
    // The checkpoint is 3 units along and 30 frames add 3 more, so about 6 is expected and 4
    // leaves a margin.
    EXPECT_GT(Along(c, end), 4.0f);
}

TEST_F(TurnTest, AReviveBeforeATurnTakesTheTurnAgain) {
    SetFeatures({toolkit::ABFeatures::Checkpoints});
    // Lies between the start at z -2 and the turn zone at z 0, so it is reached before the turn
    // begins.
    Checkpoints* cp = Checkpoint({0.0f, 0.0f, -1.0f}, 0.0f);
    Section* turn = Turn(true);
    TestCharacter c = MakeCharacter({0.0f, 0.0f, -2.0f});
    core->CurrentPlayer = c.player;
    c.player->Go();
    ASSERT_TRUE(RunThroughTurns(c, 1));
    // The turn itself must not replace the checkpoint, or the revive would land on the new road.
    ASSERT_EQ(c.checkpoints->LastCheckpoint(), cp);
    Frames(20);
    c.player->OnLose();

    core->Revive();
    EXPECT_NEAR(glm::distance(c.player->GetTransform().Position(), glm::vec3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(c.player->GetTransform().EulerAngles().y, 0.0f, 1e-3f);
    // Position, heading and axis all have to return to their state before the turn; a leftover
    // axis would send the character the wrong way.
    EXPECT_TRUE(c.move->Verti());
    EXPECT_FALSE(Zone(turn)->IsTurn());  // the zone waits for the character again

    // The second pass works because the zone was reset; a zone still marked as taken would never
    // start the turn and this would time out.
    ASSERT_TRUE(RunThroughTurns(c, 1));
    Frames(30);
    EXPECT_NEAR(OffCentre(c, *turn->endLevel), 0.0f, 0.12f);
    EXPECT_NEAR(c.player->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(c.move->Verti());
}

TEST_F(TurnTest, WithoutCheckpointsATakenTurnStaysTaken) {
    SetFeatures({});
    Section* turn = Turn(true);
    TestCharacter c = MakeCharacter({0.0f, 0.0f, -2.0f});
    core->CurrentPlayer = c.player;
    c.player->Go();
    ASSERT_TRUE(RunThroughTurns(c, 1));
    c.player->OnLose();
    core->Revive();
    // With the feature off the revive neither resets the zone nor turns the axis back, the
    // opposite of the checkpoint case above.
    EXPECT_TRUE(Zone(turn)->IsTurn());
    EXPECT_FALSE(c.move->Verti());  // the axis stays as the run left it
}

TEST_F(TurnTest, AnEndLevelWithTheStartOnTheMeasuredAxisNeverEndsTheTurn) {
    Section* turn = Turn(true);
    // Moves the end level with the section's start on z, so the depth along the old axis is 0.
    // Progress is measured over that depth and cannot advance.
    turn->endLevel->SetLocalPosition({TurnSide(kDepth), 0.0f, 0.0f});
    TestCharacter c = MakeCharacter({0.0f, 0.0f, -2.0f});
    // Capturing starts before the run so that the warning is recorded whenever the turn raises it.
    engine::LogCapture logs;
    c.player->Go();
    // Four seconds of running, about 24 units on a depth that is normally 6, and the turn still
    // has to be open.
    Frames(240);
    EXPECT_TRUE(c.move->IsTurn());
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "never ends by itself"));
    EXPECT_NEAR(c.player->GetTransform().EulerAngles().y, 0.0f, 1e-3f);  // progress stays 0
}

TEST(TurnLoadTest, ATurnSectionWithoutItsEndIsRefused) {
    runtest::RegisterAll();
    engine::AssetDatabase db;
    // Stands outside the try block because the section on its own must load without an end node.
    // The refusal is expected later, when the progression uses it as a turn.
    db.AddTemplate("sections/Right", {{"name", "Right"}, {"components", runtest::json::array({{{"type", "Section"}}})}});
    // The level lists hold one small entry each, so that the missing end node is what the load
    // trips over.
    runtest::json prog = {{"type", "ProgressionDef"},
                          {"useTurn", true},
                          {"GroundRight", "@sections/Right"},
                          {"sections", runtest::json::array({"@sections/Right"})},
                          {"levels", runtest::json::array({{{"levelCount", 1}}})},
                          {"levelsShorter", runtest::json::array({{{"levelCount", 1}}})},
                          {"levelsDiffPath", runtest::json::array({{{"levelCount", 1}}})}};
    try {
        db.AddAsset("defs/Prog", prog);
        FAIL() << "a turn without its end node was accepted";
    } catch (const engine::LoadError& e) {
        const std::string what = e.what();
        // The error has to name both the asset being read and the field path, so that whoever
        // edits the data can find the section to correct.
        EXPECT_NE(what.find("defs/Prog"), std::string::npos) << what;
        EXPECT_NE(what.find("GroundRight.endLevel"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace game::testing
