// The components that make a section follow the ambiance: shown and hidden
// elements, special materials on renderers, particle colours and props, in a
// section template read from JSON as the content writes it.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/ambiance/AmbianceShow.h"
#include "game/ambiance/AmbianceSpecialColor.h"
#include "game/ambiance/AmbianceSpecialColorArray.h"
#include "game/track/AmbiancePrefabSpawner.h"
#include "tests/game/AmbianceTestSupport.h"
#include "toolkit/pool/PooledObject.h"
#include "toolkit/pool/PoolsManager.h"

namespace {

using ambtest::json;
using game::AmbianceController;

// A box with one material, as JSON; elements that don't care which material they wear get the
// wall.
json Renderer(const char* material = "@materials/wall") {
    return {{"type", "MeshRenderer"}, {"mesh", "box"}, {"material", material}};
}

class AmbianceAppliersTest : public ambtest::AmbianceFixture {
protected:
    // The base fixture comes first. The ambiances then differ on purpose: Palms and Snow share one
    // prop entry, Rocks gives the same id another template, and Bare names nothing at all.
    void SetUp() override {
        AmbianceFixture::SetUp();
        db.AddTemplate("props/Tree", {{"name", "Tree"}});
        db.AddTemplate("props/Rock", {{"name", "Rock"}});
        // Minimum and maximum agree in x and y, so the prop's place varies only in z, between -2
        // and 2.
        const json side = {{"id", "side"}, {"prefab", "@props/Tree"}, {"offsetMin", {0, 0, -2}}, {"offsetMax", {0, 0, 2}}};
        // The fire variant makes the sparks black, unlike Palms itself, so a particle system that
        // took its colour from the variant would show it.
        Ambiance("PalmsFire", {{"specialColors", json::array({Color("spark", "#000000")})}});
        Ambiance("Palms", {{"showElementsIds", {"palms", "kiosk"}},
                           {"hiddenElementsIds", {"lamps"}},
                           {"specialColors", json::array({Color("ground", "#FF0000"), Color("spark", "#FF00FF")})},
                           {"specialPrefabs", json::array({side})},
                           {"fireAmbiance", "@ambiances/PalmsFire"}});
        Ambiance("Snow", {{"specialColors", json::array({Color("ground", "#FFFFFF"), Color("spark", "#00FFFF")})},
                          {"specialPrefabs", json::array({side})}});
        Ambiance("Rocks", {{"specialPrefabs",
                            json::array({{{"id", "side"}, {"prefab", "@props/Rock"}, {"offsetMin", {0, 0, 5}},
                                          {"offsetMax", {0, 0, 9}}}})}});
        Ambiance("Bare");
        // The order of the list decides the levels: 0 is Palms, 1 Snow, 2 Rocks, 3 Bare, and level
        // 4 comes round to Palms again.
        controller = Controller(Catalogue({"Palms", "Snow", "Rocks", "Bare"}));
        // An ambiance is chosen before any section exists, so the appliers of a new section find
        // one current when they start.
        controller->SetLevelIdx(0, false, true, false);
    }

