#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/backends/sdl_gl/Billboards.h"
#include "engine/backends/sdl_gl/Font.h"
#include "engine/backends/sdl_gl/QuadBatch.h"
#include "engine/backends/sdl_gl/UiGeometry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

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
        UiGeometry::AddImage(batch, image, rect, glm::mat4(1.0f));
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
    UiGeometry::AddImage(none, empty, rect, glm::mat4(1.0f));
    EXPECT_TRUE(none.Empty());
}

// The corners of the one layer an image draws, or of its shadow and body.
std::vector<QuadVertex> Corners(const QuadBatch& b, std::size_t first, std::size_t count) {
    return {b.Vertices().begin() + static_cast<long>(first), b.Vertices().begin() + static_cast<long>(first + count)};
}

TEST(GlUiGeometryTest, RoundedOutlinedImagesCarryTheirBoxToTheShader) {
    const Rect rect{{-100, -30}, {100, 30}};
    Image image;
    image.color = {0.2f, 0.8f, 0.3f, 1.0f};
    image.cornerRadius = 500.0f;  // more than the bar can take: half its height
    image.outlineWidth = 6.0f;
    image.outlineColor = {1, 1, 1, 0.5f};
    image.gradientTopColor = {1.5f, 1.5f, 1.5f, 1.0f};
    image.gradientBottomColor = {0.5f, 0.5f, 0.5f, 1.0f};
    QuadBatch batch;
    UiGeometry::AddImage(batch, image, rect, glm::translate(glm::mat4(1.0f), glm::vec3(500, 400, 0)), 0.5f);
    ASSERT_EQ(batch.Vertices().size(), 4u);
    EXPECT_EQ(batch.Runs()[0].mode, QuadMode::Image);
    for (const QuadVertex& v : batch.Vertices()) {
        // Local point from the centre and half size: the shader measures the box in local units.
        EXPECT_EQ(glm::vec2(v.shape), glm::vec2(v.position) - glm::vec2(500, 400));
        EXPECT_EQ(glm::vec2(v.shape.z, v.shape.w), glm::vec2(100, 30));
        EXPECT_EQ(v.style, glm::vec4(30, 6, 0, 0));  // radius clamped, outline, a sharp edge
        EXPECT_EQ(v.outline, glm::vec4(1, 1, 1, 0.25f));  // the groups' alpha applies to the outline too
        // The gradient runs bottom to top over the colour, faded by the groups' alpha.
        const bool top = v.shape.y > 0.0f;
        const glm::vec4 expected = image.color * (top ? image.gradientTopColor : image.gradientBottomColor);
        EXPECT_EQ(glm::vec3(v.color), glm::vec3(expected));
        EXPECT_FLOAT_EQ(v.color.a, 0.5f);
    }
    // Square corners stay square; a negative radius is none. With no outline
    // either, there is no edge to measure: the cheap flat program draws it.
    image.cornerRadius = -4.0f;
    QuadBatch square;
    UiGeometry::AddImage(square, image, rect, glm::mat4(1.0f));
    EXPECT_EQ(square.Vertices()[0].style.x, 0.0f);
    EXPECT_EQ(square.Runs()[0].mode, QuadMode::Image);
    image.outlineWidth = 0.0f;
    QuadBatch plain;
    UiGeometry::AddImage(plain, image, rect, glm::mat4(1.0f));
    EXPECT_EQ(plain.Runs()[0].mode, QuadMode::Flat);
}

TEST(GlUiGeometryTest, ShadowsDrawFirstOffsetAndGrownByTheirSoftness) {
    const Rect rect{{0, 0}, {200, 100}};
    Image image;
    image.cornerRadius = 20.0f;
    image.shadowColor = {0, 0, 0, 0.4f};
    image.shadowOffset = {0, -10};
    image.shadowSoftness = 8.0f;
    QuadBatch batch;
    UiGeometry::AddImage(batch, image, rect, glm::mat4(1.0f), 0.5f);
    ASSERT_EQ(batch.Vertices().size(), 8u);
    ASSERT_EQ(batch.Runs().size(), 1u);  // a plain shape and its shadow draw in one call
    const std::vector<QuadVertex> shadow = Corners(batch, 0, 4);
    // Grown by the softness (and a unit for the edge's last pixel) around the moved box.
    EXPECT_EQ(glm::vec2(shadow[0].position), glm::vec2(-9, -19));
    EXPECT_EQ(glm::vec2(shadow[2].position), glm::vec2(209, 99));
    for (const QuadVertex& v : shadow) {
        EXPECT_EQ(glm::vec2(v.shape), glm::vec2(v.position) - glm::vec2(100, 40));  // the moved box's centre
        EXPECT_EQ(glm::vec2(v.shape.z, v.shape.w), glm::vec2(100, 50));           // its size unchanged
        EXPECT_EQ(v.style, glm::vec4(20, 0, 16, 0));  // the edge fades over the softness each way
        EXPECT_EQ(v.color, glm::vec4(0, 0, 0, 0.2f));
    }
    EXPECT_EQ(glm::vec2(batch.Vertices()[4].position), glm::vec2(0, 0));  // then the image itself

    // A sprite's shadow is its silhouette: not grown, softened by a coarser read of the texture.
    image.sprite = "ui/icons/star";
    QuadBatch sprite;
    UiGeometry::AddImage(sprite, image, rect, glm::mat4(1.0f));
    ASSERT_EQ(sprite.Runs().size(), 2u);
    EXPECT_EQ(sprite.Runs()[0].mode, QuadMode::SpriteShadow);
    EXPECT_EQ(sprite.Runs()[0].texture, "ui/icons/star");
    EXPECT_EQ(sprite.Runs()[1].mode, QuadMode::Image);
    EXPECT_EQ(glm::vec2(sprite.Vertices()[0].position), glm::vec2(0, -10));
    EXPECT_EQ(sprite.Vertices()[0].uv, sprite.Vertices()[4].uv);  // the same texels as the sprite
    EXPECT_FLOAT_EQ(sprite.Vertices()[0].style.w, 8.0f / 200.0f);  // softness in texture widths
}

