// Ray casts and overlap queries: layer masks, triggers, shapes under world
// scale, and when moved volumes become visible to queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const glm::vec3 kDown{0, -1, 0};

// GoogleTest builds a new fixture object for each test, so every test starts with its own empty
// Scene. Time is reached through a static call, so SetUp resets it separately.
class PhysicsQueryTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }

    // The position is the centre of the box, so the top lies at position.y + size.y / 2. The
    // fields are written after AddComponent without ApplyChanges, which works because the volume
    // is built no earlier than the next sync or query.
    SceneObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size, const char* layer = "Default",
                     bool trigger = false) {
        SceneObject* o = scene.CreateObject(name);
        o->SetLayer(Layers::NameToLayer(layer));
        o->GetTransform().SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
    // Ground: a 20 m slab whose top is at y = 0.
    SceneObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground"); }
    // Fills hit through the reference. Many tests pass {} as the mask, and a default LayerMask
    // lets every layer through.
    bool Down(glm::vec3 from, LayerMask mask, RaycastHit& hit, float distance = 100.0f) {
        return physics().Raycast(from, kDown, distance, mask, hit);
    }
    PhysicsWorld& physics() { return scene.Physics(); }

    Scene scene;
};

TEST(PhysicsLayersTest, NamesMapToStableIndicesAndMasksFromNames) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    int ground = Layers::NameToLayer("Ground");
    int wall = Layers::NameToLayer("Wall");
    EXPECT_GT(ground, 0);
    EXPECT_NE(ground, wall);
    EXPECT_EQ(Layers::NameToLayer("Ground"), ground);
    EXPECT_EQ(Layers::LayerToName(wall), "Wall");
    // Valid indices run from 0 to 31, so 32 is the first one with no layer behind it, and the
    // lookup must answer with an empty name.
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::NameToLayer(""), -1);

    LayerMask mask = LayerMask::FromNames({"Ground", "Wall"});
    EXPECT_TRUE(mask.Contains(ground));
    EXPECT_TRUE(mask.Contains(wall));
    EXPECT_FALSE(mask.Contains(0));
    // Indices on either side of the 0 to 31 range must give a plain false, even though they match
    // no bit of a mask.
    EXPECT_FALSE(mask.Contains(-1));
    EXPECT_FALSE(mask.Contains(32));
    // A default mask includes even the highest layer. The ray tests below depend on this when they
    // pass {} to mean no filtering.
    EXPECT_TRUE(LayerMask{}.Contains(31));
}

TEST_F(PhysicsQueryTest, RayReportsPointNormalDistanceAndObjectFilteredByLayer) {
    SceneObject* ground = Ground();
    SceneObject* wall = Box("Wall", {0, 1, 0}, {1, 2, 1}, "Wall");  // top at y = 2
    RaycastHit hit;

    // The wall stands in the ray's path, but its layer is not in the mask, so the ray goes on to
    // the slab: from y = 5 down to y = 0 is a distance of 5.
    ASSERT_TRUE(Down({0, 5, 0}, LayerMask::FromNames({"Ground"}), hit));
    EXPECT_EQ(hit.Object(), ground);
    EXPECT_EQ(hit.Transform(), &ground->GetTransform());
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 1, 0)), 0.0f, 1e-3f);

    // With both layers allowed the nearest surface wins: the wall's top is 3 m away, the slab 5 m.
    ASSERT_TRUE(Down({0, 5, 0}, LayerMask::FromNames({"Ground", "Wall"}), hit));
    EXPECT_EQ(hit.Object(), wall);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

    // A ray of 2.5 m from y = 5 ends at y = 2.5, half a metre above the wall's top.
    EXPECT_FALSE(Down({0, 5, 0}, LayerMask::FromNames({"Wall"}), hit, 2.5f)) << "too short to reach the wall";
    EXPECT_FALSE(Down({0, 5, 0}, LayerMask::Nothing(), hit));
    // A zero vector cannot be normalised, so the query must report a miss instead of working with
    // an undefined direction.
    EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, 0, 0}, 100.0f, {}, hit)) << "zero direction";

    // A side ray with a long direction vector: the distance is in metres.
    ASSERT_TRUE(physics().Raycast({-5, 1, 0}, {10, 0, 0}, 100.0f, LayerMask::FromNames({"Wall"}), hit));
    // From x = -5 to the wall's face at x = -0.5 is 4.5 m. Measured in lengths of the direction
    // vector, which is 10 long, it would come out as 0.45.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(-1, 0, 0)), 0.0f, 1e-3f);

    // The results come sorted by distance, not by creation: the wall was made second but is met
    // first. Leaving out the mask takes in both layers.
    std::vector<RaycastHit> all = physics().RaycastAll({0, 5, 0}, kDown, 100.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Object(), wall);
    EXPECT_EQ(all[1].Object(), ground);
}