    // A section with one of each applier.
    engine::SceneObject* Street(json extraComponents = json::array()) {
        json kiosks = json::array();
        // Four children give the random show something to choose from; their names K0 to K3 follow
        // their indices.
        for (int i = 0; i < 4; ++i) kiosks.push_back({{"name", "K" + std::to_string(i)}});
        json root = {
            {"name", "Street"},
            {"components", extraComponents},
            {"children",
             json::array({
                 {{"name", "Palms"}, {"components", json::array({Renderer(), {{"type", "AmbianceShow"}, {"id", "palms"}}})}},
                 {{"name", "Lamp"}, {"components", json::array({Renderer(), {{"type", "AmbianceHide"}, {"id", "lamps"}}})}},
                 {{"name", "Kiosks"},
                  {"components", json::array({{{"type", "AmbianceShow"}, {"id", "kiosk"}, {"randomShow", true}}})},
                  {"children", kiosks}},
                 {{"name", "Bench"},
                  {"components", json::array({{{"type", "AmbianceShow"}, {"id", "kiosk"}}})},
                  {"children", json::array({{{"name", "Seat"}}})}},
                 {{"name", "Sparks"},
                  {"components", json::array({{{"type", "ParticleSystem"}}, {{"type", "AmbiantParticleColor"}, {"id", "spark"}}})}},
                 {{"name", "Side"}, {"components", json::array({{{"type", "AmbiancePrefabSpawner"}, {"prefabId", "side"}}})}},
                 {{"name", "Ground"},
                  {"components", json::array({Renderer("@materials/ground"),
                                              {{"type", "AmbianceSpecialColor"}, {"id", "ground"}, {"allowFlip", true}}})}},
             })}};
        // The template is added once per test. Extra components therefore count only in the first
        // Street call of a test; later calls copy the template already there.
        if (!streetAdded_) db.AddTemplate("sections/Street", root);
        streetAdded_ = true;
        engine::SceneObject* copy = scene.Instantiate(*db.LoadTemplate("sections/Street"));
        Frames(1);  // the appliers start before the first frame
        return copy;
    }
    // Searches direct children only. A missing name fails the test but still returns the root, so
    // the caller holds a valid reference and the test can go on.
    static engine::SceneObject& Child(engine::SceneObject& root, const std::string& name) {
        for (engine::Transform* t : root.GetTransform().Children())
            if (t->Owner().Name() == name) return t->Owner();
        ADD_FAILURE() << "no child " << name;
        return root;
    }
    static bool RendererOn(engine::SceneObject& root, const std::string& name) {
        return Child(root, name).GetComponent<engine::MeshRenderer>()->Enabled();
    }
    // Gives the indices of the children that are active themselves, whatever the state of their
    // parents.
    static std::vector<int> ShownChildren(engine::SceneObject& node) {
        std::vector<int> shown;
        for (int i = 0; i < node.GetTransform().ChildCount(); ++i)
            if (node.GetTransform().GetChild(i)->Owner().ActiveSelf()) shown.push_back(i);
        return shown;
    }
    // The third argument asks for a reload, so calling this again with the same level applies the
    // ambiance again.
    void Level(std::int64_t level) { controller->SetLevelIdx(level, false, true, false); }

    AmbianceController* controller = nullptr;
    bool streetAdded_ = false;
};

TEST_F(AmbianceAppliersTest, ElementsAreShownAndHiddenByTheAmbiancesLists) {
    engine::SceneObject* street = Street();
    struct Case {
        std::int64_t level;
        bool palms, lamp;
        std::size_t kiosks;
    };
    // Level 1 is Snow, which has no lists: shown elements disappear and the hidden lamp returns.
    // Level 4 repeats level 0 to show that both changes can be undone.
    for (const Case& c : {Case{0, true, false, 1}, Case{1, false, true, 0}, Case{4, true, false, 1}}) {
        Level(c.level);
        EXPECT_EQ(RendererOn(*street, "Palms"), c.palms) << c.level;
        EXPECT_EQ(RendererOn(*street, "Lamp"), c.lamp) << c.level;
        // Palms shows the kiosk id, and with randomShow that means one child out of four, not the
        // whole group.
        EXPECT_EQ(ShownChildren(Child(*street, "Kiosks")).size(), c.kiosks) << c.level;
        // Without a renderer and without randomShow nothing is ever shown.
        EXPECT_TRUE(ShownChildren(Child(*street, "Bench")).empty()) << c.level;
    }
}

TEST_F(AmbianceAppliersTest, ARandomShowDrawsItsChildAnewAtEachApplication) {
    engine::SceneObject& kiosks = Child(*Street(), "Kiosks");
    std::set<int> drawn;
    // With even draws among four children, 24 equal results in a row have a chance of (1/4)^23, so
    // the last check does not fail by bad luck.
    for (int i = 0; i < 24; ++i) {
        Level(0);
        const std::vector<int> shown = ShownChildren(kiosks);
        // This must stop the test on an empty list, because front() needs an element.
        ASSERT_EQ(shown.size(), 1u);
        drawn.insert(shown.front());
    }
    EXPECT_GT(drawn.size(), 1u);
}

TEST_F(AmbianceAppliersTest, ASpecialColorPutsTheSharedCopyOnItsSlotOnce) {
    engine::SceneObject* street = Street();
    auto* ground = Child(*street, "Ground").GetComponent<engine::MeshRenderer>();
    // The pointers are compared, not the colours: the renderer holds the controller's own copy,
    // and that is why recolouring the copy reaches the renderer.
    EXPECT_EQ(ground->SharedMaterial(), controller->GetSpecialMat("ground", false));
    Level(1);  // recoloured in place, no re-application needed
    EXPECT_EQ(ground->SharedMaterial()->Color(), glm::vec4(1.0f));

    // The mirrored copy where both the controller and the element allow it.
    controller->Flip = true;
    // A second section is built because the applier picks its copy when it starts; setting Flip
    // afterwards is not expected to change the first one.
    engine::SceneObject* flipped = Street();
    EXPECT_EQ(Child(*flipped, "Ground").GetComponent<engine::MeshRenderer>()->SharedMaterial(),
              controller->SpecialMats().at("ground_f"));

    engine::LogCapture logs;
    engine::SceneObject* node = scene.CreateObject("Odd");
    // The node stays inactive while its parts are added, so the applier starts with its id already
    // set.
    node->SetActive(false);
    node->AddComponent<engine::MeshRenderer>();
    node->AddComponent<game::AmbianceSpecialColor>()->id = "nope";
    node->SetActive(true);
    Frames(1);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "AmbianceSpecialColor failed to find special material id nope"));
}

