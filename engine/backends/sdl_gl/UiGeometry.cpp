#include "engine/backends/sdl_gl/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backends/sdl_gl/Font.h"
#include "engine/backends/sdl_gl/TextLayout.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

glm::vec3 Place(const glm::mat4& toWorld, const glm::vec2& p) { return glm::vec3(toWorld * glm::vec4(p, 0.0f, 1.0f)); }

// Texture rows are stored top first: v runs downward.
glm::vec2 UvAt(const Rect& rect, const glm::vec2& p) {
    const glm::vec2 size = glm::max(rect.Size(), glm::vec2(1e-6f));
    const glm::vec2 f = (p - rect.min) / size;
    return {f.x, 1.0f - f.y};
}

// Where a ray from the centre at `angle` (radians clockwise from up) leaves the rectangle.
glm::vec2 EdgePoint(const Rect& rect, float angle) {
    const glm::vec2 c = rect.Center(), half = rect.Size() * 0.5f;
    const glm::vec2 d(std::sin(angle), std::cos(angle));
    float t = 1e30f;
    if (std::fabs(d.x) > 1e-6f) t = std::min(t, half.x / std::fabs(d.x));
    if (std::fabs(d.y) > 1e-6f) t = std::min(t, half.y / std::fabs(d.y));
    return c + d * t;
}

}  // namespace

void UiGeometry::AddImage(QuadBatch& out, const Image& image, const Rect& rect, const glm::mat4& toWorld,
                          const glm::vec4& color) {
    const float fill = image.VisibleFill();
    if (fill <= 0.0f || rect.Width() <= 0.0f || rect.Height() <= 0.0f) return;
    out.Use(QuadMode::Image, image.sprite);
    Rect shown = rect;
    if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360 && fill < 1.0f) {
        const float end = fill * 6.2831853f;
        std::vector<glm::vec2> points{rect.Center(), EdgePoint(rect, 0.0f)};
        // The corners the sweep passes, clockwise from top right.
        const glm::vec2 half = rect.Size() * 0.5f;
        const float cornerAngles[4] = {std::atan2(half.x, half.y), 3.1415927f - std::atan2(half.x, half.y),
                                       3.1415927f + std::atan2(half.x, half.y),
                                       6.2831853f - std::atan2(half.x, half.y)};
        for (float a : cornerAngles)
            if (a < end) points.push_back(EdgePoint(rect, a));
        points.push_back(EdgePoint(rect, end));
        std::vector<glm::vec3> placed;
        std::vector<glm::vec2> uvs;
        for (const glm::vec2& p : points) {
            placed.push_back(Place(toWorld, p));
            uvs.push_back(UvAt(rect, p));
        }
        // Clockwise on screen; the interface draws without face culling.
        out.AddFan(placed, uvs, color);
        return;
    }
    if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Horizontal)
        shown.max.x = rect.min.x + rect.Width() * fill;
    if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Vertical)
        shown.max.y = rect.min.y + rect.Height() * fill;
    const glm::vec3 corners[4] = {Place(toWorld, shown.min), Place(toWorld, {shown.max.x, shown.min.y}),
                                  Place(toWorld, shown.max), Place(toWorld, {shown.min.x, shown.max.y})};
    const glm::vec2 uvMin = UvAt(rect, shown.min), uvMax = UvAt(rect, shown.max);
    out.AddQuad(corners, uvMin, uvMax, color);
}

void UiGeometry::AddText(QuadBatch& out, Font& font, const UiText& text, const Rect& rect, const glm::mat4& toWorld,
                         const glm::vec4& color) {
    if (text.text.empty()) return;
    TextSettings settings;
    settings.fontSize = static_cast<float>(text.fontSize);
    settings.color = color;
    settings.alignment = text.alignment;
    settings.richText = text.richText;
    const TextBlock block = TextLayout::Layout(font, text.text, settings, rect.Size());
    out.Use(QuadMode::Text, {}, &font);
    for (const GlyphQuad& q : block.quads) {
        const glm::vec3 corners[4] = {Place(toWorld, q.corners[0] + rect.min), Place(toWorld, q.corners[1] + rect.min),
                                      Place(toWorld, q.corners[2] + rect.min), Place(toWorld, q.corners[3] + rect.min)};
        out.AddQuad(corners, q.uvMin, q.uvMax, q.color, q.bold ? 1.0f : 0.0f);
    }
}

void UiGeometry::Build(const Scene& scene, const FontSource& fonts) {
    overlay_.Clear();
    world_.Clear();
    struct Entry {
        SceneObject* node;
        int order;
        bool world;
    };
    std::vector<Entry> entries;
    for (Canvas* root : Canvas::RootCanvases(&scene)) {
        const bool world = root->renderMode == CanvasRenderMode::WorldSpace;
        root->Walk([&](SceneObject& node, const UiNodeState& state) {
            if (node.GetComponent<Image>() || node.GetComponent<UiText>())
                entries.push_back({&node, state.sortingOrder, world});
        });
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : entries) {
        UiRect* rect = e.node->GetComponent<UiRect>();
        if (!rect) continue;
        QuadBatch& out = e.world ? world_ : overlay_;
        const glm::mat4& toWorld = e.node->GetTransform().LocalToWorld();
        const Rect local = rect->LocalRect();
        if (Image* image = e.node->GetComponent<Image>(); image && image->Enabled())
            AddImage(out, *image, local, toWorld, image->EffectiveColor());
        if (UiText* text = e.node->GetComponent<UiText>(); text && text->Enabled())
            if (Font* font = fonts ? fonts(text->font) : nullptr)
                AddText(out, *font, *text, local, toWorld, text->EffectiveColor());
    }
}

}  // namespace engine