TEST_F(PhysicsQueryTest, RaysPassThroughTriggersAndStartInsideVolumes) {
    SceneObject* ground = Ground();
    // The zone fills y = 1 to 3, right in the ray's path, and shares the slab's layer. Only its
    // trigger flag can therefore explain why the rays below ignore it.
    Box("Zone", {0, 2, 0}, {4, 2, 4}, "Ground", true);
    RaycastHit hit;
    ASSERT_TRUE(Down({0, 5, 0}, {}, hit));
    EXPECT_EQ(hit.Object(), ground);
    // RaycastAll leaves triggers out as well, so the slab is its single hit.
    EXPECT_EQ(physics().RaycastAll({0, 5, 0}, kDown, 100.0f).size(), 1u);

    // From inside the slab the ray meets nothing below it.
    EXPECT_FALSE(Down({0, -0.5f, 0}, {}, hit));
}

// World scale and rotation shape the volume; probing just inside and just
// outside its edge with vertical rays shows its extent on X and Z.
struct ShapeCase {
    const char* name;
    // Runs on a fresh object before the first query, so a case may set scale, rotation and
    // collider fields in whatever order it wants to prove.
    std::function<void(SceneObject&)> build;
    float halfX, halfZ;  // expected extent at y = 0 along each axis
    // World X of the volume's centre, for cases that shift it. There is no counterpart for Z, so
    // each shape must be centred on z = 0.
    float centerX = 0.0f;
    // GoogleTest finds this function by argument-dependent lookup and prints the case name in
    // failure messages instead of the raw bytes of the struct.
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsShapeExtent : public PhysicsQueryTest, public ::testing::WithParamInterface<ShapeCase> {};

// Each edge is bracketed by two rays 5 cm to either side. With halfX = 2 they fall at x = 1.95,
// which must hit, and x = 2.05, which must miss. The positive side alone is probed, so a wrong
// centre shows up as a wrong edge.
TEST_P(PhysicsShapeExtent, VerticalRaysFindTheEdges) {
    const ShapeCase& c = GetParam();
    SceneObject* o = scene.CreateObject("Shape");
    c.build(*o);
    RaycastHit hit;
    auto hits = [&](float x, float z) { return Down({x, 5, z}, {}, hit); };
    EXPECT_TRUE(hits(c.centerX + c.halfX - 0.05f, 0));
    EXPECT_FALSE(hits(c.centerX + c.halfX + 0.05f, 0));
    EXPECT_TRUE(hits(c.centerX, c.halfZ - 0.05f));
    EXPECT_FALSE(hits(c.centerX, c.halfZ + 0.05f));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsShapeExtent,
    ::testing::Values(
        ShapeCase{"BoxNonUniformScale",
                  [](SceneObject& o) {
                      // The default box is 1 m on each side, so the scale gives 4 by 2 m and half
                      // extents of 2 and 1.
                      o.GetTransform().SetLocalScale({4, 1, 2});
                      o.AddComponent<BoxCollider>();
                  },
                  2.0f, 1.0f},
        ShapeCase{"BoxScaledThenTurned",
                  [](SceneObject& o) {
                      // Scale applies along the box's own axes before the turn. The box becomes 4
                      // m by 0.5 m, and the quarter turn about Y then swaps them, leaving 0.25 on
                      // X and 2 on Z. Scaling after the turn would give 1 and 0.5 instead.
                      o.GetTransform().SetLocalScale({4, 1, 1});
                      o.GetTransform().SetLocalEulerAngles({0, 90, 0});
                      o.AddComponent<BoxCollider>()->size = {1, 1, 0.5f};
                  },
                  0.25f, 2.0f},
        ShapeCase{"BoxUnderScaledParent",
                  [](SceneObject& o) {
                      // The parent's scale stretches both the child's size and its collider's
                      // centre. The volume is 3 m wide around x = 1.5, so it spans 0 to 3 and the
                      // probes fall at 2.95 and 3.05.
                      o.GetTransform().SetLocalScale({3, 1, 1});
                      SceneObject* child = o.GetScene().CreateObject("Child", &o.GetTransform());
                      child->AddComponent<BoxCollider>()->center = {0.5f, 0, 0};  // 1.5 m in world
                  },
                  1.5f, 0.5f, 1.5f},
        ShapeCase{"BoxRescaledAfterJoining",
                  [](SceneObject& o) {
                      o.AddComponent<BoxCollider>();
                      // The scale is set after the collider is added and must still count: 6 m
                      // wide gives a half extent of 3.
                      o.GetTransform().SetLocalScale({6, 1, 1});
                  },
                  3.0f, 0.5f},
        ShapeCase{"SphereTakesTheLargestAxis",
                  [](SceneObject& o) {
                      // A sphere cannot stretch along one axis, so the largest scale applies to
                      // all of it: radius 0.5 times 3 gives 1.5 on X too, although the scale there
                      // is 1.
                      o.GetTransform().SetLocalScale({1, 1, 3});
                      o.AddComponent<SphereCollider>();
                  },
                  1.5f, 1.5f},
        ShapeCase{"CapsuleAlongX",
                  [](SceneObject& o) {
                      auto* c = o.AddComponent<CapsuleCollider>();
                      // Direction 0 lays the capsule along X. The height is the full length
                      // including the round caps, so it reaches 1.5 on X, while Z shows the
                      // default radius of 0.5.
                      c->direction = 0;
                      c->height = 3.0f;
                  },
                  1.5f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueryTest, FieldsChangedAtRunTimeApplyOnRequest) {
    SceneObject* o = Box("Block", {0, 0, 0}, {1, 1, 1});
    auto* box = o->GetComponent<BoxCollider>();
    RaycastHit hit;
    // This first query builds the volume with the old size, so what follows tests a change to an
    // existing volume.
    ASSERT_TRUE(Down({0, 5, 0}, {}, hit));
    box->size = {1, 4, 1};
    // Field writes are passed on to the built volume by this call. The box is centred on y = 0, so
    // a height of 4 puts its top at y = 2.
    box->ApplyChanges();
    ASSERT_TRUE(Down({0, 5, 0}, {}, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    box->isTrigger = true;
    box->ApplyChanges();
    EXPECT_FALSE(Down({0, 5, 0}, {}, hit));
}

TEST_F(PhysicsQueryTest, WithoutAutoSyncMovesShowOnlyAfterAStepOrSync) {
    physics().autoSyncTransforms = false;
    SceneObject* ground = Ground();
    RaycastHit hit;
    EXPECT_FALSE(Down({0, 5, 0}, {}, hit)) << "a new volume is built at the next sync";
    physics().SyncTransforms();
    EXPECT_TRUE(Down({0, 5, 0}, {}, hit));

    // The slab is 20 m wide, so at x = 100 it covers 90 to 110 and is well clear of the ray at x =
    // 0.
    ground->GetTransform().SetPosition({100, -0.5f, 0});
    EXPECT_TRUE(Down({0, 5, 0}, {}, hit)) << "still where it was";
    physics().SyncTransforms();
    EXPECT_FALSE(Down({0, 5, 0}, {}, hit));

    ground->GetTransform().SetPosition({0, -0.5f, 0});
    // The last sync saw the slab far away, so moving it back stays unseen until the next one.
    EXPECT_FALSE(Down({0, 5, 0}, {}, hit));
    scene.Tick(kFrame);  // a step syncs first
    EXPECT_TRUE(Down({0, 5, 0}, {}, hit));

    physics().autoSyncTransforms = true;
    ground->GetTransform().SetPosition({100, -0.5f, 0});
    EXPECT_FALSE(Down({0, 5, 0}, {}, hit)) << "queries sync by themselves";
}

TEST_F(PhysicsQueryTest, MovingAParentMovesChildVolumesForQueries) {
    SceneObject* platform = scene.CreateObject("Platform");
    SceneObject* deck = scene.CreateObject("Deck", &platform->GetTransform());
    deck->GetTransform().SetLocalPosition({0, -0.5f, 0});
    deck->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Down({0, 5, 0}, {}, hit));
    // The deck hangs 0.5 m below the platform and is 1 m thick, so its top is level with the
    // platform's origin, here y = 2.
    platform->GetTransform().SetPosition({10, 2, 0});
    EXPECT_FALSE(Down({0, 5, 0}, {}, hit));
    ASSERT_TRUE(Down({10, 5, 0}, {}, hit));
    EXPECT_EQ(hit.Object(), deck);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

    // A body moved by code is a placement like any other.
    auto* body = platform->AddComponent<Rigidbody>();
    body->MovePosition({-10, 0, 0});
    // The new position must be readable at once, without waiting for a physics step.
    EXPECT_EQ(body->Position(), glm::vec3(-10, 0, 0));
    ASSERT_TRUE(Down({-10, 5, 0}, {}, hit));
    // The collider sits on the child and the body on its parent, so the hit has to look up the
    // hierarchy to find the body.
    EXPECT_EQ(hit.Body(), body);
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsSolidsAndTriggersOnTheMask) {
    SceneObject* ground = Ground();
    SceneObject* zone = Box("Zone", {0, 1, 0}, {1, 1, 1}, "Default", true);
    Box("Far", {8, 1, 0}, {1, 1, 1});
    // Sorted names make the comparison independent of the order in which the query returns
    // colliders.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->Owner().Name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The sphere spans y = -0.1 to 1.1, so it dips into the slab and reaches the zone, which
    // starts at y = 0.5. Unlike rays, overlaps report triggers too.
    EXPECT_EQ(names(physics().OverlapSphere({0, 0.5f, 0}, 0.6f)), (std::vector<std::string>{"Ground", "Zone"}));
    EXPECT_EQ(names(physics().OverlapSphere({0, 0.5f, 0}, 0.6f, LayerMask::FromNames({"Ground"}))),
              (std::vector<std::string>{"Ground"}));
    // The lowest point of this sphere is y = 2.6, above the zone's top at 1.5.
    EXPECT_TRUE(physics().OverlapSphere({0, 3, 0}, 0.4f).empty());
    // Deactivating an object takes its volume out of later queries without destroying it.
    zone->SetActive(false);
    EXPECT_EQ(names(physics().OverlapSphere({0, 0.5f, 0}, 0.6f)), (std::vector<std::string>{"Ground"}));
    (void)ground;
}

}  // namespace