TEST_F(AmbianceAppliersTest, AColorArraySetsTheSlotsItCanAndStopsAtAMissingCopy) {
    Material("materials/a", {{"shader", "Standard"}});
    const auto a = Template("materials/a");
    // Builds a renderer with three slots of the same material, lets the overrides run for one
    // frame and returns the slots. Any slot that no longer holds `a` was set by the array.
    auto make = [&](std::vector<game::AmbianceSpecialColorArray::MaterialOverride> ids) {
        engine::SceneObject* node = scene.CreateObject("Facade");
        node->SetActive(false);
        node->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({a, a, a});
        node->AddComponent<game::AmbianceSpecialColorArray>()->ids = std::move(ids);
        node->SetActive(true);
        Frames(1);
        return node->GetComponent<engine::MeshRenderer>()->SharedMaterials();
    };
    engine::LogCapture logs;
    // Three slots have indices 0 to 2, so index 5 is reported and passed over, while the entry for
    // slot 0 still takes effect.
    const auto set = make({{0, "wall"}, {5, "trim"}});
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(set[0], controller->GetSpecialMat("wall", false));
    EXPECT_EQ(set[1], a);
    EXPECT_EQ(set[2], a);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                              "AmbianceSpecialColorArray failed to set material at index 5, renderer max index is 2"));

    // The unknown id comes first and stops the whole array: slot 1 keeps its material although
    // "wall" exists.
    const auto untouched = make({{0, "nope"}, {1, "wall"}});
    EXPECT_EQ(untouched, (std::vector<std::shared_ptr<engine::Material>>{a, a, a}));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "AmbianceSpecialColorArray failed to find special material id nope"));
}

