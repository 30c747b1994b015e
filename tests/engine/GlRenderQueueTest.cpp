/*
 * Tests how renderers in a scene become draw batches, judged by the queue's lists and counts and
 * not by pixels. The fixture places renderers before a camera, then builds a queue that drops what
 * is out of view, groups the rest into opaque and transparent batches, and lays their instances
 * out in one shared array that batches index by first instance and count. Later tests cover what
 * feeds that grouping: surface settings read from a material, and the ranks of sorting layers,
 * which are static state that has to be reset between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl_gl/RenderQueue.h"
#include "engine/backends/sdl_gl/SortingLayers.h"
#include "engine/backends/sdl_gl/SurfaceParams.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

// A camera at the origin looking along +Z, and renderers placed in front of it.
class GlRenderQueueTest : public ::testing::Test {
protected:
    // Time, input and sorting layers are static and outlive a test, so they start fresh here; the
    // layers are reset again in TearDown because a test may declare its own order. The far plane
    // at 100 is what puts a box at z = 150 out of range.
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        SortingLayers::Reset();
        SceneObject* eye = scene.CreateObject("Main Camera");
        camera = eye->AddComponent<Camera>();
        camera->farClip = 100.0f;
    }
    void TearDown() override { SortingLayers::Reset(); }

    // The scene owns the new object, so the returned pointer is good only until that object or the
    // scene is destroyed. The counter gives each object its own name.
    MeshRenderer* Place(glm::vec3 position, std::shared_ptr<Material> material, std::string mesh = "box",
                        glm::vec3 scale = glm::vec3(1.0f)) {
        SceneObject* o = scene.CreateObject("r" + std::to_string(++count));
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    // Each call makes a separate material. Renderers meant to share a batch in the main queue must
    // be given the same pointer, not two materials of equal colour.
    static std::shared_ptr<Material> MakeMaterial(const char* shader, glm::vec4 color = glm::vec4(1.0f)) {
        auto m = std::make_shared<Material>(shader);
        m->SetColor(color);
        return m;
    }
    // Collects the scene's renderers afresh on each call, so a test can change the scene and build
    // again; the counts belong to the queue returned.
    RenderQueue Build(LayerMask layers = LayerMask::Everything()) {
        RenderQueue q;
        q.Build(MeshRenderer::Active(&scene), RenderView::FromCamera(*camera, layers));
        return q;
    }

    Scene scene;
    Camera* camera = nullptr;
    int count = 0;
};

struct CullCase {
    const char* what;
    glm::vec3 position;
    glm::vec3 scale;
    bool drawn;
};

TEST_F(GlRenderQueueTest, LeavesOutWhatTheCameraCannotSee) {
    // The box is one unit wide before scaling. At x = 8 with scale 10 it spans 3 to 13, so its
    // centre is outside the view but its near end is inside: culling has to use the bounds, not
    // the position.
    const std::vector<CullCase> cases = {
        {"straight ahead", {0, 0, 10}, {1, 1, 1}, true},
        {"behind the camera", {0, 0, -10}, {1, 1, 1}, false},
        {"past the far plane", {0, 0, 150}, {1, 1, 1}, false},
        {"far off to the side", {60, 0, 10}, {1, 1, 1}, false},
        {"centre outside, edge reaching in", {8, 0, 10}, {10, 1, 1}, true},  // the view is 6.5 wide there
        {"around the camera", {0, 0, 0}, {50, 50, 50}, true},
    };
    auto material = MakeMaterial("Standard");
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.what);
        MeshRenderer* r = Place(c.position, material, "box", c.scale);
        RenderQueue q = Build();
        EXPECT_EQ(q.GetStats().drawn, c.drawn ? 1 : 0);
        EXPECT_EQ(q.GetStats().culled, c.drawn ? 0 : 1);
        // Removed at once so that the next case again has a single renderer, which is what lets
        // the counts be 0 or 1.
        scene.DestroyImmediate(&r->Owner());
    }
}

TEST_F(GlRenderQueueTest, HiddenLayersAndEmptyOrFlatMeshesDrawNothing) {
    auto material = MakeMaterial("Standard");
    MeshRenderer* hidden = Place({0, 0, 10}, material);
    hidden->Owner().SetLayer(Layers::NameToLayer("HiddenFromCamera"));
    Place({1, 0, 10}, material);
    LogCapture quiet;  // an unknown model warns once
    Place({2, 0, 10}, material, "models/none");
    Place({3, 0, 10}, material, "box", {0, 1, 1});

    // Takes the hidden object's layer out of a full mask and leaves the other bits set.
    LayerMask all = LayerMask::Everything();
    all.bits &= ~LayerMask::FromLayer(hidden->Owner().Layer()).bits;
    RenderQueue q = Build(all);
    EXPECT_EQ(q.GetStats().drawn, 1);
    // Three of the four renderers are left out but the culled count is 1, so not every skipped
    // renderer counts as culled.
    EXPECT_EQ(q.GetStats().culled, 1);
    // With the full mask the hidden box joins the plain one, while the missing model and the box
    // of zero width still draw nothing.
    EXPECT_EQ(Build().GetStats().drawn, 2);
}

TEST_F(GlRenderQueueTest, RenderersSharingAMaterialAndMeshGoInOneBatch) {
    auto red = MakeMaterial("Standard", {1, 0, 0, 1});
    auto blue = MakeMaterial("Standard", {0, 0, 1, 1});
    std::vector<MeshRenderer*> reds;
    // Creation alternates between the three kinds, so batches of 30 can come about only if the
    // queue sorts or groups them; merging neighbours as created would give 90.
    for (int i = 0; i < 30; ++i) {
        reds.push_back(Place({0, 0, 5.0f + static_cast<float>(i)}, red));
        Place({1, 0, 5.0f + static_cast<float>(i)}, blue);
        Place({-1, 0, 5.0f + static_cast<float>(i)}, red, "sphere");
    }
    RenderQueue q = Build();
    ASSERT_EQ(q.Opaque().size(), 3u);  // red boxes, blue boxes, red spheres
    EXPECT_TRUE(q.Transparent().empty());
    // Adds up the sizes so far: with 30 instances in each batch the starts must be 0, 30 and 60,
    // with no gap or overlap.
    std::uint32_t next = 0;
    for (const DrawBatch& b : q.Opaque()) {
        EXPECT_EQ(b.instanceCount, 30u);
        EXPECT_EQ(b.firstInstance, next);  // each batch's instances follow each other
        next += b.instanceCount;
    }
    EXPECT_EQ(q.Instances().size(), 90u);

    // The red boxes' instances are those renderers' placements, in order.
    const DrawBatch* redBoxes = nullptr;
    // Found by material and mesh identity, since the order of opaque batches is not something this
    // test relies on.
    for (const DrawBatch& b : q.Opaque())
        if (b.material == red.get() && b.mesh == reds[0]->MeshData().get()) redBoxes = &b;
    ASSERT_NE(redBoxes, nullptr);
    EXPECT_EQ(redBoxes->surface.color, glm::vec4(1, 0, 0, 1));
    // Column 3 of the model matrix holds the translation. The reds stand at z = 5 to 34, so
    // creation order is also nearest first.
    for (std::uint32_t i = 0; i < redBoxes->instanceCount; ++i)
        EXPECT_EQ(glm::vec3(q.Instances()[redBoxes->firstInstance + i].model[3]),
                  reds[i]->GetTransform().Position());
}

TEST_F(GlRenderQueueTest, BlendedSurfacesDrawBackToFrontWithinTheirSortingLayer) {
    auto glass = MakeMaterial("Transparent", {1, 1, 1, 0.5f});
    auto tint = MakeMaterial("Transparent", {1, 0, 0, 0.5f});
    // Puts "Front" above "Default", so the renderer at z = 60 is drawn last although it is the
    // farthest away.
    SortingLayers::SetOrder({"Default", "Front"});
    MeshRenderer* near = Place({0, 0, 5}, glass);
    MeshRenderer* far = Place({0, 0, 40}, glass);
    MeshRenderer* middle = Place({0, 0, 20}, tint);
    MeshRenderer* farther = Place({0, 0, 30}, glass);
    MeshRenderer* front = Place({0, 0, 60}, glass);
    front->sortingLayerName = "Front";
    MeshRenderer* raised = Place({0, 0, 50}, glass);
    // Sorting order outranks distance within a layer: this one, at z = 50, is drawn after the one
    // at z = 5.
    raised->sortingOrder = 1;
    Place({0, 0, 10}, MakeMaterial("Standard"));

    RenderQueue q = Build();
    EXPECT_EQ(q.Opaque().size(), 1u);
    std::vector<glm::vec3> order;
    // The boxes at 40 and 30 make the batch of 2. Those at 5, 50 and 60 also share a material and
    // follow each other, but stay apart: a batch does not span two sorting orders or layers.
    std::vector<std::uint32_t> sizes;
    for (const DrawBatch& b : q.Transparent()) {
        sizes.push_back(b.instanceCount);
        for (std::uint32_t i = 0; i < b.instanceCount; ++i)
            order.push_back(glm::vec3(q.Instances()[b.firstInstance + i].model[3]));
    }
    const std::vector<glm::vec3> expected = {far->GetTransform().Position(),    farther->GetTransform().Position(),
                                             middle->GetTransform().Position(), near->GetTransform().Position(),
                                             raised->GetTransform().Position(), front->GetTransform().Position()};
    EXPECT_EQ(order, expected);
    // Neighbours that share a material merge; the red one in between splits them.
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{2, 1, 1, 1, 1}));
}

TEST_F(GlRenderQueueTest, MirroredPlacementsGetTheirOwnBatch) {
    auto material = MakeMaterial("Standard");
    Place({0, 0, 10}, material);
    // A negative scale on one axis turns the winding around. Front-face direction is set per draw
    // call in GL, so this box cannot share one with the other two, which still merge although it
    // was placed between them.
    Place({1, 0, 10}, material, "box", {-1, 1, 1});
    Place({2, 0, 10}, material);
    RenderQueue q = Build();
    ASSERT_EQ(q.Opaque().size(), 2u);
    int mirrored = 0;
    // Adds instances, not batches, so a batch flagged as mirrored that also held a normal box
    // would give more than 1.
    for (const DrawBatch& b : q.Opaque()) mirrored += b.mirrored ? static_cast<int>(b.instanceCount) : 0;
    EXPECT_EQ(mirrored, 1);
}

TEST_F(GlRenderQueueTest, ShadowCastersAreOpaqueCastingRenderersBatchedByMesh) {
    Place({-2, 0, 10}, MakeMaterial("Standard", {1, 0, 0, 1}));
    Place({-1, 0, 10}, MakeMaterial("Standard", {0, 1, 0, 1}));
    Place({0, 0, 10}, MakeMaterial("Transparent", {1, 1, 1, 0.5f}));
    Place({1, 0, 10}, MakeMaterial("Standard"))->castShadows = false;
    Place({2, 0, 10}, MakeMaterial("Standard"), "sphere");
    RenderQueue q;
    // Takes a bare frustum in place of a camera view. Of the five renderers, the blended one and
    // the one with castShadows off drop out, leaving three.
    q.BuildShadowCasters(MeshRenderer::Active(&scene), camera->ViewFrustum());
    ASSERT_EQ(q.Opaque().size(), 2u);  // the boxes of both colours together, and the sphere
    EXPECT_EQ(q.GetStats().drawn, 3);
    EXPECT_EQ(q.Opaque()[0].instanceCount + q.Opaque()[1].instanceCount, 3u);
    // The sphere casts with its coarse stand-in; the box has none and casts itself.
    const Mesh& sphere = *MeshFactory::Get("sphere");
    const Mesh& box = *MeshFactory::Get("box");
    ASSERT_NE(sphere.shadowProxy, nullptr);
    // Compared by address: this relies on MeshFactory::Get returning the same shared mesh that the
    // renderers draw.
    std::vector<const Mesh*> drawn = {q.Opaque()[0].mesh, q.Opaque()[1].mesh};
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), sphere.shadowProxy.get()), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), &box), drawn.end());
}

TEST_F(GlRenderQueueTest, TheLowestReceiverIsTheLowestOpaqueMeshSeenThatTakesShadows) {
    // With no receiver the value is not finite, so code that uses it must test for that first.
    EXPECT_FALSE(std::isfinite(Build().GetStats().lowestReceiver));  // nothing drawn
    Place({0, -1, 10}, MakeMaterial("Standard"), "box", {4, 1, 4});  // a floor slab, bottom at -1.5
    Place({0, -9, 10}, MakeMaterial("Transparent", {1, 1, 1, 0.5f}));  // glass takes no shadow
    Place({0, -7, 10}, MakeMaterial("Standard"))->receiveShadows = false;
    Place({0, -20, -10}, MakeMaterial("Standard"));  // behind the camera
    Place({0, 3, 10}, MakeMaterial("Standard"));
    // The slab's bottom is -1 - 0.5 = -1.5. Letting in any of the three lower boxes would give
    // -9.5, -7.5 or -20.5 instead.
    EXPECT_FLOAT_EQ(Build().GetStats().lowestReceiver, -1.5f);
}

struct SurfaceCase {
    const char* shader;
    glm::vec4 color;
    SurfaceKind kind;
    bool transparent;
    glm::vec4 expected;
};

// Standard forces alpha to 1 and stays opaque, Transparent keeps alpha and blends, and Unlit goes
// by the alpha itself: 1 is opaque, 0.5 blends.
TEST(GlSurfaceParamsTest, ShaderNamesDecideHowASurfaceIsDrawn) {
    const std::vector<SurfaceCase> cases = {
        {"Standard", {1, 0, 0, 0.3f}, SurfaceKind::Lit, false, {1, 0, 0, 1}},  // opaque: alpha ignored
        {"Transparent", {1, 0, 0, 0.3f}, SurfaceKind::Lit, true, {1, 0, 0, 0.3f}},
        {"Unlit", {0, 1, 0, 1}, SurfaceKind::Unlit, false, {0, 1, 0, 1}},
        {"Unlit", {0, 1, 0, 0.5f}, SurfaceKind::Unlit, true, {0, 1, 0, 0.5f}},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.shader) + " alpha " + std::to_string(c.color.a));
        Material m(c.shader);
        m.SetColor(c.color);
        const SurfaceParams p = SurfaceParams::From(&m);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.transparent, c.transparent);
        EXPECT_EQ(p.color, c.expected);
    }
    // Particles double their tint: the default mid grey leaves colours alone.
    Material particles("Particles");
    EXPECT_EQ(SurfaceParams::From(&particles).color, glm::vec4(1.0f));
    EXPECT_TRUE(SurfaceParams::From(&particles).transparent);
    // A null material is accepted and reads as white.
    EXPECT_EQ(SurfaceParams::From(nullptr).color, glm::vec4(1.0f));
}

TEST(GlSurfaceParamsTest, EmissionShowsOnlyWithItsKeywordAndTexturesKeepTheirTiling) {
    Material m("Standard");
    m.SetColor("_EmissionColor", {0.5f, 0.25f, 0, 1});
    m.SetColor("_ColorAdd", {0.1f, 0.2f, 0.3f, 1});
    m.SetMainTexture("textures/coin");
    m.mainTextureScale = {-1, 1};
    // The emission colour is already set at this point but must read as black until the keyword is
    // enabled below.
    EXPECT_EQ(SurfaceParams::From(&m).emission, glm::vec3(0.0f));
    m.EnableKeyword("_EMISSION");
    const SurfaceParams p = SurfaceParams::From(&m);
    EXPECT_EQ(p.emission, glm::vec3(0.5f, 0.25f, 0));
    EXPECT_EQ(p.colorAdd, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(p.texture, "textures/coin");
    // The first two numbers are the tiling; -1 mirrors the texture horizontally, so the sign has
    // to survive.
    EXPECT_EQ(p.uvTransform, glm::vec4(-1, 1, 0, 0));
}

TEST(GlSurfaceParamsTest, AnUnknownShaderDrawsAsStandardWithOneWarning) {
    LogCapture log;
    Material m("Toon/Outline");
    m.SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    // The material is read twice, here and on the next line, yet only one warning may be logged; a
    // renderer reading it each frame would otherwise flood the log.
    EXPECT_EQ(SurfaceParams::From(&m).kind, SurfaceKind::Lit);
    EXPECT_EQ(SurfaceParams::From(&m).color, glm::vec4(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Toon/Outline"));
}

TEST(GlSortingLayersTest, DeclaredOrderFirstThenNamesAsTheyAreSeen) {
    SortingLayers::Reset();
    EXPECT_EQ(SortingLayers::Rank("Default"), 0);
    EXPECT_EQ(SortingLayers::Rank(""), 0);
    SortingLayers::SetOrder({"Back", "Default", "Front"});
    EXPECT_LT(SortingLayers::Rank("Back"), SortingLayers::Rank("Default"));
    EXPECT_LT(SortingLayers::Rank("Default"), SortingLayers::Rank("Front"));
    // Asking for an undeclared name gives it a rank after the declared ones, and asking again must
    // return the same rank or the draw order would shift between frames.
    const int late = SortingLayers::Rank("Popups");
    EXPECT_GT(late, SortingLayers::Rank("Front"));
    EXPECT_EQ(SortingLayers::Rank("Popups"), late);
    SortingLayers::SetOrder({"Front"});  // Default always exists, first
    EXPECT_EQ(SortingLayers::Rank("Default"), 0);
    // These tests run without the fixture, so the static order is put back by hand.
    SortingLayers::Reset();
}

}  // namespace
