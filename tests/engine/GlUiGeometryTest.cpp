#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/sdl_gl/Billboards.h"
#include "engine/backends/sdl_gl/QuadBatch.h"
#include "engine/backends/sdl_gl/UiGeometry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

using namespace engine;

namespace {

glm::vec2 Lo(const QuadBatch& b) {
    glm::vec2 m(1e9f);
    for (const QuadVertex& v : b.Vertices()) m = glm::min(m, glm::vec2(v.position));
    return m;
}
glm::vec2 Hi(const QuadBatch& b) {
    glm::vec2 m(-1e9f);
    for (const QuadVertex& v : b.Vertices()) m = glm::max(m, glm::vec2(v.position));
    return m;
}
// Area covered by the triangles (all wound one way).
float Area(const QuadBatch& b) {
    float area = 0.0f;
    const auto& v = b.Vertices();
    const auto& i = b.Indices();
    for (std::size_t k = 0; k + 2 < i.size(); k += 3) {
        const glm::vec2 a(v[i[k]].position), p(v[i[k + 1]].position), c(v[i[k + 2]].position);
        area += 0.5f * std::abs((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y));
    }
    return area;
}

struct FillCase {
    const char* what;
    FillMethod method;
    float amount;
    glm::vec2 lo, hi;  // the box around what shows
    float area;
};

TEST(GlUiGeometryTest, FilledImagesShowTheirShareOfTheRectangle) {
    const Rect rect{{0, 0}, {200, 100}};
    const std::vector<FillCase> cases = {
        {"half from the left", FillMethod::Horizontal, 0.5f, {0, 0}, {100, 100}, 10000},
        {"a quarter from the bottom", FillMethod::Vertical, 0.25f, {0, 0}, {200, 25}, 5000},
        {"radial quarter: top to right", FillMethod::Radial360, 0.25f, {100, 50}, {200, 100}, 5000},
        {"radial half: the right side", FillMethod::Radial360, 0.5f, {100, 0}, {200, 100}, 10000},
        {"radial three quarters", FillMethod::Radial360, 0.75f, {0, 0}, {200, 100}, 15000},
        {"full", FillMethod::Radial360, 1.0f, {0, 0}, {200, 100}, 20000},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        image.type = ImageType::Filled;
        image.fillMethod = c.method;
        image.fillAmount = c.amount;
        QuadBatch batch;
        UiGeometry::AddImage(batch, image, rect, glm::mat4(1.0f), {1, 1, 1, 1});
        EXPECT_NEAR(Area(batch), c.area, 1.0f);
        EXPECT_NEAR(Lo(batch).x, c.lo.x, 0.01f);
        EXPECT_NEAR(Lo(batch).y, c.lo.y, 0.01f);
        EXPECT_NEAR(Hi(batch).x, c.hi.x, 0.01f);
        EXPECT_NEAR(Hi(batch).y, c.hi.y, 0.01f);
    }
    Image empty;
    empty.type = ImageType::Filled;
    empty.fillAmount = 0.0f;
    QuadBatch none;
    UiGeometry::AddImage(none, empty, rect, glm::mat4(1.0f), {1, 1, 1, 1});
    EXPECT_TRUE(none.Empty());
}

TEST(GlUiGeometryTest, RunsSplitWhereTheTextureChanges) {
    QuadBatch batch;
    const glm::vec3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const char* sprite : {"a", "a", "b", "a"}) {
        batch.Use(QuadMode::Image, sprite);
        batch.AddQuad(corners, {0, 0}, {1, 1}, {1, 1, 1, 1});
    }
    ASSERT_EQ(batch.Runs().size(), 3u);
    EXPECT_EQ(batch.Runs()[0].indexCount, 12u);
    EXPECT_EQ(batch.Runs()[1].texture, "b");
    EXPECT_EQ(batch.Runs()[2].firstIndex, 18u);
}

// An overlay canvas on a 1080 x 1920 screen with images below it.
class GlUiSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        root = scene.CreateObject("UI");
        root->AddComponent<Canvas>();
    }
    Image* AddImage(SceneObject* parent, const char* name, glm::vec4 color, glm::vec2 position) {
        SceneObject* o = scene.CreateObject(name, &parent->GetTransform());
        auto* rect = o->AddComponent<UiRect>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0, 0};
        rect->SetAnchoredPosition(position);
        rect->sizeDelta = {100, 50};
        auto* image = o->AddComponent<Image>();
        image->color = color;
        return image;
    }
    std::vector<glm::vec4> DrawnColours() {
        UiGeometry ui;
        ui.Build(scene, {});
        std::vector<glm::vec4> out;
        const auto& v = ui.Overlay().Vertices();
        for (std::size_t i = 0; i < v.size(); i += 4) out.push_back(v[i].color);
        return out;
    }
    Scene scene;
    SceneObject* root = nullptr;
};

