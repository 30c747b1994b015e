// Physics costs on a run-like track: one fixed step with one moving body among
// 500 trigger volumes, and one downward ground ray among 500 volumes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int kVolumes = 500;
constexpr float kSpacing = 2.0f;  // one volume every 2 m along z
constexpr float kTrackLength = kVolumes * kSpacing;

// Counts what reaches the runner, as a gameplay handler would.
class HitCounter : public engine::Component {
public:
    long long enters = 0, leaves = 0;
    void OnTriggerEnter(engine::Collider&) override { ++enters; }
    void OnTriggerLeave(engine::Collider&) override { ++leaves; }
};

float LaneX(int i) { return static_cast<float>((i * 37) % 7) - 3.0f; }  // spread over [-3, 3]

// Pickup-like trigger boxes along the track; with `groundEvery` > 0, every
// n-th volume is instead a solid ground tile under the track.
void BuildTrack(engine::Scene& scene, int groundEvery) {
    const int ground = engine::Layers::NameToLayer("Ground");
    for (int i = 0; i < kVolumes; ++i) {
        engine::SceneObject* o = scene.CreateObject("Volume");
        auto* box = o->AddComponent<engine::BoxCollider>();
        const float z = static_cast<float>(i) * kSpacing;
        if (groundEvery > 0 && i % groundEvery == 0) {
            o->SetLayer(ground);
            o->GetTransform().SetPosition({0.0f, -0.5f, z});
            box->size = {8.0f, 1.0f, kSpacing * static_cast<float>(groundEvery)};
        } else {
            o->GetTransform().SetPosition({LaneX(i), 0.5f, z});
            box->isTrigger = true;
        }
    }
}

engine::Rigidbody* AddRunner(engine::Scene& scene) {
    engine::SceneObject* runner = scene.CreateObject("Runner");
    auto* body = runner->AddComponent<engine::Rigidbody>();
    auto* capsule = runner->AddComponent<engine::CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0.0f, 0.9f, 0.0f};
    runner->AddComponent<HitCounter>();
    return body;
}

// The runner advances 0.15 m per step (9 m/s at 60 Hz) while weaving across
// the lanes, so it keeps entering and leaving volumes.
glm::vec3 RunnerAt(long long step) {
    const float z = std::fmod(static_cast<float>(step) * 0.15f, kTrackLength);
    return {3.0f * std::sin(static_cast<float>(step) * 0.02f), 0.0f, z};
}

void ReportContacts(benchmark::State& state, engine::Rigidbody* body) {
    auto* counter = body->Owner().GetComponent<HitCounter>();
    state.counters["enters/step"] = benchmark::Counter(static_cast<double>(counter->enters) /
                                                       static_cast<double>(state.iterations()));
}

// PhysicsWorld::Step alone: sync, pair finding and contact dispatch.
void BM_PhysicsStep500Triggers(benchmark::State& state) {
    engine::Time::Reset();
    engine::Scene scene;
    BuildTrack(scene, 0);
    engine::Rigidbody* body = AddRunner(scene);
    engine::PhysicsWorld& physics = scene.Physics();
    physics.Step();
    long long step = 0;
    for (auto _ : state) {
        body->MovePosition(RunnerAt(++step));
        physics.Step();
    }
    ReportContacts(state, body);
}
BENCHMARK(BM_PhysicsStep500Triggers);

// A whole frame with exactly one fixed step: the scene's fixed cycle, the
// physics step and the rest of the frame.
void BM_PhysicsFrame500Triggers(benchmark::State& state) {
    engine::Time::Reset();
    engine::Scene scene;
    BuildTrack(scene, 0);
    engine::Rigidbody* body = AddRunner(scene);
    scene.Tick(1.0f / 60.0f);
    long long step = 0;
    for (auto _ : state) {
        body->MovePosition(RunnerAt(++step));
        scene.Tick(1.0f / 60.0f);
    }
    ReportContacts(state, body);
}
BENCHMARK(BM_PhysicsFrame500Triggers);

// One downward ground ray from the runner among 500 volumes (one in five a
// ground tile, the rest triggers), the way the runner finds the ground each
// step. Arg 1: with automatic transform sync (checks every volume for moves
// first); arg 0: synced at the steps only.
void BM_PhysicsRaycastDown500(benchmark::State& state) {
    engine::Time::Reset();
    engine::Scene scene;
    BuildTrack(scene, 5);
    engine::Rigidbody* body = AddRunner(scene);
    engine::PhysicsWorld& physics = scene.Physics();
    physics.autoSyncTransforms = state.range(0) != 0;
    for (int i = 0; i < 10; ++i) physics.Step();  // the track settles as in a running level
    const engine::LayerMask ground = engine::LayerMask::FromNames({"Ground"});
    long long step = 0, hits = 0;
    engine::RaycastHit hit;
    for (auto _ : state) {
        const glm::vec3 from = RunnerAt(++step) + glm::vec3(0.0f, 1.0f, 0.0f);
        hits += physics.Raycast(from, {0.0f, -1.0f, 0.0f}, 5.0f, ground, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit ratio"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
    (void)body;
}
BENCHMARK(BM_PhysicsRaycastDown500)->Arg(1)->Arg(0);

// A section warming up: 500 new volumes built and settled by the first
// steps after they join.
void BM_PhysicsJoin500Volumes(benchmark::State& state) {
    engine::Time::Reset();
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<engine::Scene>();
        BuildTrack(*scene, 5);
        AddRunner(*scene);
        state.ResumeTiming();
        for (int i = 0; i < 3; ++i) scene->Physics().Step();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhysicsJoin500Volumes)->Unit(benchmark::kMicrosecond);

}  // namespace
