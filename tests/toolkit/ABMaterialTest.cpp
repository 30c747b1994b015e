/*
 * Checks that a copy of a character template takes another material on its listed renderers unless
 * a controller reports the feature as on. The types are registered first, because the JSON assets
 * and components name them by string. Each run then puts a controller in the scene or leaves it
 * out, instantiates the template and compares material pointers on the copy and on the template.
 * The controller is in place before the copy is made, since the choice is checked straight after
 * Instantiate with no frame in between.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/ab/ABFeaturesController.h"

namespace {

using nlohmann::json;

enum class Controller { None, FeatureOff, FeatureOn };

struct MaterialCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    Controller controller;
    // True for FeatureOff and also for None: a missing controller counts as the feature being off.
    bool swapped;
};

// A character whose body and hat wear the tested look, and whose shadow is not
// listed for the swap.
class ABMaterialTest : public ::testing::TestWithParam<MaterialCase> {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::RegisterRenderTypes(engine::TypeRegistry::Instance());
        toolkit::RegisterToolkitTypes(engine::TypeRegistry::Instance());
        db.AddAsset("materials/tested", json::parse(R"({"type": "Material", "colors": [{"name": "_Color", "value": "#FF0000"}]})"));
        db.AddAsset("materials/usual", json::parse(R"({"type": "Material", "colors": [{"name": "_Color", "value": "#0000FF"}]})"));
        // Shadow wears the same tested material as the other two but is missing from listSkinMesh,
        // so a swap that went by material instead of by list would show up.
        character = db.AddTemplate("t/Character", json::parse(R"({"name": "Character",
            "components": [{"type": "MaterialABTest", "featureId": "New_Look", "material": "@materials/usual",
                            "listSkinMesh": ["#Body:SkinnedMeshRenderer", "#Hat:SkinnedMeshRenderer"]}],
            "children": [
                {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "material": "@materials/tested"}]},
                {"name": "Hat", "components": [{"type": "SkinnedMeshRenderer", "material": "@materials/tested"}]},
                {"name": "Shadow", "components": [{"type": "SkinnedMeshRenderer", "material": "@materials/tested"}]}]})"));
    }

    void MakeController(bool featureOn) {
        auto def = std::make_shared<toolkit::ABFeaturesDef>();
        def->features = {toolkit::ABFeature{"New_Look", featureOn, {}}};
        auto* controller = scene.CreateObject("AB")->AddComponent<toolkit::ABFeaturesController>();
        controller->def = def;
    }
    // The path must name a child that has a SkinnedMeshRenderer, as neither lookup is checked.
    std::shared_ptr<engine::Material> On(engine::SceneObject& copy, const char* path) {
        return copy.GetTransform().Find(path)->Owner().GetComponent<engine::SkinnedMeshRenderer>()->SharedMaterial();
    }

    engine::AssetDatabase db;
    engine::Scene scene;
    engine::SceneObject* character = nullptr;
};

TEST_P(ABMaterialTest, ListedRenderersTakeTheMaterialUnlessTheFeatureIsOn) {
    if (GetParam().controller != Controller::None) MakeController(GetParam().controller == Controller::FeatureOn);
    engine::SceneObject* copy = scene.Instantiate(*character);
    // EXPECT_EQ on shared pointers compares addresses, so the test relies on Load returning the
    // same instance that the renderers hold, not an equal copy.
    const auto tested = db.Load<engine::Material>("materials/tested");
    const auto usual = db.Load<engine::Material>("materials/usual");
    const auto expected = GetParam().swapped ? usual : tested;
    EXPECT_EQ(On(*copy, "Body"), expected);
    EXPECT_EQ(On(*copy, "Hat"), expected);
    EXPECT_EQ(On(*copy, "Shadow"), tested);
    // The template itself keeps its look for the next copies.
    EXPECT_EQ(On(*character, "Body"), tested);
}

INSTANTIATE_TEST_SUITE_P(Features, ABMaterialTest,
                         ::testing::Values(MaterialCase{"FeatureOff", Controller::FeatureOff, true},
                                           MaterialCase{"FeatureOn", Controller::FeatureOn, false},
                                           MaterialCase{"NoController", Controller::None, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