TEST_F(GlUiSceneTest, ImagesDrawInHierarchyOrderInScreenPixels) {
    Image* back = AddImage(root, "Back", {1, 0, 0, 1}, {10, 20});
    AddImage(root, "Front", {0, 1, 0, 1}, {30, 40});
    UiGeometry ui;
    ui.Build(scene, {});
    ASSERT_EQ(ui.Overlay().Vertices().size(), 8u);
    EXPECT_TRUE(ui.World().Empty());
    EXPECT_EQ(glm::vec2(ui.Overlay().Vertices()[0].position), glm::vec2(10, 20));
    EXPECT_EQ(glm::vec2(ui.Overlay().Vertices()[2].position), glm::vec2(110, 70));
    EXPECT_EQ(DrawnColours(), (std::vector<glm::vec4>{{1, 0, 0, 1}, {0, 1, 0, 1}}));

    back->SetEnabled(false);
    EXPECT_EQ(DrawnColours(), (std::vector<glm::vec4>{{0, 1, 0, 1}}));
    back->SetEnabled(true);
    back->Owner().SetActive(false);
    EXPECT_EQ(DrawnColours(), (std::vector<glm::vec4>{{0, 1, 0, 1}}));
}

TEST_F(GlUiSceneTest, ANestedCanvasWithItsOwnSortingDrawsOverLaterSiblings) {
    SceneObject* popup = scene.CreateObject("Popup", &root->GetTransform());
    popup->AddComponent<UiRect>();
    auto* nested = popup->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 5;
    AddImage(popup, "PopupImage", {0, 0, 1, 1}, {0, 0});
    AddImage(root, "Later", {1, 1, 0, 1}, {0, 0});
    EXPECT_EQ(DrawnColours(), (std::vector<glm::vec4>{{1, 1, 0, 1}, {0, 0, 1, 1}}));
}

TEST_F(GlUiSceneTest, WorldSpaceCanvasesDrawInTheWorldWhereTheyStand) {
    SceneObject* sign = scene.CreateObject("Sign");
    auto* canvas = sign->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    // Placed once it is a world canvas: an overlay places itself.
    sign->GetTransform().SetPosition({2, 3, 10});
    sign->GetTransform().SetLocalScale(glm::vec3(0.01f));
    auto* rect = sign->AddComponent<UiRect>();
    rect->sizeDelta = {200, 100};
    AddImage(sign, "Board", {1, 0, 1, 1}, {0, 0});
    UiGeometry ui;
    ui.Build(scene, {});
    EXPECT_TRUE(ui.Overlay().Empty());
    ASSERT_EQ(ui.World().Vertices().size(), 4u);
    // The board's corner is the sign's bottom-left corner, one world unit per 100 canvas units.
    const glm::vec3 corner = ui.World().Vertices()[0].position;
    EXPECT_NEAR(corner.x, 1.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 2.5f, 1e-4f);
    EXPECT_NEAR(corner.z, 10.0f, 1e-4f);
}

TEST(GlBillboardsTest, ParticlesFaceTheCameraAtTheirSizeAndColour) {
    std::vector<Particle> particles(2);
    particles[0].position = {1, 2, 3};
    particles[0].size = 2.0f;
    particles[0].color = {1, 0.5f, 0, 1};
    particles[1].size = 0.0f;  // nothing to see
    QuadBatch batch;
    Billboards::Add(batch, particles, {1, 0, 0}, {0, 1, 0}, {0.5f, 1, 1, 1});
    ASSERT_EQ(batch.Vertices().size(), 4u);
    EXPECT_EQ(batch.Vertices()[0].position, glm::vec3(0, 1, 3));
    EXPECT_EQ(batch.Vertices()[2].position, glm::vec3(2, 3, 3));
    EXPECT_EQ(batch.Vertices()[0].color, glm::vec4(0.5f, 0.5f, 0, 1));
    EXPECT_EQ(batch.Runs()[0].mode, QuadMode::Particle);
}

}  // namespace
