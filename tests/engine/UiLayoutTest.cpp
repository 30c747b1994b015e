#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTypes.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class UiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }

    Canvas* MakeCanvas(CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay) {
        SceneObject* o = scene.CreateObject("Canvas");
        auto* canvas = o->AddComponent<Canvas>();
        canvas->renderMode = mode;
        return canvas;
    }
    UiRect* MakeRect(const std::string& name, Component* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                     glm::vec2 pivot, glm::vec2 anchored, glm::vec2 size) {
        SceneObject* o = scene.CreateObject(name, &parent->GetTransform());
        auto* r = o->AddComponent<UiRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->sizeDelta = size;
        r->SetAnchoredPosition(anchored);
        return r;
    }
    Scene scene;
};

void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.min.x, expected.min.x, tolerance);
    EXPECT_NEAR(actual.min.y, expected.min.y, tolerance);
    EXPECT_NEAR(actual.max.x, expected.max.x, tolerance);
    EXPECT_NEAR(actual.max.y, expected.max.y, tolerance);
}

struct ScaleCase {
    int width, height;
    float match;
    float scale;
};

TEST_F(UiLayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    Canvas* canvas = MakeCanvas();
    const std::vector<ScaleCase> cases = {
        {1080, 1920, 0.5f, 1.0f},
        {540, 960, 0.5f, 0.5f},
        {1080, 1080, 0.0f, 1.0f},     // by width
        {1080, 1080, 1.0f, 0.5625f},  // by height
        {1080, 1080, 0.5f, 0.75f},    // halfway in log space: sqrt(1 x 0.5625)
    };
    for (const ScaleCase& c : cases) {
        Input::SetScreenSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->Size().x, c.width / c.scale, 1e-2f);
        EXPECT_NEAR(canvas->Size().y, c.height / c.scale, 1e-2f);
    }
    // The canvas lies over the screen: centred, scaled by the factor.
    Input::SetScreenSize(540, 960);
    canvas->matchWidthOrHeight = 0.5f;
    scene.Tick(kFrame);
    EXPECT_EQ(canvas->GetTransform().Position(), glm::vec3(270, 480, 0));
    EXPECT_FLOAT_EQ(canvas->GetTransform().LocalScale().x, 0.5f);
}

struct AnchorCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, anchored, size;
    Rect expected;  // in canvas units (1080 x 1920)
};

TEST_F(UiLayoutTest, AnchorsPivotAndSizePlaceTheRectangle) {
    Canvas* canvas = MakeCanvas();
    const std::vector<AnchorCase> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{440, 910}, {640, 1010}}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {{10, 1850}, {110, 1900}}},
        {"pivot at its right bottom", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {100, 100}, {{440, 960}, {540, 1060}}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {{20, 20}, {1060, 1900}}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}, {{0, 30}, {1080, 150}}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.what);
        UiRect* r = MakeRect(c.what, canvas, c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.size);
        ExpectRectNear(r->CanvasRect(), c.expected);
        ExpectRectNear(r->ScreenRect(), c.expected);  // one pixel per unit at the reference size
    }
    // At half the resolution the same layout covers half the pixels.
    Input::SetScreenSize(540, 960);
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.what);
        UiRect* r = scene.FindByPath(std::string("Canvas/") + c.what)->GetComponent<UiRect>();
        ExpectRectNear(r->CanvasRect(), c.expected);
        ExpectRectNear(r->ScreenRect(), {c.expected.min * 0.5f, c.expected.max * 0.5f});
    }
}

