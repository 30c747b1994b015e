/*
 * Builds complete runs for tests out of JSON. The free functions return node and asset
 * descriptions; the fixture puts such descriptions into its database and instantiates the run root
 * from there into a scene it owns. A test adds its sections, progression, core and character,
 * calls MakeRun for the run controller, and moves the game on with Frames. In the JSON, "#Name"
 * points at a node inside the same template and "@path" at another asset. Feature switches go
 * through one table that the fixture and the scene's controller share.
 */
#pragma once

// Small run fixtures built in the test: a run root (provider, run controller,
// score) with its container, section templates with an end node, a bare
// character template and an A/B feature table, all through one in-memory
// asset database.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/EngineTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "game/meta/PlayerSkinDef.h"
#include "game/player/Player.h"
#include "game/player/PlayerTypes.h"
#include "game/run/CoreController.h"
#include "game/run/CoreDef.h"
#include "game/run/RunTypes.h"
#include "game/run/Section.h"
#include "game/track/TrackTypes.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/ab/ABFeaturesController.h"
#include "toolkit/ab/ABFeaturesDef.h"

namespace runtest {

using json = nlohmann::json;

// The registry is one object for the whole process while SetUp runs per test, so the flag lets the
// registrations run once. As the function is inline, test files linked into one binary share the
// same flag.
inline void RegisterAll() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = engine::TypeRegistry::Instance();
    engine::RegisterEngineTypes(registry);
    toolkit::RegisterToolkitTypes(registry);
    game::RegisterRunTypes(registry);
    game::RegisterPlayerTypes(registry);
    game::RegisterTrackTypes(registry);
}

// A straight section: its end `length` ahead, turned by `endYaw` degrees.
inline json SectionJson(const std::string& name, int difficulty, float length = 10.0f, float endYaw = 0.0f,
                        json extra = json::object(), json endPos = nullptr) {
    json section = {{"type", "Section"}, {"difficulty", difficulty}, {"endLevel", "#End"}};
    // Merged after the defaults, so `extra` can replace "difficulty" or "endLevel" as well as add
    // fields.
    for (auto& [k, v] : extra.items()) section[k] = v;
    // A given `endPos` wins and `length` is then ignored; without one, the default length of 10
    // puts the end at (0, 0, 10).
    if (endPos.is_null()) endPos = json::array({0, 0, length});
    return {{"name", name},
            {"components", json::array({section})},
            {"children", json::array({{{"name", "End"}, {"position", endPos}, {"rotation", json::array({0, endYaw, 0})}}})}};
}

// A character with what the run reaches into: movement, swerve input,
// richness and the checkpoint memory.
inline json CharacterJson(const std::string& name) {
    // A bare "#" names this same node, where the sibling components sit, and "#toMove" names the
    // child below. That child carries both swerve components, so renaming it means changing the
    // four references in MovePlayer too.
    return {{"name", name},
            {"components",
             json::array({{{"type", "Player"},
                           {"movePlayer", "#"},
                           {"richManagePlayer", "#"},
                           {"checkpointsHandler", "#"}},
                          {{"type", "MovePlayer"},
                           {"swerveInput", "#toMove"},
                           {"swerveSmoothMove", "#toMove"},
                           {"toMove", "#toMove"},
                           {"visualRotation", "#toMove"}},
                          {{"type", "RichManagePlayer"}},
                          {{"type", "CheckpointsHandler"}}})},
            {"children", json::array({{{"name", "toMove"},
                                       {"components", json::array({{{"type", "SwerveXInputHandler"}},
                                                                   {{"type", "SwerveXSmoothMover"}}})}}})}};
}

inline json CoreDefJson(const std::string& progressionPath) {
    // Both start values, 10 and 45, lie between the first two text keys, 0 and 50.
    return {{"type", "CoreDef"},
            {"player", {{"maxValueRich", 100}, {"richValueStart", 10}, {"richValueStartABTestStartRich", 45}}},
            {"progression", "@" + progressionPath},
            {"textByRich", json::array({{{"key", 0}, {"value", {{"text", "BROKE"}}}},
                                        {{"key", 50}, {"value", {{"text", "RICH"}}}},
                                        {{"key", 80}, {"value", {{"text", "MILLIONAIRE"}}}}})}};
}

