#include "engine/backends/sdl_gl/UiGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/backends/sdl_gl/Font.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.2831853f;

glm::vec3 Place(const glm::mat4& toWorld, const glm::vec2& p) { return glm::vec3(toWorld * glm::vec4(p, 0.0f, 1.0f)); }

// Texture rows are stored top first: v runs downward.
glm::vec2 UvAt(const Rect& rect, const glm::vec2& p) {
    const glm::vec2 size = glm::max(rect.Size(), glm::vec2(1e-6f));
    const glm::vec2 f = (p - rect.min) / size;
    return {f.x, 1.0f - f.y};
}

Rect Grown(const Rect& r, float by) { return {r.min - glm::vec2(by), r.max + glm::vec2(by)}; }

// Where a ray from the centre at `angle` (radians clockwise from up) leaves the rectangle.
glm::vec2 EdgePoint(const Rect& rect, float angle) {
    const glm::vec2 c = rect.Center(), half = rect.Size() * 0.5f;
    const glm::vec2 d(std::sin(angle), std::cos(angle));
    float t = 1e30f;
    if (std::fabs(d.x) > 1e-6f) t = std::min(t, half.x / std::fabs(d.x));
    if (std::fabs(d.y) > 1e-6f) t = std::min(t, half.y / std::fabs(d.y));
    return c + d * t;
}

// The outline of what a fill shows of `shape`, over `area` (the shape, or the
// shape grown for a soft edge): a fan from its first point.
struct Outline {
    std::array<glm::vec2, 8> points;
    std::size_t count = 0;
    void Add(const glm::vec2& p) { points[count++] = p; }
};

Outline FillOutline(const Image& image, const Rect& shape, const Rect& area, float fill) {
    Outline o;
    const bool filled = image.type == ImageType::Filled && fill < 1.0f;
    if (filled && image.fillMethod == FillMethod::Radial360) {
        const float end = fill * kTwoPi;
        o.Add(area.Center());
        o.Add(EdgePoint(area, 0.0f));
        // The corners the sweep passes, clockwise from top right.
        const glm::vec2 half = area.Size() * 0.5f;
        const float a = std::atan2(half.x, half.y);
        for (float corner : {a, 3.1415927f - a, 3.1415927f + a, kTwoPi - a})
            if (corner < end) o.Add(EdgePoint(area, corner));
        o.Add(EdgePoint(area, end));
        return o;
    }
    Rect r = area;
    // The cut is where the fill ends on the shape itself, whatever the growth.
    if (filled && image.fillMethod == FillMethod::Horizontal) r.max.x = shape.min.x + shape.Width() * fill;
    if (filled && image.fillMethod == FillMethod::Vertical) r.max.y = shape.min.y + shape.Height() * fill;
    o.Add(r.min);
    o.Add({r.max.x, r.min.y});
    o.Add(r.max);
    o.Add({r.min.x, r.max.y});
    return o;
}

// What every corner of one layer of an image shares.
struct Layer {
    Rect shape;           // the rounded box, local units
    glm::vec2 shift{0};   // where the layer sits from the image (its shadow's offset)
    glm::vec4 style{0};   // radius, outline width, blur, sprite-shadow softness
    glm::vec4 outline{0};
    glm::vec4 bottom{1}, top{1};  // colour at the bottom and top edges of the shape
};

void AddLayer(QuadBatch& out, const Outline& o, const Layer& layer, const Rect& uvRect, const glm::mat4& toWorld) {
    std::array<QuadVertex, 8> v;
    const glm::vec2 centre = layer.shape.Center() + layer.shift, half = layer.shape.Size() * 0.5f;
    for (std::size_t i = 0; i < o.count; ++i) {
        const glm::vec2 p = o.points[i] + layer.shift;
        const float t = std::clamp((o.points[i].y - layer.shape.min.y) / std::max(layer.shape.Height(), 1e-6f), 0.0f, 1.0f);
        v[i].position = Place(toWorld, p);
        v[i].uv = UvAt(uvRect, o.points[i]);
        v[i].color = glm::mix(layer.bottom, layer.top, t);
        v[i].shape = glm::vec4(p - centre, half);
        v[i].style = layer.style;
        v[i].outline = layer.outline;
    }
    // A rectangle is a fan too. Radial fans run clockwise on screen; the
    // interface draws without face culling.
    out.AddFan(v.data(), o.count);
}

