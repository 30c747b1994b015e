// The shipped worlds in the real game: the catalogue and its pictures, the
// colours each world gives the special materials, the props it puts on the
// track's spawners, and the appliers that make the whole track follow it.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/serial/AssetDatabase.h"
#include "game/ambiance/AmbianceController.h"
#include "game/ambiance/AmbianceShow.h"
#include "game/ambiance/AmbianceSpecialColor.h"
#include "game/ambiance/AmbianceSpecialColorArray.h"
#include "game/ambiance/AmbiantParticleColor.h"
#include "game/run/Section.h"
#include "game/track/AmbiancePrefabSpawner.h"
#include "tests/game/ScenarioSupport.h"
#include "toolkit/pool/PooledObject.h"

namespace {

using namespace scenario;
using AmbiancePtr = std::shared_ptr<game::AmbianceDef>;

// Ties the ambiance catalogue to the track by the ids they share. The catalogue names the special
// materials, each world gives those ids colours and gives spawner ids props, and the appliers and
// spawners in the track templates refer to the same ids. Some tests compare these lists by walking
// the catalogue and the templates on disk; others apply worlds through the controller of a running
// Game and look at the materials, renderers and render settings that result. The lists are
// compared in both directions where a leftover on either side would matter.
const fs::path kAssets = FD_SOURCE_DIR "/assets";

// "sections/Name" for every template file below the folder.
std::vector<std::string> TemplatesUnder(const std::string& folder) {
    std::vector<std::string> out;
    // assets/sections/City/A.json becomes sections/City/A, the form LoadTemplate takes, with
    // forward slashes on every platform thanks to generic_string. The order of the walk is
    // unspecified, so callers must not depend on it.
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / folder))
        if (entry.path().extension() == ".json")
            out.push_back(fs::relative(entry.path(), kAssets).replace_extension().generic_string());
    return out;
}

// Climbs from the node to the root and puts each parent's name in front, so a failure message can
// point at one node among many, as in Section/WallLTrim/Snow.
std::string NodePath(const engine::SceneObject& o) {
    std::string path = o.Name();
    for (const engine::Transform* t = o.GetTransform().Parent(); t; t = t->Parent()) path = t->Owner().Name() + "/" + path;
    return path;
}

// Nodes switched off in a template can be switched on later in the game, so the template walks
// check them too.
const engine::Search kAll{.includeInactive = true};

class ContentAmbiance : public ::testing::Test {
protected:
    void SetUp() override {
        // The Game member is built before SetUp runs, so its scene has had the chance to create
        // the controller by now.
        controller = game::AmbianceController::Instance();
        ASSERT_NE(controller, nullptr) << "the game scene has its ambiance controller";
        ASSERT_NE(controller->ambiancesDef, nullptr);
    }
    const game::AmbiancesDef& Catalogue() const { return *controller->ambiancesDef; }
    // The level ambiances with their fire variants, then the bonus levels' own.
    std::vector<AmbiancePtr> Every() const {
        std::vector<AmbiancePtr> out;
        for (const AmbiancePtr& a : Catalogue().ambiances) {
            out.push_back(a);
            // Missing variants are skipped, so the loops over this list need no null check for
            // them.
            if (a->fireAmbiance) out.push_back(a->fireAmbiance);
        }
        if (Catalogue().ambianceBonusLevelDef) out.push_back(Catalogue().ambianceBonusLevelDef);
        return out;
    }
    // Searches the fire variants and the bonus world as well as the level worlds. ADD_FAILURE
    // records a miss without ending the test, and null is then returned.
    AmbiancePtr ById(const std::string& id) const {
        for (const AmbiancePtr& a : Every())
            if (a->Id() == id) return a;
        ADD_FAILURE() << "no ambiance " << id;
        return nullptr;
    }
    // The first section of the current run. at() throws when there is none, which fails the test
    // instead of reading past the list.
    engine::SceneObject& Opening() { return game.Core().CurrentSections.at(0)->Owner(); }
    // The path starts below the section's root. A node that is not found gives null, which the
    // caller asserts on.
    engine::SceneObject* InOpening(const std::string& path) {
        engine::Transform* t = Opening().GetTransform().Find(path);
        return t ? &t->Owner() : nullptr;
    }

    Game game;
    // Owned by the scene inside game, so it must not be used beyond that member's life.
    game::AmbianceController* controller = nullptr;
};

