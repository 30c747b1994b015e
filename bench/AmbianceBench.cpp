// What an ambiance change costs on the shipped game scene: the special
// materials recoloured, sky and fog set, and every applier of the warmed-up
// level told (shown and hidden elements, particle colours, props swapped).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "automation/GameHost.h"
#include "bench/BenchHost.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/AssetDatabase.h"
#include "game/ambiance/AmbianceController.h"
#include "game/ambiance/AmbianceHide.h"
#include "game/ambiance/AmbianceShow.h"
#include "game/ambiance/AmbiantParticleColor.h"
#include "game/run/CoreController.h"
#include "game/track/AmbiancePrefabSpawner.h"

namespace {

using json = nlohmann::json;

automation::HostOptions Options(const char* tag) { return BenchHostOptions(tag); }

// The shipped game with its level warmed up. Until the shipped scene has an
// ambiance controller, one is added over the shipped special materials with
// two ambiances that differ in every colour and prop.
struct AmbianceGame {
    std::unique_ptr<automation::GameHost> host;
    game::AmbianceController* controller = nullptr;
    bool shipped = false;

    explicit AmbianceGame(const char* tag) {
        host = std::make_unique<automation::GameHost>(Options(tag));
        host->RunFrame();
        controller = game::AmbianceController::Instance();
        shipped = controller != nullptr;
        if (!controller) controller = AddController();
        host->Core()->Warmup(0);
        host->RunFrame();  // the appliers start
    }

    game::AmbianceController* AddController() {
        engine::AssetDatabase& db = engine::AssetDatabase::Default();
        db.AddAsset("bench/fog", {{"type", "FogDistance"}, {"start", 45}, {"end", 140}});
        auto ambiance = [&](const std::string& name, const char* tint, const char* prop) {
            json colors = json::array();
            for (const char* id : {"ground", "stripe", "wall", "trim", "prop_a", "prop_b"})
                colors.push_back({{"id", id}, {"color", tint}, {"texture", ""}, {"colorEmission", {0, 0, 0, 1}}});
            db.AddAsset("bench/" + name, {{"type", "AmbianceDef"},
                                          {"skyPano", "textures/sky/" + name},
                                          {"fogColor", tint},
                                          {"specialColors", colors},
                                          {"specialPrefabs", json::array({{{"id", "side"}, {"prefab", prop},
                                                                           {"offsetMin", {0, 0, -2}},
                                                                           {"offsetMax", {0, 0, 2}}}})},
                                          {"showElementsIds", {name}},
                                          {"hiddenElementsIds", {name}}});
        };
        ambiance("Day", "#EEF1F6", "@track/props/Palm");
        ambiance("Night", "#203050", "@track/props/CashPile");
        json mats = json::array();
        for (auto [id, path] : {std::pair{"ground", "@materials/ground"}, {"stripe", "@materials/ground_stripe"},
                                {"wall", "@materials/wall"}, {"trim", "@materials/wall_trim"},
                                {"prop_a", "@materials/prop_a"}, {"prop_b", "@materials/prop_b"}})
            mats.push_back({{"id", id}, {"materialRef", path}, {"flippable", true}});
        auto def = std::dynamic_pointer_cast<game::AmbiancesDef>(
            db.AddAsset("bench/Ambiances", {{"type", "AmbiancesDef"},
                                            {"defaultFogDistance", "@bench/fog"},
                                            {"ambiances", {"@bench/Day", "@bench/Night"}},
                                            {"specialsMatRef", mats}}));
        engine::SceneObject* node = host->GetScene().CreateObject("AmbianceController");
        node->SetActive(false);
        auto* c = node->AddComponent<game::AmbianceController>();
        c->ambiancesDef = def;
        c->skyMatRef = db.Load<engine::Material>("materials/sky");
        node->SetActive(true);
        return c;
    }

    // A level's worth of appliers under the level's container, for a scene
    // whose content has none yet: per section a shown and a hidden element,
    // a random show of four, a particle colour and two props. They start at
    // the next frame, as a warmed-up section's do.
    void AddAppliers(int sections) {
        engine::Transform* level = host->Core()->dynamicCont.Get();
        engine::Scene& scene = host->GetScene();
        for (int s = 0; s < sections; ++s) {
            engine::SceneObject* root = scene.CreateObject("Appliers", level);
            root->SetActive(false);
            auto node = [&](const char* name) { return scene.CreateObject(name, &root->GetTransform()); };
            engine::SceneObject* shown = node("Shown");
            shown->AddComponent<engine::MeshRenderer>();
            shown->AddComponent<game::AmbianceShow>()->id = "Day";
            engine::SceneObject* hidden = node("Hidden");
            hidden->AddComponent<engine::MeshRenderer>();
            hidden->AddComponent<game::AmbianceHide>()->id = "Night";
            engine::SceneObject* random = node("Random");
            auto* show = random->AddComponent<game::AmbianceShow>();
            show->id = "Day";
            show->randomShow = true;
            for (int i = 0; i < 4; ++i) scene.CreateObject("Choice", &random->GetTransform());
            engine::SceneObject* sparks = node("Sparks");
            sparks->AddComponent<engine::ParticleSystem>();
            sparks->AddComponent<game::AmbiantParticleColor>()->id = "prop_a";
            for (int i = 0; i < 2; ++i) node("Side")->AddComponent<game::AmbiancePrefabSpawner>()->prefabId = "side";
            root->SetActive(true);
        }
    }

    void Count(benchmark::State& state) const {
        state.counters["listeners"] = static_cast<double>(controller->OnAmbianceChange.ListenerCount());
        state.counters["special_mats"] = static_cast<double>(controller->SpecialMats().size());
        state.counters["shipped_controller"] = shipped ? 1 : 0;
    }
};

// Alternates between two ambiances on the warmed-up level, as the debug
// panel's forcing or a block boundary would: every listener runs.
void Change(benchmark::State& state, AmbianceGame& game) {
    const int block = std::max(1, game.controller->changeAmbianceSectionCount);
    std::int64_t i = 0;
    for (auto _ : state) game.controller->SetLevelIdx((i++ % 2) * block, false, true, false);
    game.Count(state);
}

void BM_AmbianceChange(benchmark::State& state) {
    AmbianceGame game("ambiance");
    Change(state, game);
}
BENCHMARK(BM_AmbianceChange)->Unit(benchmark::kMicrosecond);

// The same with eight sections' worth of appliers added to the level.
void BM_AmbianceChangeWithAppliers(benchmark::State& state) {
    AmbianceGame game("ambiance-appliers");
    game.AddAppliers(8);
    game.host->RunFrame();
    Change(state, game);
}
BENCHMARK(BM_AmbianceChangeWithAppliers)->Unit(benchmark::kMicrosecond);

// A warm-up with the ambiance applied and eight sections of appliers
// created, started and retired each time.
void BM_LevelWarmupWithAppliers(benchmark::State& state) {
    AmbianceGame game("ambiance-warmup");
    game::CoreController& core = *game.host->Core();
    std::int64_t level = 0;
    for (auto _ : state) {
        core.Warmup(level++ % 20);
        game.AddAppliers(8);
        state.PauseTiming();
        game.host->RunFrame();  // the frame that starts them and retires the previous level's objects
        state.ResumeTiming();
    }
    game.Count(state);
}
BENCHMARK(BM_LevelWarmupWithAppliers)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
