/*
 * Checks two rendering helpers inside real scenes: one gives an object the main camera's rotation
 * on every tick, the other hands a sorting layer and order to the renderer on the same object. The
 * sorting tests build their objects from JSON templates, so engine and toolkit types must be
 * registered before a template is added, and instantiating it triggers the hand-over.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/util/FacingCamera.h"

namespace {

using nlohmann::json;

// Takes degrees about x, y and z; glm builds the quaternion from radians.
glm::quat Euler(float x, float y, float z) { return glm::quat(glm::radians(glm::vec3(x, y, z))); }

// For unit quaternions the dot product is the cosine of half the angle between the two turns, so 1
// means no difference.
void ExpectSameTurn(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same turn.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

TEST(UtilFacingCamera, TakesTheMainCameraTurnEveryFrameWhateverItsParent) {
    engine::Time::Reset();
    engine::Scene scene;
    auto* cam = scene.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    cam->GetTransform().SetRotation(Euler(25.0f, -40.0f, 0.0f));
    engine::SceneObject* sign = scene.CreateObject("Sign");
    // With a turned parent, copying the camera's rotation into the label's local rotation would
    // give the wrong world rotation.
    sign->GetTransform().SetRotation(Euler(0.0f, 90.0f, 30.0f));
    engine::SceneObject* label = scene.CreateObject("Label", &sign->GetTransform());
    label->AddComponent<toolkit::FacingCamera>();

    scene.Tick(1.0f / 60.0f);
    ExpectSameTurn(label->GetTransform().Rotation(), cam->GetTransform().Rotation());

    cam->GetTransform().SetRotation(Euler(0.0f, 180.0f, 10.0f));
    scene.Tick(1.0f / 60.0f);
    ExpectSameTurn(label->GetTransform().Rotation(), cam->GetTransform().Rotation());
}

class UtilSortingLayer : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::RegisterRenderTypes(engine::TypeRegistry::Instance());
        toolkit::RegisterToolkitTypes(engine::TypeRegistry::Instance());
    }
    engine::AssetDatabase db;
    engine::Scene scene;
};

TEST_P(UtilSortingLayer, SetsItsRendererAtCreation) {
    // The renderer comes after it in the data: creation runs once both exist.
    engine::SceneObject* tpl = db.AddTemplate("t/Sign", json::parse(R"({"name": "Sign", "components": [
        {"type": "SortingLayer", "SortingLayerName": "Front", "SortingOrder": 3},
        {"type": ")" + std::string(GetParam()) + R"("}]})"));
    // The look-up names MeshRenderer in both runs, so the SkinnedMeshRenderer run relies on it
    // finding that type too.
    const auto* renderer = scene.Instantiate(*tpl)->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sortingLayerName, "Front");
    EXPECT_EQ(renderer->sortingOrder, 3);
}

INSTANTIATE_TEST_SUITE_P(Renderers, UtilSortingLayer, ::testing::Values("MeshRenderer", "SkinnedMeshRenderer"));

// Shares the parameterised fixture but runs without a parameter, so GetParam() must not be called
// here.
TEST_F(UtilSortingLayer, WithoutARendererItWarns) {
    // Must exist before Instantiate, because the warning is raised during creation.
    engine::LogCapture log;
    engine::SceneObject* tpl = db.AddTemplate("t/Bare", json::parse(R"({"name": "Bare", "components": [
        {"type": "SortingLayer", "SortingLayerName": "Front"}]})"));
    scene.Instantiate(*tpl);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no MeshRenderer"));
}

}  // namespace
