// Trigger contacts: which pairs count, when enter and leave arrive, and what
// callbacks may do to the world while contacts are being raised.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TypeRegistry.h"

using namespace engine;

namespace {

// The tests count on one Tick of this length making one physics step while the time scale is 1.
constexpr float kFrame = 1.0f / 60.0f;

// One list shared by all logs, so that the order of callbacks between different objects can be
// checked. It outlives the tests, and SetUp has to clear it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Writes "<tag>.enter.<other object>" / "<tag>.leave.<other object>" and runs
// an optional reaction, so tests can make callbacks misbehave.
class ContactLog : public Component {
public:
    std::string tag = "log";
    // Reactions are set from code and are not visited as fields, so a log made from a template has
    // its tag but no reaction.
    std::function<void(ContactLog&, Collider&)> onEnter;
    std::function<void(ContactLog&, Collider&)> onLeave;

    void Visit(FieldVisitor& v) override { Field(v, "tag", tag); }
    void OnTriggerEnter(Collider& other) override {
        // Recorded before the reaction runs, so the line is there even if the reaction destroys or
        // deactivates either object.
        Journal().push_back(tag + ".enter." + other.Owner().Name());
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerLeave(Collider& other) override {
        Journal().push_back(tag + ".leave." + other.Owner().Name());
        if (onLeave) onLeave(*this, other);
    }
};

using Lines = std::vector<std::string>;

// Fixture with a scene and helpers for the usual pair, a trigger zone without a body and a runner
// with one. A test places them overlapping, ticks, and compares the lines from Take() in exact
// order.
class PhysicsContactTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Journal().clear();
        RegisterPhysicsTypes(TypeRegistry::Instance());
        // The registered name is the one templates use, as the Bonus template does; it need not
        // match the class name.
        TypeRegistry::Instance().RegisterComponent<ContactLog>("PhysicsContactLog");
    }
    void TearDown() override { Time::Reset(); }

    // May be called more than once for one object; each log is a separate component and hears
    // contacts on its own.
    ContactLog* Log(SceneObject* o, const std::string& tag) {
        auto* log = o->AddComponent<ContactLog>();
        log->tag = tag;
        return log;
    }
    SceneObject* Zone(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
        SceneObject* o = scene.CreateObject(name);
        o->GetTransform().SetPosition(position);
        // Size and trigger flag are written after the collider is added. The next Tick must work
        // with these values, not with those it had when added.
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return o;
    }
    // The moving side as the game builds it: a body carrying a trigger capsule.
    SceneObject* Runner(const std::string& name, glm::vec3 position) {
        SceneObject* o = scene.CreateObject(name);
        o->GetTransform().SetPosition(position);
        // The body makes this side able to pair. Zones have none, so two zones alone never touch.
        o->AddComponent<Rigidbody>();
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->isTrigger = true;
        return o;
    }
    Lines Take() {
        // Swapping empties the journal, so each call returns just the lines since the previous one
        // and an empty result means silence since then.
        Lines out;
        out.swap(Journal());
        return out;
    }

    // Declared first so that it outlives the scene, whose objects may be copies of its templates.
    AssetDatabase db;
    Scene scene;
};