TEST_F(UiLayoutTest, NestedRectanglesFollowTheirParentAndTheScreenShape) {
    Canvas* canvas = MakeCanvas();
    // A panel stretched over the top half, a badge pinned to its top-right corner.
    UiRect* panel = MakeRect("Panel", canvas, {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    UiRect* badge = MakeRect("Badge", panel, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 80});
    UiRect* fill = MakeRect("Fill", panel, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
    ExpectRectNear(panel->CanvasRect(), {{0, 960}, {1080, 1920}});
    ExpectRectNear(badge->CanvasRect(), {{990, 1830}, {1070, 1910}});
    ExpectRectNear(fill->CanvasRect(), {{0, 960}, {540, 1920}});

    // A wider screen at the same height: 1080 x 1080 at match 1 is 1920 units wide.
    Input::SetScreenSize(1080, 1080);
    canvas->matchWidthOrHeight = 1.0f;
    scene.Tick(kFrame);
    ExpectRectNear(badge->CanvasRect(), {{1830, 1830}, {1910, 1910}});
    ExpectRectNear(fill->CanvasRect(), {{0, 960}, {960, 1920}});
    EXPECT_EQ(badge->AnchoredPosition(), glm::vec2(-10, -10));
}

TEST_F(UiLayoutTest, MovingTheTransformFromCodeBecomesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    UiRect* r = MakeRect("Coin", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    // Canvas-centred local units, as a flight toward a counter would write them.
    r->GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(r->AnchoredPosition(), glm::vec2(540, 960));
    scene.Tick(kFrame);  // the layout keeps it there
    EXPECT_EQ(r->GetTransform().LocalPosition(), glm::vec3(0, 0, 0));
    ExpectRectNear(r->CanvasRect(), {{515, 935}, {565, 985}});
    // World positions under an overlay canvas are pixels.
    r->GetTransform().SetPosition({100, 200, 0});
    ExpectRectNear(r->ScreenRect(), {{75, 175}, {125, 225}});
}

TEST_F(UiLayoutTest, ContainsScreenPointHonoursEdgesTurnsAndZeroScale) {
    Canvas* canvas = MakeCanvas();
    UiRect* r = MakeRect("Button", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    EXPECT_TRUE(r->ContainsScreenPoint({540, 960}));
    EXPECT_TRUE(r->ContainsScreenPoint({640, 1010}));  // corner
    EXPECT_FALSE(r->ContainsScreenPoint({641, 960}));
    r->GetTransform().SetLocalEulerAngles({0, 0, 90});  // now 100 wide, 200 high
    EXPECT_FALSE(r->ContainsScreenPoint({620, 960}));
    EXPECT_TRUE(r->ContainsScreenPoint({540, 1050}));
    r->GetTransform().SetLocalScale({0, 0, 1});  // a popup shrunk to nothing
    EXPECT_FALSE(r->ContainsScreenPoint({540, 960}));
}

TEST_F(UiLayoutTest, GridPlacesActiveChildrenInRows) {
    Canvas* canvas = MakeCanvas();
    UiRect* area = MakeRect("Grid", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 500});
    auto* grid = area->Owner().AddComponent<GridLayout>();
    grid->cellSize = {100, 100};
    grid->spacing = {10, 20};
    grid->padding.left = 5;
    grid->padding.top = 15;
    std::vector<UiRect*> cells;
    for (int i = 0; i < 6; ++i)
        cells.push_back(MakeRect("Cell" + std::to_string(i), area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                 {10, 10}));
    cells[2]->Owner().SetActive(false);  // skipped: the others close up
    grid->constraintCount = 2;
    scene.Tick(kFrame);
    // The grid's top-left corner is at canvas (290, 1210).
    auto topLeft = [](float x, float y) { return Rect{{290 + x, 1210 - y - 100}, {290 + x + 100, 1210 - y}}; };
    ExpectRectNear(cells[0]->CanvasRect(), topLeft(5, 15));
    ExpectRectNear(cells[1]->CanvasRect(), topLeft(115, 15));
    ExpectRectNear(cells[3]->CanvasRect(), topLeft(5, 135));
    ExpectRectNear(cells[5]->CanvasRect(), topLeft(5, 255));

    // Flexible: as many columns as fit 500 - 5 (4 of 110), centred across.
    grid->constraintCount = 0;
    grid->childAlignment = TextAnchor::UpperCenter;
    grid->ApplyLayout();
    EXPECT_EQ(grid->ColumnCount(), 4);
    const float startX = 5 + (495 - (4 * 100 + 3 * 10)) * 0.5f;
    ExpectRectNear(cells[4]->CanvasRect(), topLeft(startX + 3 * 110, 15));
    ExpectRectNear(cells[5]->CanvasRect(), topLeft(startX, 135));

    // The grid owns its cells' places: a cell moved from code goes back at the
    // next layout, and a cell whose own canvas is switched off (the walk does
    // not enter it) is placed all the same.
    grid->constraintCount = 2;
    grid->childAlignment = TextAnchor::UpperLeft;
    cells[1]->GetTransform().SetLocalPosition({-300, 40, 0});
    auto* own = cells[3]->Owner().AddComponent<Canvas>();
    own->SetEnabled(false);
    cells[3]->GetTransform().SetLocalPosition({-300, 40, 0});
    scene.Tick(kFrame);
    // Read before anything brings it up to date: the centre of (5, 135)
    // from the grid's centre.
    EXPECT_EQ(cells[3]->GetTransform().LocalPosition(), glm::vec3(290 + 5 + 50 - 540, 1210 - 135 - 50 - 960, 0));
    ExpectRectNear(cells[1]->CanvasRect(), topLeft(115, 15));
    ExpectRectNear(cells[3]->CanvasRect(), topLeft(5, 135));
    cells[2]->Owner().SetActive(true);  // back in the rows: the others move along
    scene.Tick(kFrame);
    ExpectRectNear(cells[2]->CanvasRect(), topLeft(5, 135));
    ExpectRectNear(cells[3]->CanvasRect(), topLeft(115, 135));
}

// The layout remembers look-ups and hands sizes down its walk: whatever
// changed between two layouts must still be taken in by the next one. Read
// from the transform: asking a rectangle for its place would bring it up to
// date by itself.
TEST_F(UiLayoutTest, TheNextLayoutTakesInWhatChangedSinceTheLast) {
    Canvas* canvas = MakeCanvas();
    SceneObject* holder = scene.CreateObject("Holder", &canvas->GetTransform());
    UiRect* badge = MakeRect("Badge", &holder->GetTransform(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 80});
    badge->GetTransform().SetLocalPosition({5, 5, 0});
    // Where the badge's top-right corner (its pivot) is on screen, in pixels.
    auto corner = [&] { return glm::vec2(badge->GetTransform().Position()); };
    auto expectCorner = [&](glm::vec2 pixels) {
        EXPECT_NEAR(corner().x, pixels.x, 1e-2f);
        EXPECT_NEAR(corner().y, pixels.y, 1e-2f);
    };
    scene.Tick(kFrame);
    // Nothing to place against yet: the transform stands.
    EXPECT_EQ(badge->GetTransform().LocalPosition(), glm::vec3(5, 5, 0));

    // A rectangle added to the holder after the first layout.
    UiRect* area = holder->AddComponent<UiRect>();
    area->anchorMin = {0, 0};
    area->anchorMax = {1, 1};
    area->sizeDelta = {-80, -80};
    badge->SetAnchoredPosition({-10, -10});
    scene.Tick(kFrame);
    expectCorner({1030, 1870});

    // Fields written directly, no setter called.
    area->sizeDelta = {-280, -80};
    scene.Tick(kFrame);
    expectCorner({930, 1870});

    // Re-activated after its parent changed while it was hidden: in place at once.
    badge->Owner().SetActive(false);
    area->sizeDelta = {-80, -80};
    badge->Owner().SetActive(true);
    EXPECT_EQ(badge->GetTransform().LocalPosition(), glm::vec3(490, 910, 0));

    // A screen of another shape.
    Input::SetScreenSize(1080, 1080);
    canvas->matchWidthOrHeight = 1.0f;  // 1920 x 1920 units of 0.5625 pixels
    scene.Tick(kFrame);
    expectCorner(glm::vec2(1870) * 0.5625f);
    canvas->referenceResolution = {540, 960};  // 960 x 960 units of 1.125 pixels
    scene.Tick(kFrame);
    expectCorner(glm::vec2(910) * 1.125f);
    ExpectRectNear(badge->CanvasRect(), {{830, 830}, {910, 910}});
    EXPECT_EQ(badge->AnchoredPosition(), glm::vec2(-10, -10));

    // The holder's rectangle destroyed: the badge keeps its last placement.
    const glm::vec3 placed = badge->GetTransform().LocalPosition();
    scene.Destroy(area);
    scene.Tick(kFrame);
    EXPECT_EQ(badge->GetTransform().LocalPosition(), placed);
}

TEST_F(UiLayoutTest, GroupAlphaFollowsChangesAndGroupsAddedLater) {
    Canvas* canvas = MakeCanvas();
    UiRect* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    UiRect* icon = MakeRect("Icon", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* image = icon->Owner().AddComponent<Image>();
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 1.0f);
    auto* outer = panel->Owner().AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.5f);
    auto* own = icon->Owner().AddComponent<CanvasGroup>();
    own->alpha = 0.5f;
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.25f);
    outer->alpha = 0.0f;  // a fade from code
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.0f);
    outer->SetEnabled(false);
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.5f);
    scene.Destroy(own);  // gone at once for look-ups, though freed at the end of the frame
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 1.0f);
    scene.Tick(kFrame);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(icon->Owner()), 1.0f);
}

