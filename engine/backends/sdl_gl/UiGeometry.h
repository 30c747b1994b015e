#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backends/sdl_gl/QuadBatch.h"
#include "engine/backends/sdl_gl/TextLayout.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;
class Image;
class Scene;
class SceneObject;
class UiText;

// The interface of a scene as triangles: overlay canvases in screen pixels
// (origin bottom left), world-space canvases in world units. Within each,
// graphics come in drawing order: higher canvas sorting later, then the
// hierarchy walk, back to front. Only active nodes and enabled graphics draw.
// A graphic's shadow draws just before it.
//
// Texts are laid out again only when what they show changes (string, size,
// box, alignment...); a fade or a colour change reuses the last layout.
class UiGeometry {
public:
    // The font for a text's font path ("" for the default); null draws no text.
    using FontSource = std::function<Font*(const std::string& path)>;

    void Build(const Scene& scene, const FontSource& fonts);
    const QuadBatch& Overlay() const { return overlay_; }
    const QuadBatch& World() const { return world_; }
    // Layouts made during the last Build (the others came from the cache).
    int TextLayoutsMade() const { return layoutsMade_; }

    // An image over `rect` (local units) placed by `toWorld`, its alpha
    // multiplied by `alpha` (the canvas groups'): its shadow, then the part
    // its fill shows. Filled images grow from the left, the bottom, or
    // clockwise from the top for radial fills; the rounded shape is cut, not
    // squeezed.
    static void AddImage(QuadBatch& out, const Image& image, const Rect& rect, const glm::mat4& toWorld,
                         float alpha = 1.0f);
    // A text laid out in `rect`: its shadow, then its glyphs.
    static void AddText(QuadBatch& out, Font& font, const UiText& text, const Rect& rect, const glm::mat4& toWorld,
                        float alpha = 1.0f);
    // The same with a block laid out already (in white: the text's colour is applied here).
    static void AddTextBlock(QuadBatch& out, const Font& font, const TextBlock& block, const UiText& text,
                             const Rect& rect, const glm::mat4& toWorld, float alpha);
    // How a text is set, in white.
    static TextSettings SettingsOf(const UiText& text);

private:
    struct Entry {
        SceneObject* node;
        int order;
        bool world;
    };
    // A text's last layout and what it was made from.
    struct CachedText {
        std::string text;
        TextSettings settings;
        glm::vec2 box{0.0f};
        const Font* font = nullptr;
        TextBlock block;
        std::uint64_t usedInBuild = 0;
    };
    const TextBlock& LayoutOf(Font& font, const UiText& text, const glm::vec2& box);

    QuadBatch overlay_, world_;
    std::vector<Entry> entries_;
    std::unordered_map<const UiText*, CachedText> texts_;
    std::uint64_t builds_ = 0;
    int layoutsMade_ = 0;
};

}  // namespace engine