TEST(GlUiGeometryTest, FillsCutARoundedShapeInsteadOfSqueezingIt) {
    const Rect rect{{0, 0}, {400, 60}};
    Image bar;
    bar.type = ImageType::Filled;
    bar.cornerRadius = 30.0f;
    bar.shadowColor = {0, 0, 0, 0.5f};
    bar.shadowOffset = {0, -6};
    bar.shadowSoftness = 4.0f;
    struct Case {
        const char* what;
        FillMethod method;
        float amount;
        glm::vec2 hi;  // the body's far corner
    };
    const std::vector<Case> cases = {{"a short bar: less than its rounded end", FillMethod::Horizontal, 0.05f, {20, 60}},
                                     {"most of the bar", FillMethod::Horizontal, 0.75f, {300, 60}},
                                     {"half the height", FillMethod::Vertical, 0.5f, {400, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar.fillMethod = c.method;
        bar.fillAmount = c.amount;
        QuadBatch batch;
        UiGeometry::AddImage(batch, bar, rect, glm::mat4(1.0f));
        ASSERT_EQ(batch.Vertices().size(), 8u);
        const std::vector<QuadVertex> body = Corners(batch, 4, 4);
        EXPECT_EQ(glm::vec2(body[2].position), c.hi);
        for (const QuadVertex& v : body) {
            // The whole bar's box, whatever the fill: the shader rounds the start, the cut stays straight.
            EXPECT_EQ(glm::vec2(v.shape.z, v.shape.w), glm::vec2(200, 30));
            EXPECT_EQ(glm::vec2(v.shape), glm::vec2(v.position) - glm::vec2(200, 30));
            EXPECT_EQ(v.style.x, 30.0f);
        }
        // The shadow is cut on the same line, grown on the other sides.
        const std::vector<QuadVertex> shadow = Corners(batch, 0, 4);
        const glm::vec2 cut = c.hi + glm::vec2(0, -6);
        if (c.method == FillMethod::Horizontal) {
            EXPECT_EQ(shadow[2].position.x, cut.x);
            EXPECT_EQ(shadow[2].position.y, cut.y + 5.0f);
        } else {
            EXPECT_EQ(shadow[2].position.y, cut.y);
            EXPECT_EQ(shadow[2].position.x, cut.x + 5.0f);
        }
    }
    // A radial fill keeps the box too.
    bar.shadowColor.a = 0.0f;
    bar.fillMethod = FillMethod::Radial360;
    bar.fillAmount = 0.5f;
    QuadBatch radial;
    UiGeometry::AddImage(radial, bar, rect, glm::mat4(1.0f));
    EXPECT_NEAR(Area(radial), 12000.0f, 1.0f);
    for (const QuadVertex& v : radial.Vertices()) EXPECT_EQ(glm::vec2(v.shape.z, v.shape.w), glm::vec2(200, 30));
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

// Texts need the system font (fonts-dejavu-core).
std::shared_ptr<Font> SystemFont() {
    static std::shared_ptr<Font> font = [] {
        std::string error;
        return Font::Load(Font::kDefaultPath, error);
    }();
    return font;
}

TEST(GlUiTextGeometryTest, OutlinesAndShadowsGoToTheShaderInAtlasPixels) {
    std::shared_ptr<Font> font = SystemFont();
    if (!font) GTEST_SKIP() << "no font at " << Font::kDefaultPath;
    UiText text;
    text.text = "<b>Go</b>";
    text.fontSize = 80;
    text.color = {1, 1, 0, 1};
    text.outlineColor = {0, 0, 0, 1};
    text.outlineWidth = 4.0f;
    text.shadowColor = {0, 0, 0, 0.5f};
    text.shadowOffset = {3, -6};
    const Rect rect{{0, 0}, {400, 100}};
    QuadBatch batch;
    UiGeometry::AddText(batch, *font, text, rect, glm::mat4(1.0f), 0.5f);
    ASSERT_EQ(batch.Vertices().size(), 16u);  // two shadows, then two glyphs
    const float outline = 4.0f * Font::kBakeSize / 80.0f;
    for (std::size_t i = 0; i < 8; ++i) {
        const QuadVertex& shadow = batch.Vertices()[i];
        const QuadVertex& glyph = batch.Vertices()[i + 8];
        EXPECT_EQ(glm::vec2(shadow.position), glm::vec2(glyph.position) + text.shadowOffset);
        EXPECT_EQ(shadow.color, glm::vec4(0, 0, 0, 0.25f));  // its own alpha times the text's and the groups'
        EXPECT_EQ(shadow.style, glm::vec4(outline, 0, 1, 0));  // the outlined glyph casts it; bold
        EXPECT_EQ(glyph.color, glm::vec4(1, 1, 0, 0.5f));
        EXPECT_EQ(glyph.outline, glm::vec4(0, 0, 0, 0.5f));
        EXPECT_EQ(glyph.style, glm::vec4(outline, 0, 1, 0));
    }

    // Outlines past the field's margin are held inside it; no outline blends to the text's own colour.
    text.outlineWidth = 100.0f;
    text.shadowColor.a = 0.0f;
    QuadBatch wide;
    UiGeometry::AddText(wide, *font, text, rect, glm::mat4(1.0f));
    ASSERT_EQ(wide.Vertices().size(), 8u);
    EXPECT_LT(wide.Vertices()[0].style.x, static_cast<float>(Font::kPadding));
    text.outlineWidth = 0.0f;
    QuadBatch plain;
    UiGeometry::AddText(plain, *font, text, rect, glm::mat4(1.0f));
    EXPECT_EQ(plain.Vertices()[0].outline, plain.Vertices()[0].color);
    EXPECT_EQ(plain.Vertices()[0].style.x, 0.0f);
}

TEST_F(GlUiSceneTest, TextsAreLaidOutAgainOnlyWhenWhatTheyShowChanges) {
    std::shared_ptr<Font> font = SystemFont();
    if (!font) GTEST_SKIP() << "no font at " << Font::kDefaultPath;
    SceneObject* label = scene.CreateObject("Label", &root->GetTransform());
    label->AddComponent<UiRect>()->sizeDelta = {300, 80};
    auto* text = label->AddComponent<UiText>();
    text->text = "Coins <color=#FF0000>12</color>";
    text->bestFit = true;
    auto* group = label->AddComponent<CanvasGroup>();
    UiGeometry ui;
    const UiGeometry::FontSource fonts = [&](const std::string&) { return font.get(); };
    auto build = [&] {
        ui.Build(scene, fonts);
        return ui.TextLayoutsMade();
    };
    EXPECT_EQ(build(), 1);
    EXPECT_EQ(build(), 0);
    // A fade and a new colour reuse the layout, and show.
    group->alpha = 0.5f;
    text->color = {0, 1, 0, 1};
    EXPECT_EQ(build(), 0);
    const std::vector<QuadVertex>& v = ui.Overlay().Vertices();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.front().color, glm::vec4(0, 1, 0, 0.5f));
    EXPECT_EQ(v.back().color, glm::vec4(1, 0, 0, 0.5f));  // the tag's colour, faded too
    // What changes the layout makes a new one.
    text->SetText("Coins 13");
    EXPECT_EQ(build(), 1);
    label->GetComponent<UiRect>()->sizeDelta = {200, 80};
    EXPECT_EQ(build(), 1);
    text->fontSize = 30;
    EXPECT_EQ(build(), 1);
    // A text hidden for a frame is forgotten, and laid out again when it shows.
    label->SetActive(false);
    EXPECT_EQ(build(), 0);
    label->SetActive(true);
    EXPECT_EQ(build(), 1);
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

TEST(GlBillboardsTest, ATurnedParticleTurnsItsQuadAndCarriesItsSpot) {
    std::vector<Particle> particles(1);
    particles[0].size = 2.0f;
    particles[0].rotation = 90.0f;
    QuadBatch batch;
    Billboards::Add(batch, particles, {1, 0, 0}, {0, 1, 0}, glm::vec4(1.0f), {}, ParticleSpot::Star);
    ASSERT_EQ(batch.Vertices().size(), 4u);
    // A quarter turn: the bottom left corner goes to the bottom right.
    EXPECT_NEAR(glm::distance(batch.Vertices()[0].position, glm::vec3(1, -1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(batch.Vertices()[2].position, glm::vec3(-1, 1, 0)), 0.0f, 1e-5f);
    for (const QuadVertex& v : batch.Vertices()) EXPECT_EQ(v.style.x, static_cast<float>(ParticleSpot::Star));
}

}  // namespace
