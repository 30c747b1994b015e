#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"

using namespace engine;
using namespace coretest;

namespace {

// GetComponent remembers its answers per object; these check that what it
// remembers never outlives a change of the component list.
class CoreLookupTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    Scene scene;
};

class Other : public Component {};

// A component reached through a second base: the answer must point at that
// base, not at the component's start.
class Side {
public:
    virtual ~Side() = default;
    int side = 7;
};
class Both : public Component, public Side {};

template <int N>
class Kind : public Component {};

// On destruction, asks its object for an Other (the object is being torn
// down around it).
class AsksOnDestruction : public Component {
public:
    static inline std::vector<bool> sawOther;
    ~AsksOnDestruction() override { sawOther.push_back(Owner().GetComponent<Other>() != nullptr); }
};

TEST_F(CoreLookupTest, AnswersFollowComponentsAddedAndDestroyed) {
    SceneObject* o = scene.CreateObject("A");
    EXPECT_EQ(o->GetComponent<Other>(), nullptr);  // a miss, remembered
    auto* first = o->AddComponent<Other>();
    EXPECT_EQ(o->GetComponent<Other>(), first);
    auto* second = o->AddComponent<Other>();
    EXPECT_EQ(o->GetComponent<Other>(), first);  // the first one still

    // A deferred destruction hides the component at once.
    scene.Destroy(first);
    EXPECT_EQ(o->GetComponent<Other>(), second);
    scene.Tick(kFrame);
    EXPECT_EQ(o->GetComponent<Other>(), second);
    EXPECT_EQ(o->Components().size(), 2u);

    scene.DestroyImmediate(second);
    EXPECT_EQ(o->GetComponent<Other>(), nullptr);
    EXPECT_EQ(o->GetComponent<Transform>(), &o->GetTransform());
}

TEST_F(CoreLookupTest, AnObjectBeingDestroyedHidesEveryComponentBelowIt) {
    SceneObject* parent = scene.CreateObject("Parent");
    SceneObject* child = scene.CreateObject("Child", &parent->GetTransform());
    auto* other = child->AddComponent<Other>();
    EXPECT_EQ(child->GetComponent<Other>(), other);
    scene.Destroy(parent);
    EXPECT_EQ(child->GetComponent<Other>(), nullptr);
    EXPECT_EQ(parent->GetComponentInChildren<Other>(Search{true, true}), nullptr);
}

TEST_F(CoreLookupTest, BasesAndSideInterfacesGetTheirOwnPointer) {
    SceneObject* o = scene.CreateObject("A");
    auto* both = o->AddComponent<Both>();
    Side* side = o->GetComponent<Side>();
    ASSERT_EQ(side, static_cast<Side*>(both));
    EXPECT_EQ(side->side, 7);
    EXPECT_EQ(o->GetComponent<Side>(), side);  // remembered, still adjusted
    EXPECT_EQ(o->GetComponent<const Side>(), side);
    EXPECT_EQ(o->GetComponent<Component>(), &o->GetTransform());
    EXPECT_EQ(o->GetComponent<Both>(), both);
}

TEST_F(CoreLookupTest, MoreTypesThanItRemembersStillAnswerRight) {
    SceneObject* o = scene.CreateObject("A");
    auto* k1 = o->AddComponent<Kind<1>>();
    auto* k4 = o->AddComponent<Kind<4>>();
    auto* k9 = o->AddComponent<Kind<9>>();
    auto* k11 = o->AddComponent<Kind<11>>();
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(o->GetComponent<Kind<0>>(), nullptr);
        EXPECT_EQ(o->GetComponent<Kind<1>>(), k1);
        EXPECT_EQ(o->GetComponent<Kind<2>>(), nullptr);
        EXPECT_EQ(o->GetComponent<Kind<3>>(), nullptr);
        EXPECT_EQ(o->GetComponent<Kind<4>>(), k4);
        EXPECT_EQ(o->GetComponent<Kind<5>>(), nullptr);
        EXPECT_EQ(o->GetComponent<Kind<6>>(), nullptr);
        EXPECT_EQ(o->GetComponent<Kind<7>>(), nullptr);
        EXPECT_EQ(o->GetComponent<Kind<8>>(), nullptr);
        EXPECT_EQ(o->GetComponent<Kind<9>>(), k9);
        EXPECT_EQ(o->GetComponent<Kind<10>>(), nullptr);
        EXPECT_EQ(o->GetComponent<Kind<11>>(), k11);
    }
    scene.DestroyImmediate(k4);
    EXPECT_EQ(o->GetComponent<Kind<4>>(), nullptr);
    EXPECT_EQ(o->GetComponent<Kind<9>>(), k9);
}

TEST_F(CoreLookupTest, ComponentsTornDownWithTheirObjectAreNotFoundByThoseLeft) {
    AsksOnDestruction::sawOther.clear();
    SceneObject* o = scene.CreateObject("A");
    o->AddComponent<AsksOnDestruction>();  // torn down after the Other below
    o->AddComponent<Other>();
    ASSERT_NE(o->GetComponent<Other>(), nullptr);  // remembered before the end
    scene.DestroyImmediate(o);
    EXPECT_EQ(AsksOnDestruction::sawOther, std::vector<bool>{false});
}

}  // namespace
