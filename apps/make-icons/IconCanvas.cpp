/*
 * Turns signed distances into antialiased pixels and stores them as a PNG. Each drawing call
 * visits the pixels row by row, asks At for the pixel's centre in icon space, works out a coverage
 * there and hands it to Blend, which changes the shared premultiplied buffer. Later calls
 * therefore cover earlier ones, and the order of calls is the stacking order. WritePng reads the
 * buffer without altering it.
 */
#include "IconCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <stb_image_write.h>

namespace app::icons {

IconCanvas::IconCanvas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size, glm::vec4(0.0f)) {}

// Row 0 is the top of the picture, so y is flipped. At size 256, pixel (0, 0) has its centre at
// about (-0.996, 0.996).
glm::vec2 IconCanvas::At(int x, int y) const {
    const float s = static_cast<float>(size_);
    return {(static_cast<float>(x) + 0.5f) / s * 2.0f - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) / s * 2.0f};
}

void IconCanvas::Blend(int x, int y, const glm::vec4& color, float coverage) {
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    glm::vec4& dst = pixels_[static_cast<std::size_t>(y) * size_ + x];
    // Source-over with premultiplied colour: half-transparent white over opaque black gives 0.5
    // grey with alpha 1.
    dst = glm::vec4(glm::vec3(color) * a, a) + dst * (1.0f - a);
}

void IconCanvas::Fill(const Shape& shape, const glm::vec4& color) {
    Fill(shape, [&](glm::vec2) { return color; });
}

void IconCanvas::Fill(const Shape& shape, const Paint& paint) {
    const float pixel = Pixel();
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            const glm::vec2 p = At(x, y);
            // The edge is a ramp one pixel wide: coverage is 0.5 on the outline, 1 from half a
            // pixel inside and 0 from half a pixel outside. This holds only if the shape returns
            // true distances in icon units.
            const float coverage = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
            if (coverage > 0.0f) Blend(x, y, paint(p), coverage);
        }
}

void IconCanvas::Soft(const Shape& shape, const glm::vec4& color, float blur) {
    // At least one pixel, so a blur of 0 neither divides by zero nor leaves a jagged edge.
    const float width = std::max(blur, Pixel());
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            const float t = std::clamp(0.5f - shape(At(x, y)) / (2.0f * width), 0.0f, 1.0f);
            Blend(x, y, color, t * t * (3.0f - 2.0f * t));
        }
}

void IconCanvas::Cover(const std::function<float(glm::vec2)>& coverage, const Paint& paint) {
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            const glm::vec2 p = At(x, y);
            // No upper clamp is needed here, as Blend limits alpha times coverage to 1.
            const float c = coverage(p);
            if (c > 0.0f) Blend(x, y, paint(p), c);
        }
}

bool IconCanvas::WritePng(const std::string& path, std::string& error) const {
    // Straight alpha. See-through pixels take the colour of the drawing next
    // to them, so that filtering and mip levels do not pull a fringe of
    // another colour into the edge (white when nothing is near).
    const std::size_t count = pixels_.size();
    // A negative red marks a pixel whose colour is not known yet.
    std::vector<glm::vec3> rgb(count, glm::vec3(-1.0f));
    for (std::size_t i = 0; i < count; ++i)
        if (pixels_[i].a > 1e-4f) rgb[i] = glm::vec3(pixels_[i]) / pixels_[i].a;
    for (int pass = 0; pass < 8; ++pass) {
        // Each pass reads the old colours and writes to a copy, so colour spreads by one pixel per
        // pass, eight in all. Writing in place would smear it along the scan direction.
        std::vector<glm::vec3> next = rgb;
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * size_ + x;
                if (rgb[i].r >= 0.0f) continue;
                glm::vec3 sum(0.0f);
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= size_ || ny >= size_) continue;
                        const glm::vec3& c = rgb[static_cast<std::size_t>(ny) * size_ + nx];
                        if (c.r < 0.0f) continue;
                        sum += c;
                        ++n;
                    }
                if (n) next[i] = sum / static_cast<float>(n);
            }
        rgb.swap(next);
    }
    std::vector<std::uint8_t> bytes(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 c = rgb[i].r >= 0.0f ? rgb[i] : glm::vec3(1.0f);
        const glm::vec4 out(glm::clamp(c, 0.0f, 1.0f), std::clamp(pixels_[i].a, 0.0f, 1.0f));
        for (int k = 0; k < 4; ++k) bytes[i * 4 + k] = static_cast<std::uint8_t>(std::lround(out[k] * 255.0f));
    }
    if (!stbi_write_png(path.c_str(), size_, size_, 4, bytes.data(), size_ * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace app::icons
