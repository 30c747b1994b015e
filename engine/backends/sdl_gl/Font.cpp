/*
 * Loads a TrueType file and bakes its glyphs on demand into a one-byte distance-field atlas.
 * GetGlyph looks in the glyph map first and calls Bake on a miss, which packs the bitmap onto the
 * current shelf and raises the atlas version. A full atlas stops further baking, and glyphs that
 * cannot be made fall back to '?'.
 */
#include "engine/backends/sdl_gl/Font.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace engine {

struct Font::Impl {
    stbtt_fontinfo info{};
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the font file " + path;
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->impl_ = std::make_unique<Impl>();
    font->path_ = path;
    // stb_truetype keeps this pointer instead of copying the data, so file_ must stay unchanged
    // for as long as impl_ is used.
    const unsigned char* data = font->file_.data();
    // Shorter than a font's table directory: the reader would run off its end.
    const int offset = font->file_.size() < 64 ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data, offset)) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    font->scale_ = stbtt_ScaleForPixelHeight(&font->impl_->info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->impl_->info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * font->scale_;
    font->descent_ = static_cast<float>(descent) * font->scale_;
    font->lineGap_ = static_cast<float>(gap) * font->scale_;
    font->atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    return font;
}

bool Font::Bake(std::uint32_t codepoint, Glyph& out) {
    stbtt_fontinfo& info = impl_->info;
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    // Index 0 is the font's missing-glyph entry; false sends GetGlyph to '?'.
    if (index == 0 && codepoint != 0) return false;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    out.advance = static_cast<float>(advance) * scale_;

    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale_, index, kPadding, kOnEdge, kDistanceScale, &w, &h, &xoff,
                                           &yoff);
    if (!sdf) return true;  // a blank (space): advance only
    // Shelf packing: when the row has no room left, a new one starts below the tallest glyph of
    // this row, with a texel between.
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) {
        stbtt_FreeSDF(sdf, nullptr);
        atlasFull_ = true;
        return false;
    }
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            atlas_[static_cast<std::size_t>(shelfY_ + row) * kAtlasSize + shelfX_ + col] = sdf[row * w + col];
    stbtt_FreeSDF(sdf, nullptr);

    // The atlas is stored top row first; v grows downward with it.
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    out.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
    // yoff is the bitmap's top measured downward from the baseline. With yoff -30 and h 42 the
    // bottom lies 12 below it, so the offset is -12.
    out.offset = glm::vec2(static_cast<float>(xoff), static_cast<float>(-(yoff + h)));
    // uvMin belongs to the quad's bottom-left, so it takes the larger v.
    out.uvMin = glm::vec2(static_cast<float>(shelfX_) * inv, static_cast<float>(shelfY_ + h) * inv);
    out.uvMax = glm::vec2(static_cast<float>(shelfX_ + w) * inv, static_cast<float>(shelfY_) * inv);
    shelfX_ += w + 1;
    if (h > shelfHeight_) shelfHeight_ = h;
    ++atlasVersion_;
    return true;
}

const Font::Glyph& Font::GetGlyph(std::uint32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    Glyph g;
    if (!atlasFull_ && Bake(codepoint, g)) return glyphs_.emplace(codepoint, g).first->second;
    // If '?' itself cannot be baked, an empty glyph is stored for it, which ends the recursion
    // below.
    if (codepoint == '?') return glyphs_.emplace(codepoint, Glyph{}).first->second;
    return GetGlyph('?');
}

float Font::Kerning(std::uint32_t left, std::uint32_t right) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
           scale_;
}

}  // namespace engine