TEST_F(AmbianceAppliersTest, AParticleColourFollowsTheChosenAmbianceNotItsFireVariant) {
    auto* sparks = Child(*Street(), "Sparks").GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(sparks->startColor, glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
    Level(1);
    EXPECT_EQ(sparks->startColor, glm::vec4(0.0f, 1.0f, 1.0f, 1.0f));
    // Same level as at the start, now with the fire state set. PalmsFire would give black; the
    // sparks must show the magenta of Palms.
    controller->SetLevelIdx(0, true, true, false);  // Palms on fire
    EXPECT_EQ(sparks->startColor, glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
    Level(3);  // no entry: the colour stays
    EXPECT_EQ(sparks->startColor, glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(AmbianceAppliersTest, APropStaysForTheSameTemplateAndIsReplacedForAnother) {
    auto* side = Child(*Street(), "Side").GetComponent<game::AmbiancePrefabSpawner>();
    engine::Transform* tree = side->instance.Get();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Owner().Name(), "Tree");
    // The place is remembered because it was drawn at random; if the same template were placed
    // anew, the draw would very likely differ.
    const glm::vec3 at = tree->LocalPosition();
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_GE(at.z, -2.0f);
    EXPECT_LE(at.z, 2.0f);

    Level(1);  // Snow maps the id to the same tree
    EXPECT_EQ(side->instance.Get(), tree);
    // An equal position shows that the prop was left as it was, not spawned again at another
    // offset.
    EXPECT_EQ(tree->LocalPosition(), at);

    Level(2);  // Rocks: another template at its own offsets
    engine::Transform* rock = side->instance.Get();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->Owner().Name(), "Rock");
    // The range 5 to 9 does not overlap the tree's -2 to 2, so this proves that the offsets of
    // Rocks were used.
    EXPECT_GE(rock->LocalPosition().z, 5.0f);
    EXPECT_LE(rock->LocalPosition().z, 9.0f);
    // No frame has run since the replacement, so the old tree is marked for destruction but can
    // still be read. A tick before this line would make the pointer unusable.
    EXPECT_TRUE(tree->Owner().IsDestroying());

    Level(3);  // Bare names nothing: the rock stays
    EXPECT_EQ(side->instance.Get(), rock);
}

TEST_F(AmbianceAppliersTest, APooledSectionsPropTakesTheAmbianceCurrentWhenHandedOutAgain) {
    engine::SceneObject* poolsNode = scene.CreateObject("Pools");
    auto* pools = poolsNode->AddComponent<toolkit::PoolsManager>();
    pools->poolsContainer = &scene.CreateObject("Free", &poolsNode->GetTransform())->GetTransform();
    // Called for its template, which carries a PooledObject here; the copy it returns is not used.
    // It has to be the first Street call in the test.
    Street(json::array({{{"type", "PooledObject"}}}));
    engine::SceneObject* track = scene.CreateObject("Track");
    // Takes a section from the pool and runs one frame so that its components can start or resume.
    auto handOut = [&] {
        engine::SceneObject* s =
            toolkit::PoolsManager::InstantiatePrefab(*db.LoadTemplate("sections/Street"), &track->GetTransform());
        Frames(1);
        return s;
    };
    engine::SceneObject* section = handOut();
    auto* side = Child(*section, "Side").GetComponent<game::AmbiancePrefabSpawner>();
    ASSERT_NE(side->instance.Get(), nullptr);
    EXPECT_EQ(side->instance->Owner().Name(), "Tree");

    toolkit::PoolsManager::ReleaseObject(*section);
    // Releasing the section empties the spawner at once, before any frame runs.
    EXPECT_EQ(side->instance.Get(), nullptr);
    Level(2);  // while it waits in its pool, nothing is spawned into it
    EXPECT_EQ(side->instance.Get(), nullptr);

    // The pool must return the same object; otherwise `side` would point into a section that is
    // not the one handed out.
    ASSERT_EQ(handOut(), section);
    ASSERT_NE(side->instance.Get(), nullptr);
    EXPECT_EQ(side->instance->Owner().Name(), "Rock");  // not the tree it held before
    EXPECT_GE(side->instance->LocalPosition().z, 5.0f);

    // Handed out under an ambiance that names nothing: empty, as a new spawner would be.
    toolkit::PoolsManager::ReleaseObject(*section);
    Level(3);
    ASSERT_EQ(handOut(), section);
    EXPECT_EQ(side->instance.Get(), nullptr);
}

TEST_F(AmbianceAppliersTest, AppliersDestroyedWithTheirSectionAreNoLongerCalled) {
    // The count is taken before the section exists, so listeners the fixture may already have do
    // not matter.
    const std::size_t before = controller->OnAmbianceChange.ListenerCount();
    engine::SceneObject* street = Street();
    // Ground is not among the six: its applier places a shared copy once, and the controller
    // recolours that copy without calling it.
    EXPECT_EQ(controller->OnAmbianceChange.ListenerCount(), before + 6);  // three shown, one hidden, the particles and the prop
    engine::Destroy(street);
    // Destroy takes effect with the next tick, so the listeners are counted after one frame.
    Frames(1);
    EXPECT_EQ(controller->OnAmbianceChange.ListenerCount(), before);
    Level(2);  // nothing left to reach
    Street();
    Level(1);
    // The new section adds its six listeners and the old ones have not come back.
    EXPECT_EQ(controller->OnAmbianceChange.ListenerCount(), before + 6);
}

TEST_F(AmbianceAppliersTest, WithoutAControllerAPropSpawnerNeverSpawns) {
    // The controller leaves its Instance only after a frame, so the sections below are built when
    // there is none to ask.
    engine::Destroy(&controller->Owner());
    Frames(1);
    ASSERT_EQ(AmbianceController::Instance(), nullptr);
    auto* side = Child(*Street(), "Side").GetComponent<game::AmbiancePrefabSpawner>();
    EXPECT_EQ(side->instance.Get(), nullptr);
    EXPECT_TRUE(ShownChildren(Child(*Street(), "Kiosks")).empty());
}

}  // namespace
