/*
 * Drives a Scene by hand, one Tick at a time, and checks which component callbacks run, in which
 * order and on which frame. Recorder components append tagged lines to a shared Journal, and the
 * tests compare it with the expected list, often clearing it first to drop set-up entries.
 * Creation and enabling happen inside the call that causes them, while start, updates and deferred
 * destruction wait for a Tick. Other tests cover searches, reparenting, error logging and app
 * notifications.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/platform/Log.h"

using namespace engine;
using namespace coretest;

namespace {

class CoreLifecycleTest : public ::testing::Test {
protected:
    // The clock and the Journal outlive a single test, so leftovers from an earlier one would
    // change the timing and the compared lists.
    void SetUp() override {
        Time::Reset();
        Journal().clear();
        RegisterTestTypes();
    }
    void TearDown() override { Recorder::nextTag = "r"; }
    // The tag has to be set before AddComponent, because on an active object the create and enable
    // entries are journalled inside that call.
    Recorder* Add(SceneObject* o, const std::string& tag) {
        Recorder::nextTag = tag;
        return o->AddComponent<Recorder>();
    }
    Scene scene;
};

// Records when a routine resumes, to place routines within the frame.
class FramePhases : public Recorder {
protected:
    // Both loops run at once up to their first co_await, so starting them journals nothing; the
    // entries come only when the scheduler resumes them.
    void OnStart() override {
        Recorder::OnStart();
        StartRoutine(Loop());
        StartRoutine(AtEnd());
    }
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            Journal().push_back(tag + ".routine");
        }
    }
    Routine AtEnd() {
        for (;;) {
            co_await EndOfFrame();
            Journal().push_back(tag + ".endOfFrame");
        }
    }
};

TEST_F(CoreLifecycleTest, OneFrameRunsItsPhasesInOrder) {
    SceneObject* o = scene.CreateObject("A");
    auto* r = o->AddComponent<FramePhases>();
    r->tag = "a";
    scene.Tick(kFrame);  // first frame: start, then one fixed step at 60 Hz
    // Drops the creation and start entries, so that the second frame shows only the phases that
    // repeat.
    Journal().clear();
    scene.Tick(kFrame);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.fixed", "a.update", "a.routine", "a.late", "a.endOfFrame"}));
}

TEST_F(CoreLifecycleTest, CreationAtOnceStartBeforeFirstUpdate) {
    SceneObject* o = scene.CreateObject("A");
    Add(o, "a");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.create", "a.enable"}));
    scene.Tick(kFrame);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.fixed", "a.update", "a.late"}));
}

class Spawner : public Recorder {
public:
    Ref<SceneObject> spawned;

protected:
    // Spawns once, as the live reference blocks a second spawn. The base OnUpdate is not called,
    // so this component leaves no update entry of its own.
    void OnUpdate() override {
        if (spawned) return;
        SceneObject* o = GetScene().CreateObject("Spawned");
        Recorder::nextTag = "child";
        o->AddComponent<Recorder>();
        spawned = o;
        Journal().push_back("spawner.afterSpawn");
    }
};

TEST_F(CoreLifecycleTest, ObjectCreatedInsideAnUpdateStartsNextFrame) {
    auto* s = scene.CreateObject("S")->AddComponent<Spawner>();
    s->tag = "spawner";
    scene.Tick(kFrame);
    auto frame1 = Filter("child");
    EXPECT_EQ(frame1, (std::vector<std::string>{"child.create", "child.enable"}));
    scene.Tick(kFrame);
    auto all = Filter("child");
    // Guards the index below: entries 0 and 1 are create and enable from the first frame, so the
    // second frame's first entry is number 2.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[2], "child.start");
}

TEST_F(CoreLifecycleTest, InactiveObjectWaitsForItsFirstActivation) {
    SceneObject* parent = scene.CreateObject("P");
    parent->SetActive(false);
    SceneObject* child = scene.CreateObject("C", &parent->GetTransform());
    auto* r = Add(child, "c");
    scene.Tick(kFrame);
    // Under an inactive parent not even the creation callback has run, although the component
    // already exists.
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(r->IsActiveAndEnabled());
    parent->SetActive(true);
    // No Tick lies between the switch and this check: creation and enabling run inside SetActive
    // itself.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.create", "c.enable"}));
    parent->SetActive(false);
    EXPECT_EQ(Journal().back(), "c.disable");
}

TEST_F(CoreLifecycleTest, SwitchedOffBeforeItsFirstFrameItStartsWhenNextSwitchedOn) {
    // A pooled copy: made active, put away at once, handed out frames later.
    SceneObject* o = scene.CreateObject("O");
    Add(o, "o");
    // Creation and enabling have already run here, but start is still owed because no frame has
    // passed.
    o->SetActive(false);
    scene.Tick(kFrame);
    scene.Tick(kFrame);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "o.start"), 0);
    o->SetActive(true);
    scene.Tick(kFrame);
    // Switching off and on again after the start must not earn a second one, which is why the
    // count below stays at 1.
    o->SetActive(false);
    o->SetActive(true);
    scene.Tick(kFrame);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "o.start"), 1);
    const auto start = std::find(Journal().begin(), Journal().end(), "o.start");
    const auto update = std::find(Journal().begin(), Journal().end(), "o.update");
    EXPECT_LT(start, update) << "start runs before its first update";
}

TEST_F(CoreLifecycleTest, DisabledComponentGetsCreationButNoEnableOrUpdate) {
    SceneObject* o = scene.CreateObject("A");
    // The object is switched off first so that the component can be disabled before its creation
    // callback is due. On an active object, Add would have enabled it at once.
    o->SetActive(false);
    auto* r = Add(o, "a");
    r->SetEnabled(false);
    o->SetActive(true);
    scene.Tick(kFrame);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.create"}));
    r->SetEnabled(true);
    scene.Tick(kFrame);
    EXPECT_EQ(Journal()[1], "a.enable");
    EXPECT_EQ(Journal()[2], "a.start");
}

TEST_F(CoreLifecycleTest, DestructionWaitsForTheEndOfTheFrameThenReadsNull) {
    SceneObject* parent = scene.CreateObject("P");
    SceneObject* child = scene.CreateObject("C", &parent->GetTransform());
    Ref<SceneObject> parentRef(parent), childRef(child);
    Ref<Recorder> rec(Add(child, "c"));
    scene.Tick(kFrame);
    Journal().clear();

    // Only the parent is named, yet the child and its component go with it. The next Tick gives
    // the child's component no fixed step or update, just its two farewell calls.
    scene.Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there for the rest of this frame
    EXPECT_TRUE(parent->IsDestroying());
    scene.Tick(kFrame);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(rec);
    // Destroyed objects are no longer updated, and say goodbye once.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.disable", "c.destroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(CoreLifecycleTest, DestroyingAComponentLeavesItsObject) {
    SceneObject* o = scene.CreateObject("A");
    Ref<Recorder> r(Add(o, "a"));
    scene.Destroy(r.Get());
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);  // hidden from look-ups at once
    scene.Tick(kFrame);
    EXPECT_FALSE(r);
    // The one left is the Transform, which counts as a component of its object.
    EXPECT_EQ(o->Components().size(), 1u);
}

TEST_F(CoreLifecycleTest, SearchesHonourInactiveAndSelfSwitches) {
    SceneObject* root = scene.CreateObject("Root");
    Add(root, "root");
    SceneObject* a = scene.CreateObject("A", &root->GetTransform());
    Add(a, "a");
    SceneObject* b = scene.CreateObject("B", &root->GetTransform());
    Add(b, "b");
    b->SetActive(false);
    SceneObject* b1 = scene.CreateObject("B1", &b->GetTransform());
    Add(b1, "b1");

    auto tags = [](const std::vector<Recorder*>& list) {
        std::vector<std::string> out;
        for (auto* r : list) out.push_back(r->tag);
        return out;
    };
    // The first Search flag lets inactive objects in, the second includes the object the search
    // starts from. B1's own switch is on, but it sits below the inactive B, so it drops out
    // together with B when the first flag is false.
    struct Case {
        Search search;
        std::vector<std::string> expected;
    } cases[] = {
        {{false, true}, {"root", "a"}},
        {{true, true}, {"root", "a", "b", "b1"}},
        {{true, false}, {"a", "b", "b1"}},
        {{false, false}, {"a"}},
    };
    for (const Case& c : cases) EXPECT_EQ(tags(root->GetComponentsInChildren<Recorder>(c.search)), c.expected);

    // The second flag is false, so B1's own Recorder is passed over and the nearest parent
    // answers, inactive or not.
    EXPECT_EQ(b1->GetComponentInParent<Recorder>({true, false})->tag, "b");
    EXPECT_EQ(b1->GetComponentInParent<Recorder>({false, false})->tag, "root");  // skips inactive B
    EXPECT_EQ(scene.FindByPath("Root/B/B1"), b1);
}

TEST_F(CoreLifecycleTest, ReparentingKeepsWorldOrLocalPlacement) {
    SceneObject* p = scene.CreateObject("P");
    p->GetTransform().SetLocalPosition({10, 0, 0});
    p->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject* c = scene.CreateObject("C");
    c->GetTransform().SetLocalPosition({1, 0, 0});

    // Keeping the world place means solving for a new local one: the parent sits at 10 with scale
    // 2, so world 1 becomes (1 - 10) / 2 = -4.5.
    c->GetTransform().SetParent(&p->GetTransform(), true);
    EXPECT_NEAR(c->GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(c->GetTransform().LocalPosition().x, -4.5f, 1e-5f);

    c->GetTransform().SetParent(nullptr, true);
    // Keeping the local place moves the object in the world instead: local 1 under the same parent
    // lands at 10 + 2 * 1 = 12.
    c->GetTransform().SetParent(&p->GetTransform(), false);
    EXPECT_NEAR(c->GetTransform().LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(c->GetTransform().Position().x, 12.0f, 1e-5f);

    // The child's scaled offset of (2, 0, 0) turns with the parent to (0, 0, -2), which gives the
    // z checked below.
    p->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    glm::vec3 f = p->GetTransform().Forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);  // yaw +90 turns forward to +X
    EXPECT_NEAR(c->GetTransform().Position().z, -2.0f, 1e-5f);
}

TEST_F(CoreLifecycleTest, ReparentingUnderAnInactiveNodeDisables) {
    SceneObject* off = scene.CreateObject("Off");
    off->SetActive(false);
    SceneObject* o = scene.CreateObject("O");
    Add(o, "o");
    Journal().clear();
    o->GetTransform().SetParent(&off->GetTransform(), false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"o.disable"}));
    // The object's own switch was not touched; it is inactive only through its new parent.
    EXPECT_FALSE(o->ActiveInHierarchy());
}

TEST_F(CoreLifecycleTest, CallbackErrorsAreLoggedAndTheFrameGoesOn) {
    struct Thrower : Recorder {
        void OnUpdate() override { throw std::runtime_error("boom"); }
    };
    // The throwing component is added ahead of A, and A must still get its update within the same
    // Tick.
    scene.CreateObject("T")->AddComponent<Thrower>();
    Add(scene.CreateObject("A"), "a");
    LogCapture log;
    scene.Tick(kFrame);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
    EXPECT_EQ(Filter("a.update").size(), 1u);
}

TEST_F(CoreLifecycleTest, AppNotificationsReachActiveObjectsOnly) {
    struct Listener : Component {
        int pauses = 0;
        void OnAppPause(bool) override { ++pauses; }
    };
    auto* on = scene.CreateObject("On")->AddComponent<Listener>();
    SceneObject* offObject = scene.CreateObject("Off");
    auto* off = offObject->AddComponent<Listener>();
    // Only a switched-off object is tested here; the listener had been active until this line and
    // is still skipped by the notification.
    offObject->SetActive(false);
    scene.NotifyAppPause(true);
    EXPECT_EQ(on->pauses, 1);
    EXPECT_EQ(off->pauses, 0);
}

}  // namespace
