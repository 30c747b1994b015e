#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace app::textures {

// A picture in floating point (0..1, straight alpha), top row first, written
// as an 8-bit PNG.
class Image {
public:
    Image(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    glm::vec4& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const glm::vec4& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    // Fills every pixel from its centre in 0..1 across and down (u right, v
    // down), averaging `samples` x `samples` points inside it so edges come out smooth.
    template <class F>
    void Paint(int samples, F&& paint) {
        const float n = static_cast<float>(samples);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                glm::vec4 sum(0.0f);
                for (int sy = 0; sy < samples; ++sy)
                    for (int sx = 0; sx < samples; ++sx)
                        sum += paint(glm::vec2((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / n) / width_,
                                               (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / n) / height_));
                At(x, y) = sum / (n * n);
            }
    }

    // RGB when `alpha` is false. Colours are rounded to steps of `levels`
    // per channel (256: exact), which keeps smooth skies small on disk.
    bool WritePng(const std::string& path, bool alpha, int levels, std::string& error) const;

private:
    int width_, height_;
    std::vector<glm::vec4> pixels_;
};

}  // namespace app::textures
