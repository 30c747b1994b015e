#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace app::icons {

// A shape as a signed distance: negative inside, in icon units. Icon space
// runs from -1 to 1 across the picture, x right and y up.
using Shape = std::function<float(glm::vec2)>;
// A colour for each point (straight alpha), for gradients.
using Paint = std::function<glm::vec4(glm::vec2)>;

// A square picture drawn with shapes, antialiased from their distances, and
// written as a PNG with straight alpha.
class IconCanvas {
public:
    explicit IconCanvas(int size);

    int Size() const { return size_; }
    // One pixel in icon units.
    float Pixel() const { return 2.0f / static_cast<float>(size_); }

    // Paints a shape over what is drawn.
    void Fill(const Shape& shape, const glm::vec4& color);
    void Fill(const Shape& shape, const Paint& paint);
    // A shape whose edge fades over `blur` each way (glows, shadows).
    void Soft(const Shape& shape, const glm::vec4& color, float blur);
    // Paints `paint` where `coverage` (0..1 per point) says, for masks such as glyphs.
    void Cover(const std::function<float(glm::vec2)>& coverage, const Paint& paint);

    bool WritePng(const std::string& path, std::string& error) const;

private:
    void Blend(int x, int y, const glm::vec4& color, float coverage);
    glm::vec2 At(int x, int y) const;

    int size_;
    std::vector<glm::vec4> pixels_;  // premultiplied
};

}  // namespace app::icons