// The volumes judged touching must follow the geometry step by step: a body
// moving through a zone enters at the first step it overlaps and leaves at the
// first step it is clear, whatever the shapes.
struct PassCase {
    const char* name;
    ColliderShape::Kind moverKind;
    bool moverTrigger;  // false: a solid volume on the body against a trigger zone
    friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsPassThrough : public PhysicsContactTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PhysicsPassThrough, EntersOnceAndLeavesOnceAsTheBodyCrossesTheZone) {
    const PassCase& c = GetParam();
    // Only the depth of 1 along Z matters for the steps below; the wider X and Y keep the mover
    // well inside as it passes.
    SceneObject* zone = Zone("Zone", {0, 0, 0}, {2, 2, 1});
    Log(zone, "zone");
    SceneObject* mover = scene.CreateObject("Mover");
    mover->AddComponent<Rigidbody>();
    Collider* volume = nullptr;
    switch (c.moverKind) {
        case ColliderShape::Kind::Box: volume = mover->AddComponent<BoxCollider>(); break;
        case ColliderShape::Kind::Sphere: volume = mover->AddComponent<SphereCollider>(); break;
        case ColliderShape::Kind::Capsule: volume = mover->AddComponent<CapsuleCollider>(); break;
    }
    volume->isTrigger = c.moverTrigger;
    Log(mover, "mover");

    // Half depths 0.5 (zone) and 0.5 (mover along Z): overlap while |z| < 1.
    int enterStep = -1, leaveStep = -1;
    for (int step = 0; step < 30; ++step) {
        // The start of -3.05 keeps every position off the exact limit of 1: step 10 is at -1.05,
        // step 11 at -0.85, step 20 at 0.95 and step 21 at 1.15. The result so never hangs on how
        // a mere touch is judged.
        mover->GetComponent<Rigidbody>()->MovePosition({0, 0, -3.05f + 0.2f * static_cast<float>(step)});
        scene.Tick(kFrame);
        // Emptied after every tick, so a line belongs to the step that raised it. The zone's own
        // lines come through here too and are ignored.
        for (const std::string& line : Take()) {
            if (line == "mover.enter.Zone") {
                // The counter is still -1 on the first enter only, so a repeated enter is caught
                // here even though the final step number might look right.
                EXPECT_EQ(enterStep, -1) << "second enter at step " << step;
                enterStep = step;
            } else if (line == "mover.leave.Zone") {
                EXPECT_EQ(leaveStep, -1) << "second leave at step " << step;
                leaveStep = step;
            }
        }
    }
    EXPECT_EQ(enterStep, 11);  // z = -0.85
    EXPECT_EQ(leaveStep, 21);  // z = 1.15
}

// The expected steps are the same for all three shapes because each has a half depth of 0.5 along
// Z at its default size.
INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsPassThrough,
                         ::testing::Values(PassCase{"TriggerCapsule", ColliderShape::Kind::Capsule, true},
                                           PassCase{"TriggerSphere", ColliderShape::Kind::Sphere, true},
                                           PassCase{"SolidBox", ColliderShape::Kind::Box, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContactTest, BothSidesHearIncludingTheBodyObjectAboveAVolume) {
    SceneObject* player = scene.CreateObject("Player");
    player->AddComponent<Rigidbody>();
    Log(player, "player");
    // Feet has a volume but no body, so it belongs to the body of the parent. That is why both
    // objects are told.
    SceneObject* feet = scene.CreateObject("Feet", &player->GetTransform());
    feet->AddComponent<SphereCollider>()->isTrigger = true;
    Log(feet, "feet");
    // A disabled component must stay silent; otherwise an off.enter.Zone line would turn up in the
    // lists below.
    Log(feet, "off")->SetEnabled(false);
    SceneObject* zone = Zone("Zone", {0, 0, 0});
    // The zone is told of Feet, the owner of the collider it touched, and not of Player, who owns
    // the body.
    Log(zone, "zone");

    scene.Tick(kFrame);
    // The body's side first: its volume's object, then the body's own object.
    EXPECT_EQ(Take(), (Lines{"feet.enter.Zone", "player.enter.Zone", "zone.enter.Feet"}));
    scene.Tick(kFrame);
    EXPECT_TRUE(Take().empty()) << "a pair enters once";
    // Moves the body's object only; the child volume leaves the zone because it is carried along.
    player->GetTransform().SetPosition({0, 0, 5});
    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Lines{"feet.leave.Zone", "player.leave.Zone", "zone.leave.Feet"}));
}

// A pair needs a trigger on one side and a body on one side, and two volumes
// of the same body never pair.
struct PairCase {
    const char* name;
    // What each of the two boxes is given: whether its volume is a trigger and whether its object
    // has a body.
    bool triggerA, bodyA, triggerB, bodyB;
    bool pairs;
    friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsPairRule : public PhysicsContactTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PhysicsPairRule, PairsOnlyWithATriggerAndABody) {
    const PairCase& c = GetParam();
    // Both boxes stay at the origin and overlap fully, so only the pairing rule can keep them
    // apart.
    auto make = [&](const char* name, bool trigger, bool body) {
        SceneObject* o = scene.CreateObject(name);
        if (body) o->AddComponent<Rigidbody>();
        o->AddComponent<BoxCollider>()->isTrigger = trigger;
        Log(o, name);
        return o;
    };
    make("A", c.triggerA, c.bodyA);
    make("B", c.triggerB, c.bodyB);
    scene.Tick(kFrame);
    EXPECT_EQ(scene.Physics().ContactCount(), c.pairs ? 1u : 0u);
    // One pair makes two lines, as each side has a log. The contact count above is checked as
    // well, so a pair that is kept but never reported would also show.
    EXPECT_EQ(Take().size(), c.pairs ? 2u : 0u);
}

