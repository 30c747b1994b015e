/*
 * Checks the components that fill a track with copies of templates: a plain spawner, one inside a
 * pooled section, a bonus area that scatters good and bad pickups, and a prop that waits to be
 * told its template. The fixture registers small templates in an asset database, and each test
 * makes its node inactive, sets the fields and then activates it, because activation is what
 * spawns. Results are read from the node's children. Destroying is deferred to a later tick, so
 * live children have to be told from those already marked. The random tests reseed the shared
 * generator right before activation.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "game/track/AmbiancePrefabSpawner.h"
#include "game/track/PickUpItem.h"
#include "game/track/PrefabSpawner.h"
#include "game/track/RandomSpawnItems.h"
#include "tests/game/RunTestSupport.h"
#include "toolkit/pool/PooledObject.h"
#include "toolkit/pool/PoolsManager.h"

namespace game {
namespace {

using runtest::json;

class SpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtest::RegisterAll();
        engine::Time::Reset();
        engine::Random::Shared() = engine::Random(7);
        // The tree has a position, rotation and scale of its own, so a copy that sits at its
        // spawner's origin shows that these were reset.
        db.AddTemplate("props/Tree", {{"name", "Tree"}, {"position", {3, 4, 5}}, {"rotation", {0, 45, 0}}, {"scale", 2}});
        db.AddTemplate("props/Rock", {{"name", "Rock"}});
        db.AddTemplate("props/Lamp", {{"name", "Lamp"}, {"components", json::array({{{"type", "PooledObject"}}})}});
        // The two pickups differ in the sign of valueChange, which the tests use to tell good from
        // bad.
        db.AddTemplate("pickups/Good", {{"name", "Good"},
                                        {"components", json::array({{{"type", "PickUpItem"}, {"valueChange", 20}}})}});
        db.AddTemplate("pickups/Bad", {{"name", "Bad"},
                                       {"components", json::array({{{"type", "PickUpItem"}, {"valueChange", -10}}})}});
    }
    engine::Transform* Tmpl(const std::string& path) { return &db.LoadTemplate(path)->GetTransform(); }
    PickUpItem* Pickup(const std::string& path) { return db.LoadTemplate(path)->GetComponent<PickUpItem>(); }

    // A node carrying T, filled in before its creation runs.
    template <class T>
    T* Node(const std::string& name, engine::SceneObject*& object) {
        object = scene.CreateObject(name);
        object->SetActive(false);
        return object->AddComponent<T>();
    }
    // A destroyed object stays in the hierarchy until the scene ticks, so children already marked
    // are left out. That makes the result valid right after a spawn or a clean, without a frame in
    // between.
    std::vector<engine::SceneObject*> LiveChildren(const engine::SceneObject& o) {
        std::vector<engine::SceneObject*> out;
        for (engine::Transform* t : o.GetTransform().Children())
            if (!t->Owner().IsDestroying()) out.push_back(&t->Owner());
        return out;
    }

    engine::AssetDatabase db;
    engine::Scene scene;
};

TEST_F(SpawnerTest, ASpawnerHoldsOneCopyAtItsOriginAndGivesBackEverythingElse) {
    engine::SceneObject* node = nullptr;
    auto* spawner = Node<PrefabSpawner>("Spot", node);
    spawner->prefab = Tmpl("props/Tree");
    // A child the spawner did not make, there before the first spawn; it must be cleared away like
    // an old copy.
    engine::SceneObject* stray = scene.CreateObject("Stray", &node->GetTransform());
    node->SetActive(true);  // creation spawns

    engine::Transform* first = spawner->instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Parent(), &node->GetTransform());
    EXPECT_EQ(first->LocalPosition(), glm::vec3(0.0f));
    // The quaternion takes w first, so this is the identity rotation.
    EXPECT_EQ(first->LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(first->LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(first->Owner().ActiveSelf());
    EXPECT_TRUE(stray->IsDestroying());

    // Spawning again replaces the copy instead of adding a second one: the old is marked at once,
    // and the count after the tick confirms that one is left.
    spawner->Spawn();
    EXPECT_TRUE(first->Owner().IsDestroying());
    ASSERT_NE(spawner->instance.Get(), nullptr);
    EXPECT_NE(spawner->instance.Get(), first);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(LiveChildren(*node).size(), 1u);

    spawner->Clean();
    EXPECT_EQ(spawner->instance.Get(), nullptr);
    EXPECT_TRUE(LiveChildren(*node).empty());

    engine::SceneObject* emptyNode = nullptr;
    auto* empty = Node<PrefabSpawner>("Empty", emptyNode);
    emptyNode->SetActive(true);
    EXPECT_EQ(empty->instance.Get(), nullptr);  // no template: stays empty
    EXPECT_TRUE(LiveChildren(*emptyNode).empty());
}

TEST_F(SpawnerTest, APooledSectionsSpawnerIsEmptiedOnReleaseAndRefilledOnReset) {
    engine::SceneObject* poolsNode = scene.CreateObject("Pools");
    auto* pools = poolsNode->AddComponent<toolkit::PoolsManager>();
    // Gives the manager a node for the objects that are free, set before the first pooled copy is
    // asked for.
    pools->poolsContainer = &scene.CreateObject("Free", &poolsNode->GetTransform())->GetTransform();
    // Both the section and the lamp its spawner refers to carry a PooledObject, so this is a pool
    // inside a pool. Releasing the section has to release the lamp too, not destroy it or leave it
    // attached.
    db.AddTemplate("sections/Pooled",
                   {{"name", "Pooled"},
                    {"components", json::array({{{"type", "PooledObject"}}})},
                    {"children", json::array({{{"name", "Spot"},
                                               {"components", json::array({{{"type", "PrefabSpawner"},
                                                                            {"prefab", "@props/Lamp"}}})}}})}});
    engine::SceneObject* track = scene.CreateObject("Track");
    engine::SceneObject* section =
        toolkit::PoolsManager::InstantiatePrefab(*db.LoadTemplate("sections/Pooled"), &track->GetTransform());
    auto* spawner = section->GetComponentInChildren<PrefabSpawner>();
    ASSERT_NE(spawner, nullptr);
    engine::Transform* lamp = spawner->instance.Get();
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(lamp->Owner().ActiveInHierarchy());
    EXPECT_EQ(LiveChildren(spawner->Owner()).size(), 1u);

    toolkit::PoolsManager::ReleaseObject(*section);
    EXPECT_TRUE(LiveChildren(spawner->Owner()).empty());
    EXPECT_FALSE(lamp->Owner().GetComponent<toolkit::PooledObject>()->Used());  // back in its pool
    EXPECT_FALSE(lamp->Owner().IsDestroying());

    engine::SceneObject* again =
        toolkit::PoolsManager::InstantiatePrefab(*db.LoadTemplate("sections/Pooled"), &track->GetTransform());
    ASSERT_EQ(again, section);  // the same section, handed out again
    ASSERT_EQ(LiveChildren(spawner->Owner()).size(), 1u);
    // The pointers are compared because an equal count alone would also hold if a new lamp had
    // been made and the old one lost.
    EXPECT_EQ(spawner->instance.Get(), lamp);  // and the same lamp from its pool
    EXPECT_TRUE(lamp->Owner().ActiveInHierarchy());
    EXPECT_TRUE(lamp->Owner().GetComponent<toolkit::PooledObject>()->Used());
    pools->Clear();  // the copies go with their pools
}

// Each share is truncated by itself, so the two can add up to less than the count: 9 at 70 gives
// 630 / 100 = 6 good and 270 / 100 = 2 bad, 8 in all. A percentage above 100 acts as 100, so 8 at
// 150 gives 8 and 0, not 12 and a negative number.
TEST(RandomSpawnCountTest, TheSplitTruncatesEachShare) {
    struct Case { int count, prct, good, bad; };
    for (const Case& k : std::vector<Case>{{9, 70, 6, 2}, {10, 70, 7, 3}, {5, 100, 5, 0}, {7, 0, 0, 7}, {8, 150, 8, 0}}) {
        EXPECT_EQ(RandomSpawnItems::GoodCount(k.count, k.prct), k.good) << k.count << " at " << k.prct;
        EXPECT_EQ(RandomSpawnItems::BadCount(k.count, k.prct), k.bad) << k.count << " at " << k.prct;
    }
}

class RandomSpawnItemsTest : public SpawnerTest {
protected:
    // A bonus area with `points` flat spawn points, made with the shared
    // generator seeded with `seed`.
    RandomSpawnItems* Area(glm::vec2 minMax, int prct, int points, int seed) {
        engine::SceneObject* node = nullptr;
        auto* area = Node<RandomSpawnItems>("Bonus", node);
        area->prefabPositifItem = Pickup("pickups/Good");
        area->prefabNegatifItem = Pickup("pickups/Bad");
        area->minMaxItem = minMax;
        area->positifItemPrct = prct;
        for (int i = 0; i < points; ++i)
            scene.CreateObject("P" + std::to_string(i), &node->GetTransform())
                ->GetTransform()
                .SetLocalPosition({0.0f, 0.0f, float(i)});
        // Seeded last, so that nothing done while building the area uses up a draw before the
        // activation on the next line spawns the pickups.
        engine::Random::Shared() = engine::Random(seed);
        node->SetActive(true);
        return area;
    }
    // Spawn point name -> pickup name.
    static std::map<std::string, std::string> Layout(const RandomSpawnItems& area) {
        std::map<std::string, std::string> out;
        for (engine::Transform* point : area.GetTransform().Children())
            for (engine::Transform* item : point->Children()) out[point->Owner().Name()] = item->Owner().Name();
        return out;
    }
};

TEST_F(RandomSpawnItemsTest, TheCountAndSplitComeFromTheSeededGenerator) {
    const int seed = 42;
    engine::Random probe(seed);
    // A second generator with the same seed predicts the area's count. This holds as long as the
    // count is the first thing the area draws; another draw placed before it would break the
    // match.
    const int count = probe.Next(6, 10);
    RandomSpawnItems* area = Area({6.9f, 10.0f}, 70, 12, seed);  // bounds truncated: [6, 10)
    const std::map<std::string, std::string> layout = Layout(*area);

    int good = 0, bad = 0;
    for (engine::Transform* point : area->GetTransform().Children()) {
        ASSERT_LE(point->ChildCount(), 1) << "two pickups on one point";
        for (engine::Transform* item : point->Children()) {
            auto* pickup = item->Owner().GetComponent<PickUpItem>();
            ASSERT_NE(pickup, nullptr);
            EXPECT_TRUE(pickup->specialPickupEnd) << item->Owner().Name();
            (pickup->valueChange > 0 ? good : bad)++;
        }
    }
    // For a count of 9 this is 6 good and 2 bad, which leaves 4 of the 12 points free. With at
    // most 9 pickups the points cannot run out here.
    EXPECT_EQ(good, count * 70 / 100);
    EXPECT_EQ(bad, count * 30 / 100);
    EXPECT_EQ(area->FreeSpawnPoints().size(), 12u - good - bad);
    // Pickups are named with a running number, Good0, Good1 and so on; each number must occur
    // exactly once.
    for (int i = 0; i < good; ++i) EXPECT_EQ(std::count_if(layout.begin(), layout.end(), [&](auto& e) {
        return e.second == "Good" + std::to_string(i);
    }), 1) << "Good" << i;

    // The first area is switched off before its twin is made; its layout was already copied, so
    // the comparison does not depend on it.
    area->Owner().SetActive(false);
    EXPECT_EQ(Layout(*Area({6.9f, 10.0f}, 70, 12, seed)), layout);  // same seed, same area
}

TEST_F(RandomSpawnItemsTest, GoodPickupsTakeThePointsFirstWhenTheyRunShort) {
    struct Case { int prct; int good, bad; };
    // Five pickups compete for three points. At 100 all five are good and three fit; at 40 the
    // split is 2 good and 3 bad, so the good ones are placed and one point is left for a bad one.
    for (const Case& k : std::vector<Case>{{100, 3, 0}, {40, 2, 1}}) {
        RandomSpawnItems* area = Area({5.0f, 6.0f}, k.prct, 3, 1);  // always 5 pickups
        int good = 0, bad = 0;
        // The name ends in a number, so its start is what tells the kind.
        for (auto& [point, item] : Layout(*area)) (item.rfind("Good", 0) == 0 ? good : bad)++;
        EXPECT_EQ(good, k.good) << k.prct;
        EXPECT_EQ(bad, k.bad) << k.prct;
        EXPECT_TRUE(area->FreeSpawnPoints().empty());
        area->Owner().SetActive(false);
    }
}

TEST_F(RandomSpawnItemsTest, OnlyActiveNodesAreSpawnPointsAndAReversedRangeGivesItsLowerBound) {
    // Must exist before the node is activated, since the warning is logged while the area spawns.
    engine::LogCapture logs;
    engine::SceneObject* node = nullptr;
    auto* area = Node<RandomSpawnItems>("Bonus", node);
    area->prefabPositifItem = Pickup("pickups/Good");
    area->prefabNegatifItem = Pickup("pickups/Bad");
    area->minMaxItem = {4.0f, 2.0f};
    area->positifItemPrct = 100;
    for (int i = 0; i < 6; ++i) scene.CreateObject("P" + std::to_string(i), &node->GetTransform());
    // Done before the node is activated, which Area() would not allow. Of the 6 points 5 remain,
    // the reversed range gives 4 pickups, and so 1 point stays free.
    node->GetTransform().GetChild(0)->Owner().SetActive(false);
    node->SetActive(true);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "reversed"));
    EXPECT_EQ(node->GetTransform().GetChild(0)->ChildCount(), 0);
    EXPECT_EQ(Layout(*area).size(), 4u);
    EXPECT_EQ(area->FreeSpawnPoints().size(), 1u);
}

TEST_F(SpawnerTest, AnAmbiancePropWaitsForItsAmbianceAndKeepsASameTemplate) {
    engine::SceneObject* node = nullptr;
    auto* prop = Node<AmbiancePrefabSpawner>("Prop", node);
    prop->prefab = Tmpl("props/Tree");
    node->SetActive(true);
    EXPECT_EQ(prop->instance.Get(), nullptr);  // nothing before an ambiance names it

    // The bounds differ in both x and z to show that one random fraction serves all axes: a
    // quarter of the way gives (0.5, 0, 1). Separate draws per axis would leave the line z = 2x.
    const glm::vec3 lo(0.0f, 0.0f, 0.0f), hi(2.0f, 0.0f, 4.0f);
    prop->ApplySpecialPrefab(Tmpl("props/Rock"), lo, hi);
    engine::Transform* rock = prop->instance.Get();
    ASSERT_NE(rock, nullptr);
    const glm::vec3 at = rock->LocalPosition();
    EXPECT_NEAR(at.z, 2.0f * at.x, 1e-4f);  // on the segment between the two offsets
    EXPECT_GE(at.x, 0.0f);
    EXPECT_LE(at.x, 2.0f);

    // Applying the same template again keeps the copy and its drawn position, so a repeated call
    // does not make the prop jump. Another template replaces it.
    prop->ApplySpecialPrefab(Tmpl("props/Rock"), lo, hi);
    EXPECT_EQ(prop->instance.Get(), rock);
    EXPECT_EQ(rock->LocalPosition(), at);
    prop->ApplySpecialPrefab(Tmpl("props/Tree"), lo, hi);
    EXPECT_NE(prop->instance.Get(), rock);
    EXPECT_TRUE(rock->Owner().IsDestroying());
}

}  // namespace
}  // namespace game
