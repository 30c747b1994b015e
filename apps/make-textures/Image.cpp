/*
 * Stores pictures as floats and writes them as 8-bit PNGs through stb_image_write. With zlib
 * present, Deflate is handed to stb by a macro that has to be defined before the stb header,
 * because the implementation is compiled right there. New images start out opaque black.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#ifdef FD_HAVE_ZLIB
#include <zlib.h>

namespace {

// zlib packs PNGs a third smaller than stb's own deflate: it matters for
// skies that ship to the web.
unsigned char* Deflate(unsigned char* data, int length, int* outLength, int /*quality*/) {
    // compressBound gives the worst case, so compress2 has room; it then overwrites size with the
    // length used. The buffer comes from malloc because stb frees it.
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS Deflate
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#endif
#include <stb_image_write.h>

namespace app::textures {

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, glm::vec4(0, 0, 0, 1)) {}

bool Image::WritePng(const std::string& path, bool alpha, int levels, std::string& error) const {
    const int channels = alpha ? 4 : 3;
    const float step = 255.0f / static_cast<float>(std::clamp(levels, 2, 256) - 1);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels_.size() * channels);
    for (const glm::vec4& p : pixels_)
        for (int c = 0; c < channels; ++c) {
            const float v = std::clamp(p[c], 0.0f, 1.0f) * 255.0f;
            // Snaps to the nearest level, then to a whole byte: with 64 levels step is about 4.05,
            // so 100 becomes level 25 and is stored as 101.
            bytes.push_back(static_cast<std::uint8_t>(std::clamp(std::round(std::round(v / step) * step), 0.0f, 255.0f)));
        }
    if (!stbi_write_png(path.c_str(), width_, height_, channels, bytes.data(), width_ * channels)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace app::textures
