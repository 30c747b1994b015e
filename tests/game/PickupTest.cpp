/*
 * Runs a character past pickups in a small scene and checks money events, sounds, paired doors,
 * revives and the choice of model. Tests make items with Pickup, fill in any further fields and
 * then call ActivateAll, so that links and model lists are in place when the items wake up. Runner
 * adds the character, records its money changes and keeps its handler for counting sounds. Frames
 * then moves the run forward; other tests use items or raise the revive event directly.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Synth.h"
#include "game/track/Doors.h"
#include "game/track/PickUpItem.h"
#include "tests/game/PlayerTestFixture.h"
#include "toolkit/ab/ABFeatures.h"

namespace game::testing {
namespace {

class PickupTest : public PlayerTestBase {
protected:
    void SetUp() override {
        PlayerTestBase::SetUp();
        def->player.gameOverAt0 = false;
    }

    // A pickup with a visual and a door panel, inactive until Activate().
    PickUpItem* Pickup(const glm::vec3& at, float value, engine::Transform* parent = nullptr) {
        engine::SceneObject* o = scene.CreateObject("Pickup", parent ? parent : &dynamicCont->GetTransform());
        o->SetActive(false);
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.0f, 2.0f, 1.0f};
        // With height 2 and centre 1 the box stands on the pickup's position. It is 1 wide, so a
        // pickup at x = 2.5 covers 2 to 3 and is missed by a runner at x = 0.
        box->center = {0.0f, 1.0f, 0.0f};
        auto* item = o->AddComponent<PickUpItem>();
        item->valueChange = value;
        item->typeItem = value > 0 ? TypeItem::Rich : TypeItem::Poor;
        item->visual = scene.CreateObject("Visual", &o->GetTransform());
        item->door = scene.CreateObject("Door", &o->GetTransform());
        pending.push_back(o);
        return item;
    }
    void ActivateAll() {
        for (engine::SceneObject* o : pending) o->SetActive(true);
        // Tests that loop add new pickups in each round. Without the clear the next call would
        // touch objects that an earlier round may have destroyed.
        pending.clear();
    }
    TestCharacter Runner() {
        TestCharacter c = MakeCharacter();
        // The listener is added before Go, so no change made during the run is missed.
        c.rich->onChangeMoney.Add([this](float v) { money.push_back(v); });
        c.player->Go();
        handler = c.mover->GetComponent<PickUpItemHandler>();
        handler->GoodItem.clip = engine::Synth::Make("pickup_up");
        handler->BadItem.clip = engine::Synth::Make("pickup_down");
        return c;
    }

    std::vector<engine::SceneObject*> pending;
    std::vector<float> money;
    PickUpItemHandler* handler = nullptr;
};

TEST_F(PickupTest, RunningThroughAPickupAppliesItsTruncatedValueOnce) {
    struct Case { float value; int applied; const char* sound; };
    // Truncation goes towards zero: -15.7 applies -15, not -16. A value of 0.9 applies 0, which
    // raises no money event and plays the bad sound although the item's type is Rich.
    for (const Case& k : std::vector<Case>{{5.0f, 5, "good"}, {0.9f, 0, "bad"}, {-15.7f, -15, "bad"}}) {
        money.clear();
        PickUpItem* item = Pickup({0.0f, 0.0f, 3.0f}, k.value);
        ActivateAll();
        TestCharacter c = Runner();
        c.rich->SetRichPoorValue(50, true);
        Frames(60);  // through it and past it
        EXPECT_TRUE(item->IsUse()) << k.value;
        EXPECT_FALSE(item->visual->ActiveSelf());
        EXPECT_FALSE(item->door->ActiveSelf());
        EXPECT_EQ(c.rich->TargetRichPoor(), 50 + k.applied) << k.value;
        EXPECT_EQ(money, k.applied ? std::vector<float>{static_cast<float>(k.applied)} : std::vector<float>{});
        EXPECT_EQ(handler->GoodItem.PlayCount() + handler->BadItem.PlayCount(), 1);
        EXPECT_EQ((k.sound == std::string("good") ? handler->GoodItem : handler->BadItem).PlayCount(), 1);
        // The rounds share one scene, so the old runner and pickup are switched off to keep them
        // from meeting the next ones.
        c.player->Owner().SetActive(false);
        item->Owner().SetActive(false);
    }
}

TEST_F(PickupTest, APairOfDoorsCountsOnlyTheOneTouched) {
    engine::SceneObject* pair = scene.CreateObject("Gates", &dynamicCont->GetTransform());
    auto* doors = pair->AddComponent<Doors>();
    PickUpItem* good = Pickup({0.0f, 0.0f, 3.0f}, 15.0f, &pair->GetTransform());
    PickUpItem* bad = Pickup({2.5f, 0.0f, 3.0f}, -15.0f, &pair->GetTransform());
    good->doorsScript = doors;
    bad->doorsScript = doors;
    engine::SceneObject* otherPair = scene.CreateObject("OtherGates", &dynamicCont->GetTransform());
    auto* otherDoors = otherPair->AddComponent<Doors>();
    // Belongs to another pair and lies off the runner's path, so it shows that using up a pair
    // does not spread to other doors.
    PickUpItem* untouched = Pickup({2.5f, 0.0f, 10.0f}, 10.0f, &otherPair->GetTransform());
    untouched->doorsScript = otherDoors;
    ActivateAll();
    ASSERT_EQ(doors->PickUpItems().size(), 2u);

    TestCharacter c = Runner();
    Frames(60);
    EXPECT_EQ(money, (std::vector<float>{15.0f}));
    // The runner starts at 20, and only the touched door's 15 is added. The other door is marked
    // as used without applying its -15.
    EXPECT_EQ(c.rich->TargetRichPoor(), 35);
    EXPECT_TRUE(good->IsUse());
    EXPECT_TRUE(bad->IsUse());
    EXPECT_FALSE(bad->door->ActiveSelf());
    EXPECT_FALSE(untouched->IsUse());
    EXPECT_TRUE(untouched->visual->ActiveSelf());
}

TEST_F(PickupTest, ARevivePutsUsedPickupsBackOnlyUnderCheckpoints) {
    for (bool checkpoints : {true, false}) {
        if (checkpoints) SetFeatures({toolkit::ABFeatures::Checkpoints});
        else SetFeatures({});
        PickUpItem* first = Pickup({0.0f, 0.0f, 3.0f}, 5.0f);
        PickUpItem* linked = Pickup({4.0f, 0.0f, 3.0f}, 5.0f);
        PickUpItem* stillThere = Pickup({8.0f, 0.0f, 3.0f}, 5.0f);
        // The items form a chain whose last member is not used, so the revive is checked on used
        // items and on an untouched one that they depend on.
        first->dependenceItem = linked;
        linked->dependenceItem = stillThere;
        ActivateAll();
        first->UseItem();
        linked->UseItem();

        core->onRevive();
        EXPECT_EQ(first->IsUse(), !checkpoints);
        EXPECT_EQ(linked->IsUse(), !checkpoints);
        EXPECT_EQ(first->visual->ActiveSelf(), checkpoints);
        EXPECT_EQ(first->door->ActiveSelf(), checkpoints);
        EXPECT_FALSE(stillThere->IsUse());
        // Removes this round's items and runs a frame, so that they do not listen when the next
        // round raises the event.
        for (PickUpItem* p : {first, linked, stillThere}) scene.Destroy(&p->Owner());
        Frames(1);
    }
}

TEST_F(PickupTest, ADestroyedPickupNoLongerListensToRevives) {
    SetFeatures({toolkit::ABFeatures::Checkpoints});
    const std::size_t before = core->onRevive.ListenerCount();
    PickUpItem* item = Pickup({0.0f, 0.0f, 3.0f}, 5.0f);
    ActivateAll();
    EXPECT_EQ(core->onRevive.ListenerCount(), before + 1);
    scene.Destroy(&item->Owner());
    Frames(1);
    EXPECT_EQ(core->onRevive.ListenerCount(), before);
    core->onRevive();  // nothing left to reach
}

TEST_F(PickupTest, TheModelComesFromTheListTheFlagsChoose) {
    engine::SceneObject* models = scene.CreateObject("Models");
    models->SetActive(false);
    std::vector<engine::Ref<engine::SceneObject>> full, safe;
    for (const char* n : {"Full0", "Full1", "Full2"}) full.emplace_back(scene.CreateObject(n, &models->GetTransform()));
    safe.emplace_back(scene.CreateObject("Safe0", &models->GetTransform()));

    struct Case { bool oneCollectible, debugNoSafe, hasNoSafe; std::vector<std::string> allowed; };
    // The full list is used only when both the debug switch and the item's own flag are set; with
    // either one off the safe list is used. One_Collectible narrows the choice to the first entry,
    // so only Full0 remains.
    const std::vector<Case> cases = {
        {true, true, true, {"Full0"}},
        {false, true, true, {"Full0", "Full1", "Full2"}},
        {false, false, true, {"Safe0"}},
        {false, true, false, {"Safe0"}},
    };
    for (const Case& k : cases) {
        if (k.oneCollectible) SetFeatures({toolkit::ABFeatures::One_Collectible});
        else SetFeatures({});
        // Set before ActivateAll, because the item picks its model when it becomes active.
        PickUpItem::DebugItemNoSafeEnabled = k.debugNoSafe;
        PickUpItem* item = Pickup({0.0f, 0.0f, 3.0f}, 5.0f);
        item->rdmVisual = full;
        item->rdmVisualSafe = safe;
        item->hasItemsNoSafe = k.hasNoSafe;
        item->instanceCont = &item->GetTransform();
        ActivateAll();
        ASSERT_NE(item->VisualInstance(), nullptr);
        const std::string& name = item->VisualInstance()->Name();
        EXPECT_NE(std::find(k.allowed.begin(), k.allowed.end(), name), k.allowed.end()) << name;
        EXPECT_EQ(item->VisualInstance()->GetTransform().Parent(), &item->GetTransform());
        scene.Destroy(&item->Owner());
    }
    // The switch is static and outlives the fixture, so it is put back to true for the tests that
    // follow.
    PickUpItem::DebugItemNoSafeEnabled = true;
}

}  // namespace
}  // namespace game::testing