// The first two cases each lack one half of the rule, a body or a trigger. The other three meet it
// with the trigger and the body on different sides, on the same side, and with a second trigger.
INSTANTIATE_TEST_SUITE_P(Rules, PhysicsPairRule,
                         ::testing::Values(PairCase{"TwoTriggersNoBody", true, false, true, false, false},
                                           PairCase{"TwoSolidsWithBodies", false, true, false, true, false},
                                           PairCase{"TriggerAndBodySolid", true, false, false, true, true},
                                           PairCase{"BodyTriggerAndPlainSolid", true, true, false, false, true},
                                           PairCase{"TwoTriggersOneBody", true, true, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContactTest, VolumesOfOneBodyNeverPairAndBodiesCountOnlyWhileEnabled) {
    SceneObject* player = Runner("Player", {0, 0, 0});
    SceneObject* hand = scene.CreateObject("Hand", &player->GetTransform());
    // The box sits at the same place as the player's trigger capsule. Overlap, trigger and body
    // are all given, so only the shared body rules out the pair.
    hand->AddComponent<BoxCollider>()->isTrigger = true;
    scene.Tick(kFrame);
    EXPECT_EQ(scene.Physics().ContactCount(), 0u);

    // A body that arrives later, or goes, changes what pairs.
    SceneObject* a = Zone("A", {10, 0, 0});
    // Both zones overlap but neither has a body. They stand at x = 10 so that the player does not
    // touch them.
    SceneObject* b = Zone("B", {10, 0, 0});
    Log(a, "a");
    scene.Tick(kFrame);
    EXPECT_TRUE(Take().empty());
    // The collider was there before the body. The next step has to take up the new body without
    // the collider being added again.
    auto* body = b->AddComponent<Rigidbody>();
    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Lines{"a.enter.B"}));
    // The volume itself stays where it is; the contact ends only because the pair no longer has an
    // enabled body.
    body->SetEnabled(false);
    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Lines{"a.leave.B"}));
}

TEST_F(PhysicsContactTest, DestroyingTheOtherInsideEnterIsSafeAndItsLaterEventsAreSkipped) {
    SceneObject* player = Runner("Player", {0, 0, 0});
    ContactLog* hand = Log(player, "player");
    hand->onEnter = [](ContactLog& self, Collider& other) {
        // Limited to the key, so the gate survives and shows that the remaining events of the same
        // step still arrive.
        if (other.Owner().Name() == "Key") self.GetScene().Destroy(&other.Owner());
    };
    SceneObject* key = Zone("Key", {0, 0, 0});
    Log(key, "key");
    SceneObject* gate = Zone("Gate", {0, 0, 0});
    // The key and the gate are touched in the same step. The key's own log would be told after the
    // player's, and by then the key is already marked for destruction.
    Log(gate, "gate");

    scene.Tick(kFrame);
    // The key heard nothing once destroyed; the player hears it leave while
    // the key is being destroyed at the end of the frame.
    EXPECT_EQ(Take(), (Lines{"player.enter.Key", "player.enter.Gate", "gate.enter.Player", "player.leave.Key"}));
    scene.Tick(kFrame);
    scene.Tick(kFrame);
    // Later steps must not repeat the leave that was raised during the destruction.
    EXPECT_TRUE(Take().empty());
    // The contact with the gate is left, and so are two volumes: the player's capsule and the
    // gate's box.
    EXPECT_EQ(scene.Physics().ContactCount(), 1u);
    EXPECT_EQ(scene.Physics().VolumeCount(), 2u);
}

TEST_F(PhysicsContactTest, ACallbackMayDestroyItsOwnObject) {
    SceneObject* player = Runner("Player", {0, 0, 0});
    Log(player, "player");
    SceneObject* coin = Zone("Coin", {0, 0, 0});
    // The coin is destroyed by its own log, while the callbacks for this pair are still being
    // handed out.
    Log(coin, "coin")->onEnter = [](ContactLog& self, Collider&) { self.GetScene().Destroy(&self.Owner()); };
    // Second in line on the same object. It must hear nothing, because the coin was destroyed by
    // the log before it.
    Log(coin, "coinLater");

    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Lines{"player.enter.Coin", "coin.enter.Player", "player.leave.Coin"}));
    scene.Tick(kFrame);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(scene.Physics().VolumeCount(), 1u);
}

