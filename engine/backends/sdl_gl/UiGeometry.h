#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/backends/sdl_gl/QuadBatch.h"
#include "engine/ui/Rect.h"

namespace engine {

class Font;
class Image;
class Scene;
class UiText;

// The interface of a scene as triangles: overlay canvases in screen pixels
// (origin bottom left), world-space canvases in world units. Within each,
// graphics come in drawing order: higher canvas sorting later, then the
// hierarchy walk, back to front. Only active nodes and enabled graphics draw.
class UiGeometry {
public:
    // The font for a text's font path ("" for the default); null draws no text.
    using FontSource = std::function<Font*(const std::string& path)>;

    void Build(const Scene& scene, const FontSource& fonts);
    const QuadBatch& Overlay() const { return overlay_; }
    const QuadBatch& World() const { return world_; }

    // The part of an image its fill shows, over `rect` (local units) placed
    // by `toWorld`: filled images grow from the left, the bottom, or clockwise
    // from the top for radial fills.
    static void AddImage(QuadBatch& out, const Image& image, const Rect& rect, const glm::mat4& toWorld,
                         const glm::vec4& color);
    static void AddText(QuadBatch& out, Font& font, const UiText& text, const Rect& rect, const glm::mat4& toWorld,
                        const glm::vec4& color);

private:
    QuadBatch overlay_, world_;
};

}  // namespace engine
