// The ambiance inside the run: each warm-up applies the level's ambiance
// before its sections are built, so their appliers start with it, and the
// house camera's fog comes back to what the ambiance set.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/GameTypes.h"
#include "game/ambiance/AmbianceController.h"
#include "game/player/CamController.h"
#include "game/track/AmbiancePrefabSpawner.h"
#include "tests/game/RunTestSupport.h"
#include "toolkit/ab/ABFeatures.h"

namespace {

using runtest::json;

// Joins a run built from four section templates to a catalogue of two regular ambiances and a
// bonus one. Tests drive Warmup and Frames, then read the controller, the sections and the render
// settings. All four templates get the same children, so a difference in palms or props between
// levels comes from the ambiance and not from the section picked.
class AmbianceRunTest : public runtest::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        game::RegisterAllTypes(engine::TypeRegistry::Instance());
        settings = scene->CreateObject("Render")->AddComponent<engine::RenderSettings>();
        db.AddTemplate("props/Tree", {{"name", "Tree"}});
        db.AddTemplate("props/Rock", {{"name", "Rock"}});
        db.AddAsset("materials/wall", {{"type", "Material"}});
        db.AddAsset("fog/Near", {{"type", "FogDistance"}, {"start", 20}, {"end", 90}});
        // Both regular ambiances use the id "side" with their own prefab, so one spawner yields a
        // Tree under A0 and a Rock under A1. Equal minimum and maximum offsets leave no spread in
        // the position.
        auto prop = [](const char* path) {
            return json::array({{{"id", "side"}, {"prefab", path}, {"offsetMin", {0, 0, 0}}, {"offsetMax", {0, 0, 0}}}});
        };
        db.AddAsset("amb/A0", {{"type", "AmbianceDef"}, {"showElementsIds", {"palms"}}, {"specialPrefabs", prop("@props/Tree")}});
        db.AddAsset("amb/A1", {{"type", "AmbianceDef"}, {"specialPrefabs", prop("@props/Rock")}});
        // Bonus lists neither shown ids nor prefabs, so under it the palms must be hidden and the
        // spawners empty.
        db.AddAsset("amb/Bonus", {{"type", "AmbianceDef"}, {"fogDistance", "@fog/Near"}});
        auto def = std::dynamic_pointer_cast<game::AmbiancesDef>(
            db.AddAsset("amb/Ambiances", {{"type", "AmbiancesDef"},
                                          {"defaultFogDistance", "@fog/Near"},
                                          {"ambianceBonusLevelDef", "@amb/Bonus"},
                                          {"ambiances", {"@amb/A0", "@amb/A1"}}}));
        engine::SceneObject* node = scene->CreateObject("Ambiance");
        // The node stays inactive until the catalogue is assigned, so the controller never becomes
        // active without its ambiancesDef.
        node->SetActive(false);
        controller = node->AddComponent<game::AmbianceController>();
        controller->ambiancesDef = def;
        node->SetActive(true);

        // Sections with a palm row shown by the ambiance and a prop by id.
        const json children = json::array(
            {{{"name", "End"}, {"position", {0, 0, 10}}},
             {{"name", "Palms"},
              {"components", json::array({{{"type", "MeshRenderer"}, {"material", "@materials/wall"}},
                                          {{"type", "AmbianceShow"}, {"id", "palms"}}})}},
             {{"name", "Side"}, {"components", json::array({{{"type", "AmbiancePrefabSpawner"}, {"prefabId", "side"}}})}}});
        for (const char* name : {"Start", "Finish", "S0", "S1"}) {
            // The two-character names S0 and S1 pass 1, the same value as the single entry of
            // randomDiffPool below, while Start and Finish pass 0.
            json section = runtest::SectionJson(name, std::string(name).size() == 2 ? 1 : 0);
            section["children"] = children;
            Template(std::string("sections/") + name, section);
        }
        db.AddTemplate("chars/Runner", runtest::CharacterJson("Runner"));
        Progression("defs/Prog", {{"initialSection", "@sections/Start"},
                                  {"finalSection", "@sections/Finish"},
                                  {"sections", json::array({"@sections/S0", "@sections/S1"})},
                                  {"bonusLevelStart", 3},
                                  {"bonusEveryXLevels", 0},
                                  {"levels", json::array({{{"levelCount", 1},
                                                           {"sectionCount", 4},
                                                           {"randomDiffPool", json::array({{{"element", 1}, {"weight", 1}}})}}})}});
        Core("defs/Core", "defs/Prog");
        // The run comes last because it is made from the core definition and the runner by path,
        // and those lead on to the progression and the sections added above.
        run = MakeRun("defs/Core", "chars/Runner");
    }

    // Whether every section's palms show, and the names of their props.
    void ExpectSections(bool palms, const std::string& prop, const std::string& at) {
        // Without this check an empty section list would skip the loop and pass. A failure here
        // leaves only this helper, not the test that called it.
        ASSERT_FALSE(run->CurrentSections.empty()) << at;
        for (const auto& s : run->CurrentSections) {
            engine::SceneObject& section = s->Owner();
            for (engine::Transform* child : section.GetTransform().Children()) {
                // Only direct children are visited: the palm row is found by name, the prop by its
                // spawner component.
                if (child->Owner().Name() == "Palms") {
                    EXPECT_EQ(child->Owner().GetComponent<engine::MeshRenderer>()->Enabled(), palms) << at;
                }
                if (auto* side = child->Owner().GetComponent<game::AmbiancePrefabSpawner>()) {
                    engine::Transform* copy = side->instance.Get();
                    // A spawner without an instance counts as the empty name, so a caller passes
                    // an empty prop to expect none.
                    EXPECT_EQ(copy ? copy->Owner().Name() : "", prop) << at;
                }
            }
        }
    }

    engine::RenderSettings* settings = nullptr;
    game::AmbianceController* controller = nullptr;
    game::CoreController* run = nullptr;
};

