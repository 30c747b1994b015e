/*
 * Checks materials as loaded assets, as free-standing objects and as used by mesh renderers.
 * Materials come from JSON through the asset database, and renderers made from a template point at
 * the same loaded instance. The central rule is copy on request: asking a renderer for its
 * material gives it a private clone, while the shared material and the other renderers stay as
 * they were. The last test covers the world bounds a renderer derives from its mesh and transform.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"

using namespace engine;
using nlohmann::json;

namespace {

class RenderMaterialTest : public ::testing::Test {
protected:
    // The JSON below names its types as strings, so the render types must be registered before an
    // asset or template is added.
    void SetUp() override {
        Time::Reset();
        RegisterRenderTypes(TypeRegistry::Instance());
    }
    // Needs AddGold first. Loading again gives the same instance, which lets the renderer test
    // compare pointers with what a template resolved.
    std::shared_ptr<Material> Gold() {
        return db.Load<Material>("materials/gold");
    }
    void AddGold() {
        db.AddAsset("materials/gold", json::parse(R"({
            "type": "Material", "shader": "Standard",
            "colors": [{"name": "_Color", "value": "#FFCC00"}, {"name": "_EmissionColor", "value": [2, 1, 0, 1]}],
            "textures": [{"name": "_MainTex", "path": "textures/gold"}],
            "keywords": ["_EMISSION"]})"));
    }
    AssetDatabase db;
    Scene scene;
};

TEST_F(RenderMaterialTest, LoadsNamedPropertiesAndKeywords) {
    AddGold();
    auto gold = Gold();
    EXPECT_EQ(gold->Name(), "gold");
    // Hex channels are divided by 255: CC is 204, and 204 / 255 = 0.8.
    EXPECT_NEAR(gold->Color().g, 0.8f, 1e-6f);
    EXPECT_EQ(gold->GetColor("_EmissionColor"), glm::vec4(2, 1, 0, 1));  // HDR kept
    EXPECT_EQ(gold->MainTexture(), "textures/gold");
    EXPECT_TRUE(gold->IsKeywordEnabled("_EMISSION"));
}

TEST_F(RenderMaterialTest, HasPropertyComesFromTheShaderOrAValueSet) {
    Material particles("Particles");
    EXPECT_TRUE(particles.HasProperty("_TintColor"));
    EXPECT_FALSE(particles.HasProperty("_EmissionColor"));
    EXPECT_EQ(particles.GetColor("_TintColor"), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));  // the shader's default
    // A name that neither the shader nor a setter knows reads as zero in all four channels instead
    // of failing.
    EXPECT_EQ(particles.GetColor("_Missing"), glm::vec4(0.0f));
    particles.SetColor("_EmissionColor", glm::vec4(1.0f));
    // Setting a value is enough to make the property exist on this material, though its shader
    // does not declare it.
    EXPECT_TRUE(particles.HasProperty("_EmissionColor"));
    EXPECT_EQ(particles.GetTexture("_EmissionMap"), "");
}

TEST_F(RenderMaterialTest, CloneIsIndependentAndNamedAsAnInstance) {
    AddGold();
    auto gold = Gold();
    auto copy = gold->Clone();
    EXPECT_EQ(copy->Name(), "gold (Instance)");
    EXPECT_EQ(copy->Color(), gold->Color());

    copy->SetColor(glm::vec4(0, 0, 1, 1));
    copy->SetTexture("_MainTex", "textures/blue");
    copy->DisableKeyword("_EMISSION");
    // Plain fields need the same independence as the named properties: gold must keep its scale of
    // (1, 1).
    copy->mainTextureScale = {-1, 1};
    EXPECT_NE(gold->Color(), copy->Color());
    EXPECT_EQ(gold->MainTexture(), "textures/gold");
    EXPECT_TRUE(gold->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(gold->mainTextureScale, glm::vec2(1, 1));

    gold->EnableKeyword("_EMISSION");  // twice: still one
    // One disable must undo the keyword from the JSON and the repeated enable together, so
    // keywords act as a set and not as a counter.
    gold->DisableKeyword("_EMISSION");
    EXPECT_FALSE(gold->IsKeywordEnabled("_EMISSION"));
}

TEST_F(RenderMaterialTest, DuplicatePropertyNamesStopTheLoad) {
    try {
        db.AddAsset("materials/bad", json::parse(R"({"type": "Material",
            "colors": [{"name": "_Color", "value": "#FFFFFF"}, {"name": "_Color", "value": "#000000"}]})"));
        // Reached only if the load succeeds. An exception of another type is not caught here and
        // fails the test as well.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        // The message must point at the second entry, index 1, where the name repeats.
        EXPECT_NE(std::string(e.what()).find("colors[1].name"), std::string::npos) << e.what();
    }
}

TEST_F(RenderMaterialTest, RendererMakesItsOwnCopyOnceAndLeavesTheSharedOneAlone) {
    AddGold();
    SceneObject* tpl = db.AddTemplate("t/Coin", json::parse(R"({"name": "Coin", "components": [
        {"type": "MeshRenderer", "mesh": "cylinder", "material": "@materials/gold"}]})"));
    SceneObject* a = scene.Instantiate(*tpl);
    SceneObject* b = scene.Instantiate(*tpl);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    auto shared = Gold();
    ASSERT_EQ(ra->SharedMaterial(), shared);

    // The first request clones the shared material and puts the clone in its place, so
    // SharedMaterial then returns the clone too. Later requests must find it and not clone again,
    // or earlier colour changes would be lost.
    auto own = ra->GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra->GetMaterial(), own);  // made once
    EXPECT_EQ(ra->SharedMaterial(), own);
    own->SetColor(glm::vec4(1, 0, 0, 1));
    EXPECT_NE(shared->Color(), own->Color());
    EXPECT_EQ(rb->SharedMaterial(), shared);

    // A copy of the object shares that copy until it asks for its own.
    SceneObject* c = scene.Instantiate(*a);
    auto* rc = c->GetComponent<MeshRenderer>();
    EXPECT_EQ(rc->SharedMaterial(), own);
    // Instantiating copies the pointer but not the ownership. If the ownership came along, rc
    // would edit the material that ra still draws with.
    EXPECT_FALSE(rc->HasOwnCopy(0));
    EXPECT_NE(rc->GetMaterial(), own);

    // A new shared material replaces the copy; the next request copies it.
    auto other = std::make_shared<Material>("Unlit", "other");
    ra->SetSharedMaterial(other);
    EXPECT_FALSE(ra->HasOwnCopy(0));
    // The clone is taken from the new material, so its name and shader come from there and nothing
    // of the red copy remains.
    auto second = ra->GetMaterial();
    EXPECT_NE(second, other);
    EXPECT_EQ(second->Name(), "other (Instance)");
    EXPECT_EQ(second->shader, "Unlit");
}

TEST_F(RenderMaterialTest, RendererWithoutMaterialGetsADefaultCopy) {
    auto* r = scene.CreateObject("Bare")->AddComponent<MeshRenderer>();
    auto m = r->GetMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->HasProperty("_Color"));
    // The default is kept on the renderer, so changes made through the first pointer are still
    // there at the next request.
    EXPECT_EQ(r->GetMaterial(), m);
}

TEST_F(RenderMaterialTest, WorldBoundsFollowTheTransform) {
    SceneObject* o = scene.CreateObject("Pillar");
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = "cylinder";
    o->GetTransform().SetPosition({4, 0, 2});
    o->GetTransform().SetLocalScale({3, 1, 1});
    o->GetTransform().SetEulerAngles({0, 0, 90});  // local x now points up
    const glm::vec3 local = r->LocalBounds().Size();
    EXPECT_NEAR(local.x, 1.0f, 1e-5f);
    EXPECT_NEAR(local.y, 2.0f, 1e-5f);
    // Scale applies before rotation: the 1 x 2 x 1 cylinder becomes 3 x 2 x 1, and the quarter
    // turn about z swaps x and y to give 2 x 3 x 1.
    const Aabb world = r->WorldBounds();
    EXPECT_NEAR(world.Size().x, 2.0f, 1e-4f);  // the height along x
    EXPECT_NEAR(world.Size().y, 3.0f, 1e-4f);  // the stretched diameter along y
    EXPECT_NEAR(world.Size().z, 1.0f, 1e-4f);
    EXPECT_NEAR(world.Center().x, 4.0f, 1e-4f);
}

}  // namespace