// Measures one distance over all four channels, alpha included. A single 8-bit step is 1/255,
// about 0.004, so even that much difference in one channel fails the 0.0001 limit.
void ExpectColor(const glm::vec4& got, const glm::vec4& want, const std::string& what) {
    EXPECT_LT(glm::length(got - want), 1e-4f) << what;
}

TEST_F(ContentAmbiance, SixWorldsInOrderABonusVaultTwoFireVariantsAndTheirPicturesOnDisk) {
    std::vector<std::string> ids;
    for (const AmbiancePtr& a : Catalogue().ambiances) ids.push_back(a->Id());
    // Comparing whole lists checks the order and also fails on a world too many.
    EXPECT_EQ(ids, (std::vector<std::string>{"SunnyCity", "BeachSunset", "Forest", "DesertCanyon", "SnowyNight", "NeonCasino"}));
    ASSERT_NE(Catalogue().ambianceBonusLevelDef, nullptr);
    EXPECT_EQ(Catalogue().ambianceBonusLevelDef->Id(), "GoldVault");
    ASSERT_NE(ById("SunnyCity")->fireAmbiance, nullptr);
    EXPECT_EQ(ById("SunnyCity")->fireAmbiance->Id(), "SunnyCityFire");
    ASSERT_NE(ById("NeonCasino")->fireAmbiance, nullptr);
    EXPECT_EQ(ById("NeonCasino")->fireAmbiance->Id(), "NeonCasinoFire");
    EXPECT_EQ(controller->changeAmbianceSectionCount, 5) << "the progression strip counts blocks of five levels";

    ASSERT_NE(controller->SkyMat(), nullptr);
    EXPECT_EQ(controller->SkyMat()->shader, "Skybox");
    // Both must be the same object, not merely equal ones: a world is applied by changing the
    // controller's copy, which shows only if that copy is what the renderer uses.
    EXPECT_EQ(engine::RenderSettings::Current().skyMaterial, controller->SkyMat()) << "the controller's copy is the sky";

    for (const AmbiancePtr& a : Every()) {
        const std::string& id = a->Id();
        EXPECT_TRUE(fs::exists(kAssets / (a->skyPano + ".png"))) << id << ": " << a->skyPano;
        EXPECT_TRUE(fs::exists(kAssets / (a->thumb + ".png"))) << id << ": " << a->thumb;
        // Both textures are optional, so an empty name is skipped; the names carry no extension,
        // which is added for the lookup.
        for (const game::SpecialColorDef& sc : a->specialColors)
            for (const std::string& tex : {sc.texture, sc.textureEmission})
                if (!tex.empty()) {
                    EXPECT_TRUE(fs::exists(kAssets / (tex + ".png"))) << id << "/" << sc.id << ": " << tex;
                }
        // The camera sees about 140 units: a fog beyond that never shows.
        const game::FogDistance* fog = a->fogDistance ? a->fogDistance.get() : Catalogue().defaultFogDistance.get();
        // Null here means the world has no distance of its own and the catalogue has no default
        // either.
        ASSERT_NE(fog, nullptr) << id;
        EXPECT_LT(fog->start, fog->end) << id;
        EXPECT_LE(fog->end, 160.0f) << id;
    }
}