// When a volume leaves the world while touching, the survivor gets the leave
// at the next step and the departed side gets nothing.
struct GoneCase {
    const char* name;
    // The two functions must undo each other: after bringBack the zone has to overlap the player
    // again, or the final enter cannot happen.
    std::function<void(SceneObject&)> takeAway;
    std::function<void(SceneObject&)> bringBack;
    friend void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsVolumeGone : public PhysicsContactTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(PhysicsVolumeGone, SurvivorHearsTheLeaveAtTheNextStep) {
    SceneObject* player = Runner("Player", {0, 0, 0});
    Log(player, "player");
    SceneObject* zone = Zone("Zone", {0, 0, 0});
    Log(zone, "zone");
    scene.Tick(kFrame);
    // Drops the lines of the first enter, so the checks below see only what the change causes.
    Take();

    GetParam().takeAway(*zone);
    EXPECT_TRUE(Take().empty()) << "nothing is raised from inside the change itself";
    // The contact stops counting at once, while the callback about it waits for the next step.
    EXPECT_EQ(scene.Physics().ContactCount(), 0u);
    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Lines{"player.leave.Zone"}));
    scene.Tick(kFrame);
    EXPECT_TRUE(Take().empty());

    // The old contact must be forgotten completely. If it were still on record, the overlap would
    // pass for a continuing one and no enter would be raised.
    GetParam().bringBack(*zone);  // still overlapping: a fresh enter on both sides
    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Lines{"player.enter.Zone", "zone.enter.Player"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsVolumeGone,
    ::testing::Values(GoneCase{"ObjectDeactivated", [](SceneObject& o) { o.SetActive(false); },
                               [](SceneObject& o) { o.SetActive(true); }},
                      GoneCase{"ColliderDisabled", [](SceneObject& o) { o.GetComponent<Collider>()->SetEnabled(false); },
                               [](SceneObject& o) { o.GetComponent<Collider>()->SetEnabled(true); }},
                      GoneCase{"ParentDeactivated",
                               [](SceneObject& o) {
                                   // The holder stands at the origin like the zone, so the new
                                   // parent does not move it. The zone's own active flag is
                                   // untouched and only the parent turns it off.
                                   SceneObject* holder = o.GetScene().CreateObject("Holder");
                                   o.GetTransform().SetParent(&holder->GetTransform());
                                   holder->SetActive(false);
                               },
                               [](SceneObject& o) { o.ParentObject()->SetActive(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContactTest, DeactivatingTheOtherSideInsideEnterSkipsItAndLeavesNextStep) {
    SceneObject* player = Runner("Player", {0, 0, 0});
    // Runs before the zone's log is called. The zone is inactive by then, so its own enter is
    // skipped.
    Log(player, "player")->onEnter = [](ContactLog&, Collider& other) { other.Owner().SetActive(false); };
    SceneObject* zone = Zone("Zone", {0, 0, 0});
    Log(zone, "zone");
    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Lines{"player.enter.Zone"}));
    scene.Tick(kFrame);
    // Unlike a destroyed object, whose leave arrives in the same frame, a deactivated one is
    // reported as gone in the step after.
    EXPECT_EQ(Take(), (Lines{"player.leave.Zone"}));
}

TEST_F(PhysicsContactTest, ACallbackMayTeleportAndStopTime) {
    SceneObject* player = Runner("Player", {0, 0, 0});
    Log(player, "player")->onEnter = [](ContactLog& self, Collider&) {
        // Moves the player out of one zone and into another while the contacts of this step are
        // still being raised.
        self.GetTransform().SetPosition({0, 0, 50});
        Time::SetTimeScale(0.0f);
    };
    Log(Zone("Portal", {0, 0, 0}), "portal");
    // Far enough from the portal that the player can touch only one of the two at a time.
    Log(Zone("Exit", {0, 0, 50}), "exit");

    scene.Tick(kFrame);
    // The portal still hears the enter although the player has moved away already: the pair was
    // found before the callbacks began.
    EXPECT_EQ(Take(), (Lines{"player.enter.Portal", "portal.enter.Player"}));
    scene.Tick(kFrame);
    EXPECT_TRUE(Take().empty()) << "no step while time stands still";
    Time::SetTimeScale(1.0f);
    scene.Tick(kFrame);
    // Once time runs again a single step delivers both changes, the leaves of the old pair before
    // the enters of the new one.
    EXPECT_EQ(Take(), (Lines{"player.leave.Portal", "portal.leave.Player", "player.enter.Exit", "exit.enter.Player"}));
}

TEST_F(PhysicsContactTest, CopiesMadeInACallbackJoinAtTheNextStep) {
    SceneObject* tpl = db.AddTemplate("t/Bonus", nlohmann::json::parse(R"({
        "name": "Bonus",
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
                       {"type": "PhysicsContactLog", "tag": "bonus"}]})"));
    SceneObject* player = Runner("Player", {0, 0, 0});
    Log(player, "player")->onEnter = [tpl](ContactLog& self, Collider& other) {
        // The copy is a trigger as well, so the player enters it too. Without this check each copy
        // would cause the next one.
        if (other.Owner().Name() != "Zone") return;
        SceneObject* copy = self.GetScene().Instantiate(*tpl);
        // Centred at 1.5 with size 3, the box spans x from 0 to 3 and reaches the capsule at the
        // origin. With size 1 it would span 1 to 2 and miss, so the enter proves that the
        // template's size came across.
        copy->GetTransform().SetPosition({1.5f, 0, 0});  // overlaps only thanks to its 3 m size
    };
    Zone("Zone", {0, 0, 0});

    scene.Tick(kFrame);
    // The copy already overlaps but was made during this step, so it is not reported until the
    // next.
    EXPECT_EQ(Take(), (Lines{"player.enter.Zone"}));
    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Lines{"player.enter.Bonus", "bonus.enter.Player"}));
    // A template's collider must stay out of the physics world, or players would touch an object
    // that is not in the scene.
    EXPECT_FALSE(tpl->GetComponent<BoxCollider>()->InWorld());
}