TEST_F(UiLayoutTest, AWalkersChangesReachTheChildrenInTheSameWalk) {
    Canvas* canvas = MakeCanvas();
    UiRect* bar = MakeRect("Bar", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    UiRect* cap = MakeRect("Cap", bar, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    scene.Tick(kFrame);
    EXPECT_EQ(cap->GetTransform().LocalPosition(), glm::vec3(100, 100, 0));
    canvas->Walk([&](SceneObject& node, const UiNodeState&) {
        if (&node == &bar->Owner()) bar->sizeDelta = {400, 100};
    });
    // The cap sits on the bar's top-right corner, its local units from the bar's pivot.
    EXPECT_EQ(cap->GetTransform().LocalPosition(), glm::vec3(400, 100, 0));
}

TEST_F(UiLayoutTest, WorldSpaceCanvasIsReachedThroughTheCamera) {
    auto* cam = scene.CreateObject("Main Camera")->AddComponent<Camera>();
    cam->GetTransform().SetPosition({0, 0, -10});
    Canvas* canvas = MakeCanvas(CanvasRenderMode::WorldSpace);
    auto* canvasRect = canvas->Owner().AddComponent<UiRect>();
    canvasRect->sizeDelta = {200, 100};
    canvas->GetTransform().SetPosition({1, 0, 0});  // the designer's placement stays
    canvas->GetTransform().SetLocalScale(glm::vec3(0.01f));
    UiRect* bar = MakeRect("Bar", canvas, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    scene.Tick(kFrame);
    EXPECT_EQ(canvas->GetTransform().Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(canvas->Size(), glm::vec2(200, 100));
    ExpectRectNear(bar->CanvasRect(), {{0, 0}, {100, 100}});
    // The bar covers world x 0..1 at depth 10 from the camera.
    const glm::vec2 over = glm::vec2(cam->WorldToScreenPoint({0.5f, 0.2f, 0}));
    const glm::vec2 beside = glm::vec2(cam->WorldToScreenPoint({1.5f, 0.2f, 0}));
    EXPECT_TRUE(bar->ContainsScreenPoint(over));
    EXPECT_FALSE(bar->ContainsScreenPoint(beside));
    const Rect screen = bar->ScreenRect();
    EXPECT_TRUE(screen.Contains(over));
    EXPECT_FALSE(screen.Contains(beside));
}

TEST_F(UiLayoutTest, TemplatesReadEveryInterfaceField) {
    RegisterRenderTypes(TypeRegistry::Instance());
    RegisterUiTypes(TypeRegistry::Instance());
    AssetDatabase db;
    SceneObject* tpl = db.AddTemplate("ui/Popup", nlohmann::json::parse(R"({
      "name": "Popup",
      "components": [{"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 3, "matchWidthOrHeight": 1},
                     {"type": "UiRect", "sizeDelta": [400, 300]},
                     {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
      "children": [
        {"name": "Gauge", "components": [
          {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -10], "sizeDelta": [-20, 40]},
          {"type": "Image", "sprite": "ui/bar", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25,
           "color": "#FF000080"}]},
        {"name": "Label", "components": [
          {"type": "UiRect"}, {"type": "UiText", "text": "<b>x5</b>", "alignment": "MiddleCenter", "fontSize": 60}]},
        {"name": "Grid", "components": [
          {"type": "UiRect"}, {"type": "GridLayout", "cellSize": [64, 64], "padding": {"left": 4, "top": 8},
                               "childAlignment": "UpperCenter", "constraintCount": 3}]},
        {"name": "Ok", "components": [{"type": "UiRect"}, {"type": "Button", "interactable": false}]}
      ]})"));
    SceneObject* popup = scene.Instantiate(*tpl);
    auto* canvas = popup->GetComponent<Canvas>();
    EXPECT_EQ(canvas->renderMode, CanvasRenderMode::WorldSpace);
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*popup), 0.5f);
    auto* gauge = popup->GetTransform().Find("Gauge")->Owner().GetComponent<Image>();
    EXPECT_EQ(gauge->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(gauge->VisibleFill(), 0.25f);
    EXPECT_NEAR(gauge->EffectiveColor().a, 0.5f * 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(gauge->sprite, "ui/bar");
    auto* gaugeRect = gauge->Rect();
    EXPECT_EQ(gaugeRect->AnchoredPosition(), glm::vec2(0, -10));
    EXPECT_EQ(gaugeRect->Size(), glm::vec2(380, 40));
    auto* label = popup->GetTransform().Find("Label")->Owner().GetComponent<UiText>();
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->VisibleText(), "x5");
    auto* grid = popup->GetTransform().Find("Grid")->Owner().GetComponent<GridLayout>();
    EXPECT_EQ(grid->padding.top, 8.0f);
    EXPECT_EQ(grid->childAlignment, TextAnchor::UpperCenter);
    EXPECT_FALSE(popup->GetTransform().Find("Ok")->Owner().GetComponent<Button>()->IsInteractable());
}

TEST(UiTextTest, VisibleTextStripsOnlyTheTagsTheRendererReads) {
    UiText text;
    text.text = "<color=#FFD700>+5</color> <size=40>coins</size> a<b <i>x</i>";
    EXPECT_EQ(text.VisibleText(), "+5 coins a<b x");
    text.richText = false;
    EXPECT_EQ(text.VisibleText(), text.text);
}

}  // namespace