// Text outlines and soft shadows live in the distance field's margin around
// each glyph; past it the quad's edge would show.
constexpr float kTextEdgeRoom = static_cast<float>(Font::kPadding) - 1.0f;

}  // namespace

void UiGeometry::AddImage(QuadBatch& out, const Image& image, const Rect& rect, const glm::mat4& toWorld,
                          float alpha) {
    const float fill = image.VisibleFill();
    if (fill <= 0.0f || rect.Width() <= 0.0f || rect.Height() <= 0.0f) return;
    const float radius = image.CornerRadiusFor(rect.Size());
    const bool sprite = !image.sprite.empty();

    if (image.HasShadow()) {
        // Plain shapes blur their edge; a sprite's shadow is its own silhouette,
        // blurred by sampling the texture coarser.
        const float soft = std::max(image.shadowSoftness, 0.0f);
        Layer shadow;
        shadow.shape = rect;
        shadow.shift = image.shadowOffset;
        shadow.bottom = shadow.top = glm::vec4(glm::vec3(image.shadowColor), image.shadowColor.a * alpha);
        shadow.outline = shadow.top;
        if (sprite) {
            out.Use(QuadMode::SpriteShadow, image.sprite);
            shadow.style = glm::vec4(radius, 0.0f, 0.0f, soft / std::max(rect.Width(), 1e-6f));
            AddLayer(out, FillOutline(image, rect, rect, fill), shadow, rect, toWorld);
        } else {
            out.Use(QuadMode::Image);
            shadow.style = glm::vec4(radius, 0.0f, soft * 2.0f, 0.0f);
            AddLayer(out, FillOutline(image, rect, Grown(rect, soft + 1.0f), fill), shadow, rect, toWorld);
        }
    }

    const float outline = std::clamp(image.outlineWidth, 0.0f, std::min(rect.Width(), rect.Height()) * 0.5f);
    // Square corners and no outline need no distance measured per pixel.
    const bool flat = radius <= 0.0f && (outline <= 0.0f || image.outlineColor.a <= 0.0f);
    out.Use(flat ? QuadMode::Flat : QuadMode::Image, image.sprite);
    Layer body;
    body.shape = rect;
    glm::vec4 color = image.color;
    color.a *= alpha;
    body.bottom = color * image.gradientBottomColor;
    body.top = color * image.gradientTopColor;
    body.style = glm::vec4(radius, outline, 0.0f, 0.0f);
    body.outline = glm::vec4(glm::vec3(image.outlineColor), image.outlineColor.a * alpha);
    AddLayer(out, FillOutline(image, rect, rect, fill), body, rect, toWorld);
}

TextSettings UiGeometry::SettingsOf(const UiText& text) {
    TextSettings settings;
    settings.fontSize = static_cast<float>(text.fontSize);
    settings.color = glm::vec4(1.0f);
    settings.alignment = text.alignment;
    settings.richText = text.richText;
    settings.wrap = text.wrap;
    settings.bestFit = text.bestFit;
    settings.minFontSize = static_cast<float>(text.minFontSize);
    return settings;
}

void UiGeometry::AddText(QuadBatch& out, Font& font, const UiText& text, const Rect& rect, const glm::mat4& toWorld,
                         float alpha) {
    if (text.text.empty()) return;
    const TextBlock block = TextLayout::Layout(font, text.text, SettingsOf(text), rect.Size());
    AddTextBlock(out, font, block, text, rect, toWorld, alpha);
}

