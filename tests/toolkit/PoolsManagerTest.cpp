/*
 * Checks the pooling of scene objects: handing copies out, taking them back, preloading, clearing
 * and releasing after a delay. Templates live in one scene and their copies in another, and the
 * manager is reached through static calls, so a test that wants pooling creates it with
 * MakeManager before its first Take. Used copies hang under the level, while released ones wait
 * inactive under the container. A Probe on the template's root and another on an inactive child
 * count the callbacks that reach a copy. Destruction is checked after a scene.Tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/serial/TypeRegistry.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/pool/DelayedDestroy.h"
#include "toolkit/pool/PooledObject.h"
#include "toolkit/pool/PooledObjectListener.h"
#include "toolkit/pool/PoolsManager.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;
using engine::SceneObject;
using engine::Time;
using engine::Transform;
using toolkit::PooledObject;
using toolkit::PoolsManager;

constexpr float kFrame = 1.0f / 60.0f;

// Counts creation callbacks and hand-overs of the object it sits on.
class Probe : public engine::Component, public toolkit::PooledObjectListener {
public:
    int created = 0, resets = 0, releases = 0;
    void OnRelease() override { ++releases; }
    void OnReset() override { ++resets; }

protected:
    void OnCreate() override { ++created; }
};

// Starts routines on behalf of a test.
class Runner : public engine::Component {};

class PoolsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // The registry is one shared instance while SetUp runs for every test, so registering the
        // same types again has to be harmless.
        auto& registry = engine::TypeRegistry::Instance();
        toolkit::RegisterToolkitTypes(registry);
        registry.RegisterComponent<Probe>("PoolTestProbe");
        registry.RegisterComponent<Runner>("PoolTestRunner");

        coin = MakeTemplate("Coin", true);
        // A listener on an inactive child: it must be told as well.
        SceneObject* hidden = store.CreateObject("Hidden", &coin->GetTransform());
        hidden->SetActive(false);
        hidden->AddComponent<Probe>();
        plain = MakeTemplate("Rock", false);
        level = scene.CreateObject("Level");
    }
    void TearDown() override { Time::Reset(); }

    SceneObject* MakeTemplate(const std::string& name, bool pooled) {
        SceneObject* t = store.CreateObject(name);
        if (pooled) t->AddComponent<PooledObject>();
        t->AddComponent<Probe>();
        return t;
    }
    // A pool manager set up before its creation runs, as the scene data does.
    PoolsManager* MakeManager(std::vector<toolkit::PreloadPrefab> preload = {}) {
        SceneObject* o = scene.CreateObject("Pools");
        // Creation waits for activation, so the container and the preload list must be assigned
        // before SetActive(true); otherwise preloading would run without them.
        o->SetActive(false);
        container = scene.CreateObject("Free", &o->GetTransform());
        auto* m = o->AddComponent<PoolsManager>();
        m->poolsContainer = &container->GetTransform();
        m->preloadPrefabs = std::move(preload);
        o->SetActive(true);
        return m;
    }
    SceneObject* Take(SceneObject& prefab, bool startActive = true, glm::vec3 at = glm::vec3(0.0f)) {
        // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
        return PoolsManager::InstantiatePrefab(prefab, &level->GetTransform(), at, glm::quat(1, 0, 0, 0), startActive);
    }
    static std::vector<Probe*> Probes(SceneObject& o) {
        // The search includes inactive objects, or the hidden child's probe would be missed. Tests
        // rely on the order: index 0 is the root's probe, index 1 the hidden child's.
        return o.GetComponentsInChildren<Probe>(engine::Search{true, true});
    }
    const toolkit::Pool& PoolOf(PoolsManager& m, SceneObject& prefab) {
        // Expects the pool to exist already, from a hand-out or a preload. The result refers into
        // the manager, so a test that keeps it sees later changes.
        return m.Pools().at(PoolsManager::GetPrefabPoolId(*prefab.GetComponent<PooledObject>()));
    }

    // Holds the templates and is not ticked by the tests. Being declared before the other scene it
    // is destroyed after it, so the templates outlive their copies.
    engine::Scene store{false};
    engine::Scene scene;
    SceneObject* coin = nullptr;
    SceneObject* plain = nullptr;
    SceneObject* level = nullptr;
    SceneObject* container = nullptr;
};

TEST_F(PoolsManagerTest, TemplateWithoutMarkerIsCopiedAndLaterDestroyed) {
    MakeManager();
    LogCapture logs;
    SceneObject* rock = Take(*plain, true, {1, 2, 3});
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetTransform().Parent(), &level->GetTransform());
    EXPECT_EQ(rock->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    Ref<SceneObject> ref(rock);
    // Without a pool marker, releasing means destroying. The Tick lets the destruction finish,
    // after which the Ref tests false.
    PoolsManager::ReleaseObject(*rock);
    scene.Tick(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(logs.Lines().empty());
}

TEST_F(PoolsManagerTest, CopiesAreNamedInOrderAndReusedOldestFreeFirst) {
    PoolsManager* m = MakeManager();
    SceneObject* a = Take(*coin, true, {0, 1, 0});
    SceneObject* b = Take(*coin);
    EXPECT_EQ(a->Name(), "Coin_0");
    EXPECT_EQ(b->Name(), "Coin_1");
    EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(0, 1, 0));

    // The release order sets the reuse order: a goes back first, so the next request gets a and
    // leaves b at the front of the free list.
    PoolsManager::ReleaseObject(*a);
    PoolsManager::ReleaseObject(*b);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().Parent(), &container->GetTransform());
    EXPECT_FALSE(a->GetComponent<PooledObject>()->Used());

    SceneObject* again = Take(*coin);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->GetTransform().Parent(), &level->GetTransform());
    const toolkit::Pool& pool = PoolOf(*m, *coin);
    // The total covers used and free copies alike: a is in use and b is free, which makes 2.
    EXPECT_EQ(pool.totalObjectsCount, 2);
    ASSERT_EQ(pool.freeObjects.size(), 1u);
    EXPECT_EQ(pool.freeObjects.front().Get(), b->GetComponent<PooledObject>());
    // Each hand-out and return reached every listener, the inactive one too.
    for (Probe* p : Probes(*a)) {
        // Copy a was handed out twice but returned once, hence 2 resets and 1 release.
        EXPECT_EQ(p->resets, 2);
        EXPECT_EQ(p->releases, 1);
    }
}

TEST_F(PoolsManagerTest, PreloadCreatesFreeInactiveCopiesUnderTheContainer) {
    PoolsManager* m = MakeManager({toolkit::PreloadPrefab{coin->GetComponent<PooledObject>(), 3}});
    ASSERT_EQ(container->GetTransform().ChildCount(), 3);
    for (Transform* t : container->GetTransform().Children()) {
        EXPECT_FALSE(t->Owner().ActiveSelf());
        EXPECT_FALSE(t->Owner().GetComponent<PooledObject>()->Used());
    }
    const toolkit::Pool& pool = PoolOf(*m, *coin);
    EXPECT_EQ(pool.freeObjects.size(), 3u);
    EXPECT_TRUE(pool.usedObjets.empty());
    EXPECT_EQ(pool.totalObjectsCount, 3);

    // Preloaded copies are numbered from 0 like any other. Taking a free one moves it to the used
    // side and leaves the total at 3.
    EXPECT_EQ(Take(*coin)->Name(), "Coin_0");
    EXPECT_EQ(pool.totalObjectsCount, 3);

    // One copy is in use and two are free at this point. The saved count is 3, so it is the pool's
    // total and not just its free part, and the existing entry is not joined by a second one.
    m->SaveCurrentToPreloading();
    ASSERT_EQ(m->preloadPrefabs.size(), 1u);
    EXPECT_EQ(m->preloadPrefabs[0].preloadCount, 3);
}

TEST_F(PoolsManagerTest, InactiveHandOutWaitsForCreationAndRestoresTheTemplate) {
    MakeManager();
    SceneObject* copy = Take(*coin, false);
    // The template's own active flag must read as before, even though its copy came out inactive.
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_FALSE(copy->ActiveSelf());
    std::vector<Probe*> probes = Probes(*copy);
    ASSERT_EQ(probes.size(), 2u);
    // OnCreate is put off until the copy is first activated, while OnReset has already run. A
    // listener's OnReset therefore cannot count on OnCreate having been called.
    EXPECT_EQ(probes[0]->created, 0);
    // Told of the hand-out although nothing of it is active.
    EXPECT_EQ(probes[0]->resets, 1);
    EXPECT_EQ(probes[1]->resets, 1);

    copy->SetActive(true);
    EXPECT_EQ(probes[0]->created, 1);

    // An inactive template handed out active is born active, and stays inactive itself.
    coin->SetActive(false);
    // The first copy is still in use, so this request has to build a new one from the template
    // that is now inactive.
    SceneObject* second = Take(*coin, true);
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_EQ(Probes(*second)[0]->created, 1);
    EXPECT_FALSE(coin->ActiveSelf());
}

TEST_F(PoolsManagerTest, MisusedReleasesWarnAndChangeNothing) {
    PoolsManager* m = MakeManager();
    SceneObject* a = Take(*coin);
    PoolsManager::ReleaseObject(*a);
    {
        LogCapture logs;
        PoolsManager::ReleaseObject(*a);
        EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Releasing a non used object"));
    }
    // A second entry for the same copy would let the pool hand one object to two callers.
    EXPECT_EQ(PoolOf(*m, *coin).freeObjects.size(), 1u);
    EXPECT_EQ(Probes(*a)[0]->releases, 1);

    SceneObject* b = Take(*coin);
    // Gives the marker an id that no pool has while the object still counts as used, which leads
    // to the second kind of warning.
    b->GetComponent<PooledObject>()->AddToPool(-42);
    LogCapture logs;
    PoolsManager::ReleaseObject(*b);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Releasing used object but no pool found"));
    EXPECT_TRUE(b->ActiveSelf());
    // Copy b is the one free copy taken out again, so the list is empty and stays so because the
    // release was refused.
    EXPECT_TRUE(PoolOf(*m, *coin).freeObjects.empty());
}

TEST_F(PoolsManagerTest, ReleaseAllPooledChildrenFindsEveryDepthAndSkipsFreeOnes) {
    PoolsManager* m = MakeManager();
    SceneObject* branch = scene.CreateObject("Branch", &level->GetTransform());
    SceneObject* top = Take(*coin);
    SceneObject* deep = PoolsManager::InstantiatePrefab(*coin, &branch->GetTransform());
    SceneObject* hidden = Take(*coin, false);
    // Switching the branch off after the hand-out leaves the copy below it used but inactive in
    // the hierarchy, so the release has to search inactive objects too.
    branch->SetActive(false);
    // A free copy parked under the level must be left alone.
    SceneObject* parked = Take(*coin);
    PoolsManager::ReleaseObject(*parked);
    parked->GetTransform().SetParent(&level->GetTransform(), false);
    SceneObject* rock = Take(*plain);
    Ref<SceneObject> rockRef(rock);

    LogCapture logs;
    PoolsManager::ReleaseAllPooledChildren(level->GetTransform());
    // Releasing a free copy logs a warning, so a count of zero shows that the parked one was
    // skipped and not released twice.
    EXPECT_EQ(logs.Count(LogLevel::Warning), 0u);
    for (SceneObject* o : {top, deep, hidden}) {
        EXPECT_FALSE(o->GetComponent<PooledObject>()->Used()) << o->Name();
        EXPECT_EQ(o->GetTransform().Parent(), &container->GetTransform()) << o->Name();
    }
    // Four copies exist: the three just released and the parked one, which was free before.
    EXPECT_EQ(PoolOf(*m, *coin).freeObjects.size(), 4u);
    EXPECT_EQ(Probes(*parked)[0]->releases, 1);
    scene.Tick(kFrame);
    EXPECT_TRUE(rockRef);  // not pooled: not its business
}

TEST_F(PoolsManagerTest, ClearOrphansTheCopiesAndStartsNamingAgain) {
    PoolsManager* m = MakeManager();
    SceneObject* a = Take(*coin);
    SceneObject* b = Take(*coin);
    // Leaves one copy used and one free, so that Clear has to deal with both kinds.
    PoolsManager::ReleaseObject(*b);
    Ref<SceneObject> aRef(a), bRef(b);
    PooledObject* marker = a->GetComponent<PooledObject>();

    LogCapture logs;
    m->Clear();
    // The marker loses its pool id inside Clear, while its object is still there to be read; the
    // object itself is gone after the Tick.
    EXPECT_EQ(marker->PoolId(), -1);
    scene.Tick(kFrame);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    // Destroying a copy that still belongs to a pool logs a warning. None appears here, so Clear
    // must detach the copies before they are destroyed.
    EXPECT_EQ(logs.Count(LogLevel::Warning), 0u);

    const toolkit::Pool& pool = PoolOf(*m, *coin);
    // The pool's entry survives Clear with its counters back at zero, which is why the next copy
    // is Coin_0 again.
    EXPECT_EQ(pool.totalObjectsCount, 0);
    EXPECT_TRUE(pool.freeObjects.empty() && pool.usedObjets.empty());
    EXPECT_EQ(Take(*coin)->Name(), "Coin_0");
}

TEST_F(PoolsManagerTest, DestroyingACopyDirectlyWarnsAndThePoolSkipsIt) {
    MakeManager();
    SceneObject* a = Take(*coin);
    PoolsManager::ReleaseObject(*a);
    LogCapture logs;
    scene.Destroy(a);
    scene.Tick(kFrame);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning,
                              "Pooled object Coin_0destroyed whereas not ready. You should not destroy a pooled , "
                              "but use the PoolsManager"));
    // The dead copy is still listed as free; the next request must not get it.
    SceneObject* next = Take(*coin);
    ASSERT_NE(next, nullptr);
    // Numbering goes on past the dead copy: the name Coin_0 is not given out a second time.
    EXPECT_EQ(next->Name(), "Coin_1");
}

TEST_F(PoolsManagerTest, WithoutManagerPooledTemplatesFallBackToPlainCopies) {
    LogCapture logs;
    SceneObject* copy = PoolsManager::InstantiatePrefab(*coin, &level->GetTransform());
    EXPECT_TRUE(logs.Contains(LogLevel::Warning,
                              "Trying to instantiate a pooled object whereas ther is no PoolsManager in the scene"));
    // An id of -1 marks a copy that belongs to no pool, so releasing it destroys it just like an
    // object without a marker.
    EXPECT_EQ(copy->GetComponent<PooledObject>()->PoolId(), -1);
    Ref<SceneObject> ref(copy);
    PoolsManager::ReleaseObject(*copy);
    scene.Tick(kFrame);
    EXPECT_FALSE(ref);
}

TEST_F(PoolsManagerTest, InstantiatePrefabReturnsTheCopysComponent) {
    MakeManager();
    // This overload takes a component on the template and returns its counterpart on the copy. By
    // default the copy is handed out active, so its OnCreate has run once by the time the call
    // returns.
    Probe* probe = PoolsManager::InstantiatePrefab(*coin->GetComponent<Probe>(), &level->GetTransform());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Owner().Name(), "Coin_0");
    EXPECT_EQ(probe->created, 1);
}

TEST_F(PoolsManagerTest, DelayReleaseObjectWaitsInGameTime) {
    MakeManager();
    SceneObject* a = Take(*coin);
    Runner* runner = scene.CreateObject("Runner")->AddComponent<Runner>();
    runner->StartRoutine(PoolsManager::DelayReleaseObject(*a, 0.5f));
    Time::SetTimeScale(0.0f);
    // A whole second of real time is twice the delay, yet with the time scale at 0 no game time
    // passes and the copy stays in use.
    scene.Tick(1.0f);
    EXPECT_TRUE(a->GetComponent<PooledObject>()->Used());
    Time::SetTimeScale(1.0f);
    // 40 frames of 1/60 s make about 0.67 s of game time, comfortably more than the 0.5 s delay.
    for (int i = 0; i < 40; ++i) scene.Tick(kFrame);
    EXPECT_FALSE(a->GetComponent<PooledObject>()->Used());
}

// One row of timings for the delayed release: the timer's settings, the game's time scale, the
// length of the first frame, and whether the copy should be back in the pool after each of the two
// frames.
struct DelayCase {
    const char* name;
    float delay;
    // When true the timer counts real time and ignores the time scale.
    bool unscaled;
    float timeScale;
    float firstFrame;
    bool releasedAfterFirst;
    bool releasedAfterSecond;  // one more frame of 0.6 s
};

class DelayedDestroyTest : public PoolsManagerTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroyTest, ReleasesItsObjectOnceTheDelayRunsOut) {
    const DelayCase& c = GetParam();
    // The timer has to sit on the template with its settings before the first Take, because the
    // copies are made from it.
    auto* timer = coin->AddComponent<toolkit::DelayedDestroy>();
    timer->delay = c.delay;
    timer->unscaledTime = c.unscaled;
    MakeManager();
    SceneObject* a = Take(*coin);
    auto used = [a] { return a->GetComponent<PooledObject>()->Used(); };
    Time::SetTimeScale(c.timeScale);
    scene.Tick(c.firstFrame);
    // used() is negated because the table states when the copy is released, not when it is in use.
    EXPECT_EQ(!used(), c.releasedAfterFirst);
    scene.Tick(0.6f);
    EXPECT_EQ(!used(), c.releasedAfterSecond);
}

// With a delay of 0.5 s, GameTime has counted 0.25 s after the first frame and 0.85 s after the
// second, so the second frame releases. GameTimeFrozen counts 0 s in both frames and never gets
// there. RealTimeWhileFrozen reaches the same sums as GameTime although the time scale is 0. A
// delay of zero still needs one frame to act.
INSTANTIATE_TEST_SUITE_P(Cases, DelayedDestroyTest,
                         ::testing::Values(DelayCase{"ZeroOnFirstFrame", 0.0f, false, 1.0f, kFrame, true, true},
                                           DelayCase{"GameTime", 0.5f, false, 1.0f, 0.25f, false, true},
                                           DelayCase{"GameTimeFrozen", 0.5f, false, 0.0f, 0.25f, false, false},
                                           DelayCase{"RealTimeWhileFrozen", 0.5f, true, 0.0f, 0.25f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolsManagerTest, DelayedDestroyRestartsWhenHandedOutAgain) {
    auto* timer = coin->AddComponent<toolkit::DelayedDestroy>();
    timer->delay = 0.5f;
    MakeManager();
    SceneObject* a = Take(*coin);
    scene.Tick(0.3f);
    // 0.3 s is short of the 0.5 s delay and 0.6 s is past it, so the second frame releases the
    // copy.
    scene.Tick(0.3f);
    ASSERT_FALSE(a->GetComponent<PooledObject>()->Used());
    // Handed out inactive: the countdown restarts although nothing runs yet.
    ASSERT_EQ(Take(*coin, false), a);
    // The spent countdown is back at its full length before activation, so the restart belongs to
    // the hand-out and not to SetActive.
    EXPECT_FLOAT_EQ(a->GetComponent<toolkit::DelayedDestroy>()->RemainingDelay(), 0.5f);
    a->SetActive(true);
    scene.Tick(0.3f);
    // The first frame leaves 0.2 s to go. Had the old countdown carried over, the copy would have
    // been released here already.
    EXPECT_TRUE(a->GetComponent<PooledObject>()->Used());
    scene.Tick(0.3f);
    EXPECT_FALSE(a->GetComponent<PooledObject>()->Used());
}

}  // namespace