TEST_F(PhysicsContactTest, MovingAParentCarriesItsChildVolumes) {
    SceneObject* platform = scene.CreateObject("Platform");
    SceneObject* pad = Zone("Pad", {0, 0, 0});
    // Both objects are at the origin when joined, so the pad keeps no offset from the platform.
    pad->GetTransform().SetParent(&platform->GetTransform());
    Log(pad, "pad");
    Runner("Player", {0, 0, 10});
    scene.Tick(kFrame);
    EXPECT_TRUE(Take().empty());
    // Only the parent's transform is written. The pad's collider has to follow through the
    // hierarchy to reach the player at z = 10.
    platform->GetTransform().SetPosition({0, 0, 10});
    scene.Tick(kFrame);
    EXPECT_EQ(Take(), (Lines{"pad.enter.Player"}));
}

TEST_F(PhysicsContactTest, NoStepsAndSoNoContactsAtTimeScaleZero) {
    Runner("Player", {0, 0, 0});
    Log(Zone("Zone", {0, 0, 0}), "zone");
    Time::SetTimeScale(0.0f);
    // Ticks still happen, but with no game time passing they must not lead to a physics step.
    for (int i = 0; i < 10; ++i) scene.Tick(kFrame);
    EXPECT_TRUE(Take().empty());
    Time::SetTimeScale(1.0f);
    scene.Tick(kFrame);
    // The overlap that was there all along is reported as a normal enter by the first real step.
    EXPECT_EQ(Take(), (Lines{"zone.enter.Player"}));
}

TEST_F(PhysicsContactTest, ComponentCopiesCarryDesignerFieldsOnly) {
    SceneObject* src = Zone("Src", {0, 0, 0}, {2, 3, 4});
    auto* box = src->GetComponent<BoxCollider>();
    box->center = {1, 2, 3};
    // Without this the InWorld check on the copy would prove nothing, since a source outside the
    // world would give the same result.
    ASSERT_TRUE(box->InWorld());
    // Copied directly, without an owner: size, centre and trigger flag come across, while
    // membership in the physics world stays with the source.
    BoxCollider copy(*box);
    EXPECT_FALSE(copy.InWorld());
    EXPECT_TRUE(copy.isTrigger);
    EXPECT_EQ(copy.size, glm::vec3(2, 3, 4));
    EXPECT_EQ(copy.center, glm::vec3(1, 2, 3));
}

}  // namespace