void UiGeometry::AddTextBlock(QuadBatch& out, const Font& font, const TextBlock& block, const UiText& text,
                              const Rect& rect, const glm::mat4& toWorld, float alpha) {
    if (block.quads.empty()) return;
    out.Use(QuadMode::Text, {}, &font);
    glm::vec4 color = text.color;
    color.a *= alpha;
    const bool outlined = text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f;
    const bool shadowed = text.shadowColor.a > 0.0f;
    const glm::vec4 outlineColor(glm::vec3(text.outlineColor), text.outlineColor.a * color.a);
    const glm::vec4 shadowColor(glm::vec3(text.shadowColor), text.shadowColor.a * color.a);

    // Widths in atlas pixels at each glyph's own size.
    auto edgeOf = [&](const GlyphQuad& q, float& outline, float& blur) {
        const float perUnit = Font::kBakeSize / std::max(q.size, 1e-3f);
        outline = outlined ? std::min(text.outlineWidth * perUnit, kTextEdgeRoom - 0.7f) : 0.0f;
        blur = std::clamp(text.shadowSoftness * perUnit, 0.0f, std::max(kTextEdgeRoom - outline, 0.0f));
    };
    auto emit = [&](const GlyphQuad& q, const glm::vec2& shift, const glm::vec4& fillColor,
                    const glm::vec4& edgeColor, float outline, float blur) {
        const glm::vec2 uvs[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
        QuadVertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].position = Place(toWorld, q.corners[i] + rect.min + shift);
            v[i].uv = uvs[i];
            v[i].color = fillColor;
            v[i].style = glm::vec4(outline, blur, q.bold ? 1.0f : 0.0f, 0.0f);
            v[i].outline = edgeColor;
        }
        out.AddQuad(v);
    };
    // Every shadow first, so no shadow falls on a neighbouring glyph.
    if (shadowed)
        for (const GlyphQuad& q : block.quads) {
            float outline, blur;
            edgeOf(q, outline, blur);
            emit(q, text.shadowOffset, shadowColor, shadowColor, outline, blur);
        }
    for (const GlyphQuad& q : block.quads) {
        float outline, blur;
        edgeOf(q, outline, blur);
        // Laid out in white: a tag's colour keeps its own, the rest take the text's.
        const glm::vec4 fill = q.tagColor ? glm::vec4(glm::vec3(q.color), q.color.a * color.a) : color * q.color;
        emit(q, glm::vec2(0.0f), fill, outline > 0.0f ? outlineColor : fill, outline, 0.0f);
    }
}

const TextBlock& UiGeometry::LayoutOf(Font& font, const UiText& text, const glm::vec2& box) {
    CachedText& cached = texts_[&text];
    cached.usedInBuild = builds_;
    const TextSettings settings = SettingsOf(text);
    const TextSettings& was = cached.settings;
    const bool same = cached.font == &font && cached.box == box && cached.text == text.text &&
                      was.fontSize == settings.fontSize && was.alignment == settings.alignment &&
                      was.richText == settings.richText && was.wrap == settings.wrap &&
                      was.bestFit == settings.bestFit && was.minFontSize == settings.minFontSize;
    if (same && cached.font) return cached.block;
    cached.text = text.text;
    cached.settings = settings;
    cached.box = box;
    cached.font = &font;
    cached.block = TextLayout::Layout(font, text.text, settings, box);
    ++layoutsMade_;
    return cached.block;
}

void UiGeometry::Build(const Scene& scene, const FontSource& fonts) {
    overlay_.Clear();
    world_.Clear();
    entries_.clear();
    ++builds_;
    layoutsMade_ = 0;
    for (Canvas* root : Canvas::RootCanvases(&scene)) {
        const bool world = root->renderMode == CanvasRenderMode::WorldSpace;
        root->Walk([&](SceneObject& node, const UiNodeState& state) {
            if (node.GetComponent<Image>() || node.GetComponent<UiText>())
                entries_.push_back({&node, state.sortingOrder, world});
        });
    }
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : entries_) {
        UiRect* rect = e.node->GetComponent<UiRect>();
        if (!rect) continue;
        QuadBatch& out = e.world ? world_ : overlay_;
        const glm::mat4& toWorld = e.node->GetTransform().LocalToWorld();
        const Rect local = rect->LocalRect();
        const float alpha = CanvasGroup::EffectiveAlpha(*e.node);
        if (Image* image = e.node->GetComponent<Image>(); image && image->Enabled())
            AddImage(out, *image, local, toWorld, alpha);
        if (UiText* text = e.node->GetComponent<UiText>(); text && text->Enabled() && !text->text.empty())
            if (Font* font = fonts ? fonts(text->font) : nullptr)
                AddTextBlock(out, *font, LayoutOf(*font, *text, local.Size()), *text, local, toWorld, alpha);
    }
    // Texts no longer shown let their layouts go.
    std::erase_if(texts_, [&](const auto& entry) { return entry.second.usedInBuild != builds_; });
}

}  // namespace engine
