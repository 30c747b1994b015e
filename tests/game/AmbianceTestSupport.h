/*
 * Turns short JSON fragments into ambiance assets and a live controller, so that a test states
 * only the fields it cares about. A test adds its ambiances first, lists them by name in a
 * catalogue, hands that to the controller helper and then steps the scene. The asset database and
 * the scene belong to the fixture and start empty for each test. The type registry, the clock and
 * the random generator are shared by the whole process, so the set-up registers types once and
 * puts the other two back to a known state.
 */
#pragma once

// A small ambiance world built in the test: a render settings node, special
// materials, fogs and ambiances read from JSON in the catalogue's own form,
// and the controller on its node.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/ambiance/AmbianceController.h"

namespace ambtest {

using json = nlohmann::json;

class AmbianceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is a singleton that outlives the fixture, so only the first set-up in the
        // process fills it.
        static bool registered = false;
        if (!registered) game::RegisterAllTypes(engine::TypeRegistry::Instance());
        registered = true;
        engine::Time::Reset();
        // A fixed seed gives each test the same random sequence, whichever tests ran before it.
        engine::Random::Shared() = engine::Random(11);
        settings = scene.CreateObject("Render")->AddComponent<engine::RenderSettings>();
        Material("materials/ground", {{"shader", "Standard"},
                                      {"textures", json::array({{{"name", "_MainTex"}, {"path", "textures/surface/tiles"}}})},
                                      {"mainTextureScale", {2, 3}}});
        Material("materials/wall", {{"shader", "Standard"}});
        Material("materials/wall_trim", {{"shader", "Standard"}});
        Material("materials/spark", {{"shader", "Particles"}});
        Material("materials/sky", {{"shader", "Skybox"},
                                   {"textures", json::array({{{"name", "_MainTex"}, {"path", "textures/sky/start"}}})}});
        db.AddAsset("ambiances/fog/Default", {{"type", "FogDistance"}, {"start", 45}, {"end", 140}});
        db.AddAsset("ambiances/fog/Far", {{"type", "FogDistance"}, {"start", 100}, {"end", 300}});
    }

    void Material(const std::string& path, json fields) {
        // The type is written last, so it wins over one given in the fields. The JSON is taken by
        // value and the caller's copy is not changed.
        fields["type"] = "Material";
        db.AddAsset(path, fields);
    }
    // An ambiance named after the last part of its path, over empty lists.
    std::shared_ptr<game::AmbianceDef> Ambiance(const std::string& name, json fields = json::object()) {
        json data = {{"type", "AmbianceDef"}, {"skyPano", "textures/sky/" + name}, {"fogColor", "#102030"}};
        // Given fields replace the defaults of the same key whole, without merging nested values:
        // passing fogColor drops #102030 but keeps the sky path.
        for (auto& [k, v] : fields.items()) data[k] = v;
        // The cast gives null if the fields replaced the type with one that is not an ambiance.
        return std::dynamic_pointer_cast<game::AmbianceDef>(db.AddAsset("ambiances/" + name, data));
    }
    static json Color(const std::string& id, const char* color, json extra = json::object()) {
        json c = {{"id", id}, {"color", color}};
        for (auto& [k, v] : extra.items()) c[k] = v;
        return c;
    }
    // The catalogue of the named ambiances (already added) with the ground,
    // wall, trim and spark special materials.
    std::shared_ptr<game::AmbiancesDef> Catalogue(std::initializer_list<const char*> names, json extra = json::object()) {
        json list = json::array();
        for (const char* n : names) list.push_back(std::string("@ambiances/") + n);
        json data = {{"type", "AmbiancesDef"},
                     {"defaultFogDistance", "@ambiances/fog/Default"},
                     {"ambiances", list},
                     {"specialsMatRef", json::array({{{"id", "ground"}, {"materialRef", "@materials/ground"}, {"flippable", true}},
                                                     {{"id", "wall"}, {"materialRef", "@materials/wall"}},
                                                     {{"id", "trim"}, {"materialRef", "@materials/wall_trim"}},
                                                     {{"id", "spark"}, {"materialRef", "@materials/spark"}}})}};
        // An extra specialsMatRef replaces all four entries above, it does not add to them.
        for (auto& [k, v] : extra.items()) data[k] = v;
        // The counter is raised before use, so the first catalogue is Ambiances1 and the next
        // Ambiances2. Several can then live in one database without sharing a path.
        return std::dynamic_pointer_cast<game::AmbiancesDef>(db.AddAsset("ambiances/Ambiances" + std::to_string(++catalogues), data));
    }
    // The controller, created on its node with the sky template.
    game::AmbianceController* Controller(std::shared_ptr<game::AmbiancesDef> def, int blockSize = 1, bool withSky = true) {
        engine::SceneObject* node = scene.CreateObject("Ambiance");
        // The catalogue, block size and sky are set while the node is inactive, so the controller
        // has all of them when it is activated.
        node->SetActive(false);
        auto* c = node->AddComponent<game::AmbianceController>();
        c->ambiancesDef = std::move(def);
        c->changeAmbianceSectionCount = blockSize;
        if (withSky) c->skyMatRef = db.Load<engine::Material>("materials/sky");
        node->SetActive(true);
        return c;
    }
    std::shared_ptr<engine::Material> Template(const std::string& path) { return db.Load<engine::Material>(path); }
    void Frames(int n) {
        // The step is fixed and independent of real time: 30 frames are half a second of scene
        // time.
        for (int i = 0; i < n; ++i) scene.Tick(1.0f / 60.0f);
    }

    engine::AssetDatabase db;
    // Declared after the database, so it is destroyed first and its objects go while the assets
    // still exist.
    engine::Scene scene;
    engine::RenderSettings* settings = nullptr;
    int catalogues = 0;
};

}  // namespace ambtest
