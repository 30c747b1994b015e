#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A TrueType font turned into signed-distance glyphs on one atlas, so that
// one bake draws sharp text at any size, in the world and on screen. Glyphs
// are made the first time they are asked for. Metrics are in pixels of the
// bake size (kBakeSize), y up, relative to the pen on the baseline.
class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float kBakeSize = 40.0f;
    static constexpr int kPadding = 6;        // distance field margin around each glyph (room for outlines), pixels
    static constexpr int kAtlasSize = 1024;   // square, one byte per texel
    // The texel value on a glyph's edge and how much it changes per pixel.
    static constexpr int kOnEdge = 128;
    static constexpr float kDistanceScale = 128.0f / kPadding;

    struct Glyph {
        glm::vec2 offset{0.0f};  // bottom-left of the quad from the pen
        glm::vec2 size{0.0f};    // quad size (0 for blanks)
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        float advance = 0.0f;
    };

    // Reads a font file; null with `error` set when it cannot be used.
    static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // A glyph for a code point (the replacement '?' for one the font lacks
    // or that no longer fits on the atlas).
    const Glyph& GetGlyph(std::uint32_t codepoint);
    float Kerning(std::uint32_t left, std::uint32_t right) const;
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // below the baseline: negative
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }

    const std::vector<std::uint8_t>& Atlas() const { return atlas_; }
    // Grows each time glyphs are added, so a renderer knows to upload again.
    std::uint32_t AtlasVersion() const { return atlasVersion_; }
    const std::string& Path() const { return path_; }

private:
    Font() = default;
    bool Bake(std::uint32_t codepoint, Glyph& out);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    std::vector<unsigned char> file_;
    float scale_ = 1.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> atlas_;
    std::uint32_t atlasVersion_ = 0;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    bool atlasFull_ = false;
};

}  // namespace engine