TEST_F(AmbianceRunTest, EachWarmUpDressesItsNewSectionsInTheLevelsAmbiance) {
    SetFeature(toolkit::ABFeatures::Bonus_Level, true);
    run->Warmup(0);
    Frames(1);
    EXPECT_EQ(controller->CurrentAmbiance()->Id(), "A0");
    ExpectSections(true, "Tree", "level 0");
    // The level 0 count is the baseline. Both levels have the same number of sections, each with
    // the same appliers, so a retired applier that stayed subscribed would push the later count
    // above it.
    const std::size_t listeners = controller->OnAmbianceChange.ListenerCount();
    // Refs are taken before the next warm-up replaces CurrentSections, so the old spawners can
    // still be reached and tested for being alive.
    std::vector<engine::Ref<game::AmbiancePrefabSpawner>> retired;
    for (const auto& s : run->CurrentSections)
        retired.emplace_back(s->Owner().GetComponentInChildren<game::AmbiancePrefabSpawner>());

    run->Warmup(1);
    // The retired level lives to the end of the frame: its props are left alone.
    for (const auto& side : retired) {
        ASSERT_NE(side.Get(), nullptr);
        EXPECT_EQ(side->instance->Owner().Name(), "Tree");
    }
    Frames(1);
    EXPECT_EQ(controller->CurrentAmbiance()->Id(), "A1");
    ExpectSections(false, "Rock", "level 1");
    // The previous level's appliers left with their sections.
    EXPECT_EQ(controller->OnAmbianceChange.ListenerCount(), listeners);

    run->Warmup(2);  // the bonus level
    Frames(1);
    EXPECT_EQ(controller->CurrentAmbiance()->Id(), "Bonus");
    // The bonus ambiance is not in the ambiances list, so the real index stays at 1, the place of
    // A1 from the level before.
    EXPECT_EQ(controller->CurrentAmbianceRealIdx(), 1);
    ExpectSections(false, "", "bonus level");
    EXPECT_FLOAT_EQ(settings->fogStart, 20.0f);
}

TEST_F(AmbianceRunTest, TheHouseCameraGivesBackTheAmbiancesFog) {
    run->Warmup(1);
    // A1 names no fog of its own, so the catalogue's default applies, from 20 to 90. The test
    // stops here if that starting value is missing, since the later checks would mean nothing.
    ASSERT_FLOAT_EQ(settings->fogStart, 20.0f);
    engine::SceneObject* rig = scene->CreateObject("CameraRig");
    // The camera is added once the ambiance fog is in place, so 20 to 90 is what it has to give
    // back.
    auto* cam = rig->AddComponent<game::CamController>();
    cam->EnterHouseMode(nullptr);
    // The fog is read only after forty frames, so the check concerns where it ends up and not the
    // frames in between.
    Frames(40);
    EXPECT_FLOAT_EQ(settings->fogStart, cam->houseFogStartDist);
    cam->ExitHouse();
    Frames(40);
    EXPECT_FLOAT_EQ(settings->fogStart, 20.0f);
    EXPECT_FLOAT_EQ(settings->fogEnd, 90.0f);
}

}  // namespace