TEST_F(ContentAmbiance, EveryWorldColoursEachSpecialMaterialAndNothingElse) {
    std::set<std::string> specials;
    for (const game::SpecialMatDef& m : Catalogue().specialsMatRef) {
        EXPECT_NE(m.materialRef, nullptr) << m.id;
        specials.insert(m.id);
    }
    // These six must exist, while the catalogue may define more; the comparison further down
    // covers whatever it defines.
    for (const char* id : {"ground", "stripe", "wall", "trim", "prop_a", "prop_b"}) EXPECT_TRUE(specials.count(id)) << id;

    // Opened before the first world is applied, so an error logged while any of them is being
    // applied is counted at the end.
    engine::LogCapture log;
    for (const AmbiancePtr& a : Every()) {
        std::set<std::string> coloured;
        for (const game::SpecialColorDef& sc : a->specialColors) {
            EXPECT_TRUE(specials.count(sc.id)) << a->Id() << " colours an undefined special material " << sc.id;
            // insert reports false for an id already in the set. Without this check a repeated id
            // would vanish in the set and the comparison below would still pass.
            EXPECT_TRUE(coloured.insert(sc.id).second) << a->Id() << " colours " << sc.id << " twice";
        }
        // A special left out would keep the previous world's colour.
        EXPECT_EQ(coloured, specials) << a->Id();
        // Applying the world as well as reading it brings out problems that only show when its
        // values reach the materials.
        controller->TryAmbiance(a, false);
        EXPECT_EQ(controller->CurrentAmbianceToUse(), a);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << (log.Lines().empty() ? "" : log.Lines().front().message);
}

TEST_F(ContentAmbiance, EveryWorldPutsAPooledPropOnEverySpawnerIdOfTheTrack) {
    std::set<std::string> used;
    for (const std::string& path : TemplatesUnder("sections")) {
        engine::SceneObject* t = engine::AssetDatabase::Default().LoadTemplate(path);
        ASSERT_NE(t, nullptr) << path;
        // Collects the ids the track really uses, so the worlds are checked against the templates
        // and not against a second hand-kept list.
        for (const game::AmbiancePrefabSpawner* s : t->GetComponentsInChildren<game::AmbiancePrefabSpawner>(kAll)) {
            EXPECT_FALSE(s->prefabId.empty()) << path << ": " << NodePath(s->Owner());
            used.insert(s->prefabId);
        }
    }
    // An exact set: a new spawner id has to be added here on purpose, and a misspelt one in a
    // template fails instead of quietly asking the worlds for a prop.
    EXPECT_EQ(used, (std::set<std::string>{"side_tall", "side_small", "far"}));
    // An id a world leaves out keeps the previous world's prop on its spawners.
    for (const AmbiancePtr& a : Every()) {
        for (const std::string& id : used) {
            const game::SpecialPrefabDef* entry = a->GetSpecialPrefab(id);
            // Three steps have to hold in turn: the id has an entry, its reference resolves to a
            // prefab, and the prefab's root carries a PooledObject. The first two are asserted
            // because the next line dereferences them.
            ASSERT_NE(entry, nullptr) << a->Id() << " has no prop for " << id;
            ASSERT_NE(entry->prefab.Get(), nullptr) << a->Id() << "/" << id;
            EXPECT_NE(entry->prefab->Owner().GetComponent<toolkit::PooledObject>(), nullptr)
                << a->Id() << "/" << id << ": props come from the pools";
        }
        // The other direction: an entry for an id outside the used set would never be shown, which
        // usually means a misspelt id.
        for (const game::SpecialPrefabDef& entry : a->specialPrefabs)
            EXPECT_TRUE(used.count(entry.id)) << a->Id() << " maps " << entry.id << ", which no spawner uses";
    }
}

TEST_F(ContentAmbiance, EveryTrackRendererWithASpecialMaterialCarriesTheApplierForIt) {
    // Keyed by the material's address. This works because the templates and the catalogue share
    // one loaded material per asset; with separate copies nothing would match, and the count at
    // the end would catch that.
    std::map<const engine::Material*, std::string> special;
    for (const game::SpecialMatDef& m : Catalogue().specialsMatRef) special[m.materialRef.get()] = m.id;

    std::vector<std::string> templates = TemplatesUnder("sections");
    for (const std::string& t : TemplatesUnder("track")) templates.push_back(t);
    int checked = 0;
    for (const std::string& path : templates) {
        engine::SceneObject* t = engine::AssetDatabase::Default().LoadTemplate(path);
        ASSERT_NE(t, nullptr) << path;
        for (const engine::MeshRenderer* r : t->GetComponentsInChildren<engine::MeshRenderer>(kAll)) {
            const engine::SceneObject& node = r->Owner();
            const auto& mats = r->SharedMaterials();
            for (std::size_t slot = 0; slot < mats.size(); ++slot) {
                const auto found = special.find(mats[slot].get());
                // Ordinary materials keep their look in every world and need no applier.
                if (found == special.end()) continue;
                ++checked;
                bool applied = false;
                // Both the id and the slot must agree. A renderer with trim in slot 1 needs id
                // trim with matIdx 1; the right id on slot 0 would recolour the wrong material.
                if (const auto* one = node.GetComponent<game::AmbianceSpecialColor>())
                    applied = one->id == found->second && one->matIdx == static_cast<int>(slot);
                // The array form covers several slots of one node, so one matching entry is
                // enough, and the |= keeps a match found by the single applier.
                if (const auto* many = node.GetComponent<game::AmbianceSpecialColorArray>())
                    for (const auto& o : many->ids)
                        applied |= o.specialMatId == found->second && o.rendererIdx == static_cast<int>(slot);
                EXPECT_TRUE(applied) << path << ": " << NodePath(node) << " slot " << slot << " uses the special "
                                     << found->second << " without its applier (scripts/add-ambiance-appliers.py)";
            }
        }
    }
    // Without a minimum the loops could find no special material at all and the test would still
    // pass.
    EXPECT_GT(checked, 300) << "the walk reached the track's floors and walls";
}

TEST_F(ContentAmbiance, ForcingAWorldRecoloursTheWarmedUpTrackSwapsItsPropsAndShowsItsOwnDecor) {
    engine::SceneObject* floor = InOpening("Floor");
    engine::SceneObject* stripe = InOpening("Stripe0");
    engine::SceneObject* snow = InOpening("WallLTrim/Snow");
    ASSERT_TRUE(floor && stripe && snow);
    auto* floorRenderer = floor->GetComponent<engine::MeshRenderer>();
    const std::shared_ptr<engine::Material> ground = controller->GetSpecialMat("ground", false);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(floorRenderer->SharedMaterial(), ground) << "the floor shares the controller's copy";
    // Keeps the first side_tall spawner found and ignores the later ones, so each world is checked
    // on the same spawner.
    game::AmbiancePrefabSpawner* tall = nullptr;
    for (auto* s : Opening().GetComponentsInChildren<game::AmbiancePrefabSpawner>())
        if (s->prefabId == "side_tall") tall = tall ? tall : s;
    ASSERT_NE(tall, nullptr);
    engine::SceneObject* motes = engine::Scene::Active()->FindByPath("Game/CameraRig/Motes");
    ASSERT_NE(motes, nullptr);
    ASSERT_NE(motes->GetComponent<game::AmbiantParticleColor>(), nullptr);
    auto* air = motes->GetComponent<engine::ParticleSystem>();

    struct Case {
        const char* world;
        bool stripes, snowCaps;
    };
    // The order matters: SunnyCity after-effects must give way to Forest without stripes,
    // SnowyNight must bring the stripes back and add snow, and NeonCasino must take the snow off
    // again.
    for (const Case& c : {Case{"SunnyCity", true, false}, Case{"Forest", false, false}, Case{"SnowyNight", true, true},
                          Case{"NeonCasino", true, false}}) {
        SCOPED_TRACE(c.world);
        const AmbiancePtr world = ById(c.world);
        ASSERT_NE(world, nullptr);
        // No frame is run before the checks, so the whole change has to happen within this call.
        controller->ForceAmbiance(world);
        const game::SpecialColorDef* sc = world->GetSpecialColor("ground");
        ASSERT_NE(sc, nullptr);
        // Still the same object as before the loop: a world recolours the shared material in
        // place, so the renderer never needs a new one.
        EXPECT_EQ(floorRenderer->SharedMaterial(), ground);
        ExpectColor(ground->Color(), sc->color, "the floor takes the world's ground colour");
        EXPECT_EQ(ground->MainTexture(), sc->texture);
        ExpectColor(engine::RenderSettings::Current().fogColor, world->fogColor, "fog");
        EXPECT_EQ(controller->SkyMat()->MainTexture(), world->skyPano);
        ASSERT_NE(tall->instance.Get(), nullptr);
        // The spawner's prefab must be the world's own, and the check above makes sure a copy of
        // it is really standing there.
        EXPECT_EQ(tall->prefab.Get(), world->GetSpecialPrefab("side_tall")->prefab.Get()) << "the world's own roadside prop";
        EXPECT_EQ(stripe->GetComponent<engine::MeshRenderer>()->Enabled(), c.stripes) << "lane stripes";
        EXPECT_EQ(snow->GetComponent<engine::MeshRenderer>()->Enabled(), c.snowCaps) << "snow on the walls";
        ExpectColor(air->startColor, world->GetSpecialColor("motes")->color, "what floats in the air");
    }
    // Null lifts the forced world, and the controller goes back to choosing by level.
    controller->ForceAmbiance(nullptr);
    EXPECT_EQ(controller->CurrentAmbianceToUse(), ById("SunnyCity")) << "level 1 is in the first world again";
}

}  // namespace
