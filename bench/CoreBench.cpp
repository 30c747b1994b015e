// Engine core costs: a frame of many updating objects and a template copy.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/EngineTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/TypeRegistry.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0.0f;
    float speed = 90.0f;
    engine::Ref<engine::Transform> target;
    void Visit(engine::FieldVisitor& v) override {
        Field(v, "speed", speed);
        Field(v, "target", target);
    }

protected:
    void OnUpdate() override { angle += speed * engine::Time::DeltaTime(); }
};

void RegisterBenchTypes() { engine::TypeRegistry::Instance().RegisterComponent<Spinner>("BenchSpinner"); }

// One frame (no physics volumes) of 1,000 objects with an update callback.
void BM_FrameOf1000Updates(benchmark::State& state) {
    RegisterBenchTypes();
    engine::Time::Reset();
    engine::Scene scene;
    for (int i = 0; i < 1000; ++i) scene.CreateObject("Spinner")->AddComponent<Spinner>();
    scene.Tick(1.0f / 60.0f);
    for (auto _ : state) scene.Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000Updates);

// Copying a 50-node template with a component and an internal reference on each node.
void BM_Copy50NodeTemplate(benchmark::State& state) {
    RegisterBenchTypes();
    engine::Time::Reset();
    nlohmann::json root = {{"name", "Section"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 49; ++i)
        root["children"].push_back({{"name", "N" + std::to_string(i)},
                                    {"position", {0, 0, i}},
                                    {"components", {{{"type", "BenchSpinner"}, {"target", "#N0"}}}}});
    engine::AssetDatabase db;
    engine::SceneObject* tpl = db.AddTemplate("bench/Section", root);
    engine::Scene scene;
    for (auto _ : state) {
        engine::SceneObject* copy = scene.Instantiate(*tpl);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        scene.DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
// Fixed iterations: pausing the clock to clear each copy costs more than the copy.
BENCHMARK(BM_Copy50NodeTemplate)->Iterations(5000);

// A template of N drawn nodes copied into a scene, started and destroyed: the
// cost per node must stay flat as N grows (a big copy once took minutes).
void BM_CopyStartDestroyBigTemplate(benchmark::State& state) {
    engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
    engine::Time::Reset();
    const int n = static_cast<int>(state.range(0));
    nlohmann::json root = {{"name", "Big"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < n; ++i)
        root["children"].push_back({{"name", "N" + std::to_string(i)},
                                    {"position", {0, 0, i * 2}},
                                    {"components", {{{"type", "MeshRenderer"}}, {{"type", "BenchSpinner"}}}}});
    RegisterBenchTypes();
    engine::AssetDatabase db;
    engine::SceneObject* tpl = db.AddTemplate("bench/Big", root);
    engine::Scene scene;
    for (auto _ : state) {
        engine::SceneObject* copy = scene.Instantiate(*tpl);
        scene.Tick(1.0f / 60.0f);
        scene.Destroy(copy);
        scene.Tick(1.0f / 60.0f);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CopyStartDestroyBigTemplate)->Arg(1000)->Arg(3000)->Arg(9000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