class RunFixture : public ::testing::Test {
protected:
    // Time and Input hold static state that would carry over from the test before, so they are
    // reset before the scene is built.
    void SetUp() override {
        RegisterAll();
        engine::Time::Reset();
        engine::Input::Reset();
        scene = std::make_unique<engine::Scene>();
        features = std::make_shared<toolkit::ABFeaturesDef>();
        engine::SceneObject* abNode = scene->CreateObject("AB");
        ab = abNode->AddComponent<toolkit::ABFeaturesController>();
        // The controller gets the same table object the fixture keeps, which is how SetFeature can
        // change it later.
        ab->def = features;
    }
    void TearDown() override {
        // The scene goes first, while the database and the feature table are still alive. From
        // here on `ab` dangles.
        scene.reset();
        // The session seed is static too: left set, it would reach the next test.
        engine::Random::SetSessionSeed(std::nullopt);
    }

    // Switches a feature in the shared table, adding it when the id is new. Both paths clear the
    // controller's cache, as an answer it had already looked up could otherwise outlive the
    // change.
    void SetFeature(const std::string& id, bool on) {
        for (auto& f : features->features)
            if (f.id == id) {
                f.defaultOn = on;
                ab->ClearCache();
                return;
            }
        toolkit::ABFeature f;
        f.id = id;
        f.defaultOn = on;
        features->features.push_back(f);
        ab->ClearCache();
    }

    game::Section* Template(const std::string& path, const json& node) {
        // This is the component on the stored template itself; no instance is put into the scene.
        return db.AddTemplate(path, node)->GetComponent<game::Section>();
    }
    // A progression with the given fields over a minimal valid base.
    std::shared_ptr<game::ProgressionDef> Progression(const std::string& path, json fields) {
        json data = {{"type", "ProgressionDef"},
                     {"levels", json::array({{{"levelCount", 1}, {"sectionCount", 3}}})},
                     {"levelsShorter", json::array({{{"levelCount", 1}}})},
                     {"levelsDiffPath", json::array({{{"levelCount", 1}}})}};
        // Replaces whole top-level keys without merging inside them: passing "levels" drops the
        // base entry with its sectionCount of 3.
        for (auto& [k, v] : fields.items()) data[k] = v;
        // The cast gives null if the asset built from the data is not a ProgressionDef, for
        // instance when `fields` overrides "type".
        return std::dynamic_pointer_cast<game::ProgressionDef>(db.AddAsset(path, data));
    }
    std::shared_ptr<game::CoreDef> Core(const std::string& path, const std::string& progressionPath) {
        return std::dynamic_pointer_cast<game::CoreDef>(db.AddAsset(path, CoreDefJson(progressionPath)));
    }

    // The run root: provider, run controller and score on one node, the
    // container as its child. Returns the run controller after its creation.
    game::CoreController* MakeRun(const std::string& corePath, const std::string& skinTemplate) {
        db.AddTemplate("RunRoot",
                       {{"name", "Run"},
                        {"components",
                         json::array({{{"type", "CoreDefProvider"}, {"coreDef", "@" + corePath}},
                                      {{"type", "CoreController"},
                                       {"def", "@" + corePath},
                                       {"scoreController", "#"},
                                       {"dynamicCont", "#Dyn"}},
                                      {{"type", "ScoreController"}}})},
                        {"children", json::array({{{"name", "Dyn"}}})}});
        engine::SceneObject* root = scene->Instantiate(*db.LoadTemplate("RunRoot"));
        game::CoreController* run = root->GetComponent<game::CoreController>();
        // Nothing in the JSON above carries a skin, so it is set by hand. Skin dereferences the
        // loaded template, so `skinTemplate` has to be in the database before MakeRun is called.
        run->SetPlayerSkin(Skin(skinTemplate));
        return run;
    }
    std::shared_ptr<game::PlayerSkinDef> Skin(const std::string& templatePath) {
        auto skin = std::make_shared<game::PlayerSkinDef>();
        // The prefab points into the database's template, not at a character in the scene.
        skin->prefab = db.LoadTemplate(templatePath)->GetComponent<game::Player>();
        return skin;
    }

    static std::vector<std::string> Names(const std::vector<engine::Ref<game::Section>>& list) {
        std::vector<std::string> out;
        // An empty reference still takes its place in the list, so positions stay comparable with
        // the expected names.
        for (const auto& s : list) out.push_back(s ? s->Owner().Name() : "<null>");
        return out;
    }

    void Frames(int n) {
        // A fixed step keeps runs repeatable: Frames(60) is about one second of game time.
        for (int i = 0; i < n; ++i) scene->Tick(1.0f / 60.0f);
    }

    engine::AssetDatabase db;
    std::unique_ptr<engine::Scene> scene;
    std::shared_ptr<toolkit::ABFeaturesDef> features;
    // Owned by the scene's "AB" node, so valid from SetUp until TearDown drops the scene.
    toolkit::ABFeaturesController* ab = nullptr;
};

}  // namespace runtest
