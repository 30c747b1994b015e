/*
 * Draws the interface and reward pictures by layering simple distance shapes on an IconCanvas. The
 * two tables at the end pair each file name with a drawing function, which the caller runs on a
 * fresh canvas. Inside a function, distances are combined first and then painted from back to
 * front, so the order of the Fill and Cover calls matters. Coins also need a glyph from the one
 * shared font, so SetSymbolFont must have succeeded before a coin is drawn.
 */
#include "Icons.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include <stb_truetype.h>

#include "Shapes.h"

namespace app::icons {

namespace {

using glm::vec2;
using glm::vec4;
using namespace shapes;

// Takes 0xRRGGBB: 0xFFC21A becomes about (1.0, 0.761, 0.102). Alpha stays separate, as the canvas
// expects straight alpha from its callers.
vec4 Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

const vec4 kWhite(1.0f);

// A colour from `top` at y = y1 to `bottom` at y = y0.
Paint Vertical(vec4 top, vec4 bottom, float y0 = -1.0f, float y1 = 1.0f) {
    // Everything is captured by value, so the paint stays valid after this call returns. Outside
    // y0..y1 the end colours continue; y0 and y1 must differ, or this divides by zero.
    return [=](vec2 p) { return glm::mix(bottom, top, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// Joins two shapes with a fillet of size k.
float SmoothUnion(float a, float b, float k) {
    // Where the distances differ by k or more this is a plain union. Where they are equal, h is 1
    // and the result drops by k / 4: with k = 0.08 and both at 0, it is -0.02, which fills the
    // corner. k must be above 0.
    const float h = std::max(k - std::fabs(a - b), 0.0f) / k;
    return std::min(a, b) - h * h * k * 0.25f;
}

// Gold, as coins, keys, stars and crowns wear it.
const vec4 kGoldLight = Hex(0xFFE680), kGold = Hex(0xFFC21A), kGoldDeep = Hex(0xF29A0B), kGoldRim = Hex(0xD98208),
           kGoldDark = Hex(0x9A5200);

// A glossy gold shape: a dark edge, a lit body, and a light line along its top.
void GoldShape(IconCanvas& c, const Shape& shape, float edge) {
    // Subtracting `edge` grows the shape by that much. This larger dark copy goes first, so only
    // its border still shows around the body.
    c.Fill([&](vec2 p) { return shape(p) - edge; }, kGoldDark);
    c.Fill(shape, Vertical(kGoldLight, kGoldDeep, -0.8f, 0.8f));
}

// The coin's symbol, cut from a bold font's glyph at the canvas's resolution.
struct SymbolFont {
    // `info` keeps pointing into these bytes, so they must stay unchanged for as long as the font
    // is in use.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    std::string error;
    bool ready = false;
};
SymbolFont& Font() {
    // One font for the whole program, built on first use, shared by SetSymbolFont and every
    // GlyphMask.
    static SymbolFont font;
    return font;
}

// A glyph as coverage over icon space, centred at `centre`, `height` tall.
class GlyphMask {
public:
    // Cuts the glyph once, at the pixel size it will have on this canvas. Nothing here checks that
    // a font is loaded.
    GlyphMask(int codepoint, const IconCanvas& canvas, vec2 centre, float height) : pixel_(canvas.Pixel()) {
        SymbolFont& f = Font();
        int x0, y0, x1, y1;
        // Wanted height in pixels over the glyph's height in font units. A full-size coin on a 256
        // canvas asks for 0.86 / 0.0078125, about 110 pixels.
        const float scale = (height / pixel_) / static_cast<float>(GlyphHeight(f, codepoint));
        stbtt_GetCodepointBitmapBox(&f.info, codepoint, scale, scale, &x0, &y0, &x1, &y1);
        unsigned char* bits = stbtt_GetCodepointBitmap(&f.info, scale, scale, codepoint, &w_, &h_, nullptr, nullptr);
        // The mask keeps its own copy, so the library's bitmap can be freed at once and masks can
        // be copied freely.
        bits_.assign(bits, bits + static_cast<std::size_t>(w_) * h_);
        stbtt_FreeBitmap(bits, nullptr);
        // Half the bitmap to the left and half up from the centre, since icon y points up. The
        // glyph is thus centred by its visible box, not by its text advance.
        origin_ = centre + vec2(-static_cast<float>(w_), static_cast<float>(h_)) * 0.5f * pixel_;
    }
    float operator()(vec2 p) const {
        // Bitmap pixel centres sit on canvas pixel centres: sample between them.
        const float gx = (p.x - origin_.x) / pixel_ - 0.5f, gy = (origin_.y - p.y) / pixel_ - 0.5f;
        // Rounds down rather than towards zero, because positions left of or above the bitmap are
        // negative: -0.3 must give cell -1 and fraction 0.7.
        const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
        const float fx = gx - static_cast<float>(ix), fy = gy - static_cast<float>(iy);
        auto at = [&](int x, int y) {
            // Outside the bitmap counts as empty, which lets the glyph's border fade out and
            // allows sampling at any point.
            if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0.0f;
            return static_cast<float>(bits_[static_cast<std::size_t>(y) * w_ + x]) / 255.0f;
        };
        return glm::mix(glm::mix(at(ix, iy), at(ix + 1, iy), fx), glm::mix(at(ix, iy + 1), at(ix + 1, iy + 1), fx), fy);
    }
    // Shifts a copy without cutting the glyph again; CoinAt uses this for the symbol's shade and
    // light.
    GlyphMask Moved(vec2 by) const {
        GlyphMask m = *this;
        m.origin_ += by;
        return m;
    }

private:
    static int GlyphHeight(SymbolFont& f, int codepoint) {
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&f.info, codepoint, 1.0f, 1.0f, &x0, &y0, &x1, &y1);
        // At least 1, so a glyph with an empty box does not cause a division by zero in the scale.
        return std::max(1, y1 - y0);
    }
    float pixel_;
    int w_ = 0, h_ = 0;
    std::vector<unsigned char> bits_;
    vec2 origin_{0.0f};  // top-left corner, icon units
};

// ------------------------------------------------------------------ icons

// A coin of radius `r` (1: the whole icon) centred at `o`.
void CoinAt(IconCanvas& c, vec2 o, float r) {
    // Shrinking discs build the coin: the dark edge shows from 0.88 to 0.94 of the radius, the rim
    // from 0.74 to 0.88, and the face lies inside. Every size and gradient end scales with `r` and
    // moves with `o`, so small coins in a pile look like the large one.
    c.Fill([=](vec2 p) { return Circle(p, o, 0.94f * r); }, kGoldDark);
    c.Fill([=](vec2 p) { return Circle(p, o, 0.88f * r); }, Vertical(kGoldRim, Hex(0xC26E00), o.y - r, o.y + r));
    c.Fill([=](vec2 p) { return Circle(p, o, 0.74f * r); }, Vertical(kGoldLight, kGoldDeep, o.y - 0.7f * r, o.y + 0.7f * r));
    c.Fill([=](vec2 p) { return Ring(p, o, 0.64f * r, 0.022f * r); }, Hex(0xE69A10, 0.8f));
    // The symbol stands out of the face: a shade below right, a light edge above left.
    const GlyphMask symbol('$', c, o, 0.86f * r);
    // Both offset copies must come before the symbol itself, which then hides all of them but thin
    // slivers at its sides.
    c.Cover(symbol.Moved(vec2(0.03f, -0.04f) * r), [](vec2) { return Hex(0xB86A00); });
    c.Cover(symbol.Moved(vec2(-0.02f, 0.025f) * r), [](vec2) { return Hex(0xFFF6CC); });
    c.Cover(symbol, Vertical(Hex(0xFFD23A), Hex(0xF0A000), o.y - 0.5f * r, o.y + 0.5f * r));
    // A shine along the upper left of the rim.
    c.Fill([=](vec2 p) { return Arc(p, o, -40.0f, 38.0f, 0.81f * r, 0.028f * r); }, Hex(0xFFF8D8, 0.85f));
}

void Coin(IconCanvas& c) { CoinAt(c, {0, 0}, 1.0f); }

// Rewards of the chest room: more coins, bigger piles, drawn back to front.
void Coins(IconCanvas& c, const std::vector<glm::vec3>& coins, bool glow) {
    // The glow goes behind the coins. With radius 0.55 and blur 0.4 it is full up to 0.15 from the
    // centre and gone at 0.95, inside the picture.
    if (glow) c.Soft([](vec2 p) { return Circle(p, {0, 0}, 0.55f); }, Hex(0xFFE680, 0.6f), 0.4f);
    // Each entry is centre x, centre y and radius. List order is painting order, so a later coin
    // overlaps the earlier ones.
    for (const glm::vec3& k : coins) CoinAt(c, {k.x, k.y}, k.z);
}
void CoinsFew(IconCanvas& c) { Coins(c, {{-0.3f, -0.2f, 0.42f}, {0.32f, -0.25f, 0.42f}, {0.0f, 0.22f, 0.46f}}, false); }
void CoinsPile(IconCanvas& c) {
    Coins(c, {{-0.5f, -0.45f, 0.34f}, {0.0f, -0.5f, 0.34f}, {0.5f, -0.45f, 0.34f}, {-0.26f, -0.05f, 0.34f},
              {0.26f, -0.05f, 0.34f}, {0.0f, 0.38f, 0.36f}}, false);
}
void CoinsHeap(IconCanvas& c) {
    Coins(c, {{-0.62f, -0.55f, 0.3f}, {-0.2f, -0.62f, 0.3f}, {0.22f, -0.62f, 0.3f}, {0.62f, -0.55f, 0.3f},
              {-0.42f, -0.18f, 0.3f}, {0.0f, -0.22f, 0.3f}, {0.42f, -0.18f, 0.3f}, {-0.2f, 0.18f, 0.3f},
              {0.22f, 0.18f, 0.3f}, {0.0f, 0.55f, 0.32f}}, true);
}
// Twelve coins, after three, six and ten in the smaller rewards. The radii shrink as the number
// grows, so the pile still fits between -1 and 1.
void CoinsJackpot(IconCanvas& c) {
    Coins(c, {{-0.66f, -0.6f, 0.28f}, {-0.24f, -0.66f, 0.28f}, {0.2f, -0.66f, 0.28f}, {0.64f, -0.6f, 0.28f},
              {-0.46f, -0.26f, 0.28f}, {-0.02f, -0.3f, 0.28f}, {0.44f, -0.26f, 0.28f}, {-0.24f, 0.06f, 0.28f},
              {0.22f, 0.06f, 0.28f}, {0.0f, 0.38f, 0.28f}, {-0.5f, 0.3f, 0.22f}, {0.52f, 0.3f, 0.22f}}, true);
    GoldShape(c, [](vec2 p) { return Polygon(p, StarPoints({0.0f, 0.8f}, 0.19f, 0.085f, 5)); }, 0.03f);
}

void Key(IconCanvas& c) {
    // Drawn lying down, then turned so the bow is top left and the bit bottom right.
    const Shape key = [](vec2 q) {
        // The factor 0.88 shrinks the sample point, which enlarges the key by 1 / 0.88. The bow's
        // centre (-0.5, 0) ends up near (-0.4, 0.4) on the picture.
        const vec2 p = Turn(q, 45.0f) * 0.88f;
        float d = Cut(Circle(p, {-0.5f, 0.0f}, 0.36f), Circle(p, {-0.5f, 0.0f}, 0.15f));
        // The shank starts at x = -0.32, within the bow's metal, whose hole ends at -0.35. The
        // fillet softens that joint, while the teeth below join with sharp corners.
        d = SmoothUnion(d, Box(p, {0.2f, 0.0f}, {0.52f, 0.09f}, 0.04f), 0.08f);
        d = Union(d, Box(p, {0.62f, -0.17f}, {0.07f, 0.13f}, 0.025f));
        d = Union(d, Box(p, {0.4f, -0.15f}, {0.055f, 0.1f}, 0.025f));
        // Scaling the point also scaled the distance. Dividing it back restores icon units, which
        // keeps the edge one pixel soft and makes GoldShape's border its stated width.
        return d / 0.88f;
    };
    GoldShape(c, key, 0.055f);
    // Light along the bow's upper edge.
    c.Fill([](vec2 q) { return Arc(Turn(q, 45.0f) * 0.88f, {-0.5f, 0.0f}, -20.0f, 50.0f, 0.27f, 0.025f) / 0.88f; },
           Hex(0xFFF8D8, 0.8f));
}

void Video(IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // The body ends at x = 0.43 and the lens triangle's point is at 0.42, so the two parts
            // touch and read as one camera.
            const float body = Box(p, {-0.17f, 0.0f}, {0.6f, 0.46f}, 0.16f);
            const float lens = Grow(Polygon(p, {{0.42f, 0.0f}, {0.86f, 0.34f}, {0.86f, -0.34f}}), 0.06f);
            return Union(body, lens);
        },
        kWhite);
}

void Play(IconCanvas& c) {
    c.Fill([](vec2 p) { return Grow(Polygon(p, {{-0.42f, 0.62f}, {0.66f, 0.0f}, {-0.42f, -0.62f}}), 0.1f); }, kWhite);
}

void Gear(IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // Each tooth reaches from 0.54 to 0.94, starting inside the disc so that no gap can
            // open. The point is turned, not the box, once per 45 degrees. The hole is cut last,
            // after all the fillets.
            float d = Circle(p, {0, 0}, 0.64f);
            for (int k = 0; k < 8; ++k)
                d = SmoothUnion(d, Box(Turn(p, 45.0f * static_cast<float>(k)), {0.0f, 0.74f}, {0.14f, 0.2f}, 0.05f),
                                0.06f);
            return Cut(d, Circle(p, {0, 0}, 0.27f));
        },
        kWhite);
}

void House(IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            const float roof = Grow(Polygon(p, {{-0.84f, 0.0f}, {0.0f, 0.78f}, {0.84f, 0.0f}}), 0.07f);
            const float chimney = Box(p, {0.5f, 0.5f}, {0.1f, 0.22f}, 0.03f);
            // The door runs down to -0.92, past the wall's foot at -0.88, so the cut leaves an
            // opening there and no sill.
            const float body = Box(p, {0.0f, -0.42f}, {0.6f, 0.46f}, 0.08f);
            const float door = Box(p, {0.0f, -0.62f}, {0.17f, 0.3f}, 0.08f);
            // A gap between the roof and the walls, as the icon is read at small sizes.
            const float walls = Cut(Cut(body, door), Grow(Polygon(p, {{-0.84f, 0.0f}, {0.0f, 0.78f}, {0.84f, 0.0f}}), 0.16f));
            return Union(Union(roof, chimney), walls);
        },
        kWhite);
}

void Hanger(IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // Facing 70 degrees with 125 each side, the hook runs clockwise from -55 to 195
            // degrees. It passes its lowest point at (0, 0.39), exactly where the neck begins.
            const float hook = Arc(p, {0.0f, 0.56f}, 70.0f, 125.0f, 0.17f, 0.065f);
            const float neck = Segment(p, {0.0f, 0.39f}, {0.0f, 0.26f}, 0.065f);
            // Stroke keeps only a band along the triangle's edge, so the middle stays transparent.
            const float frame = Stroke(Polygon(p, {{0.0f, 0.28f}, {0.86f, -0.42f}, {-0.86f, -0.42f}}), 0.065f);
            return Union(Union(hook, neck), frame);
        },
        kWhite);
}

void Lock(IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // A half ring, continued downwards by two straight legs of the same width at x = -0.36
            // and 0.36. The legs end at y = -0.1, below the body's top at 0.14, so they overlap
            // it.
            float shackle = Arc(p, {0.0f, 0.2f}, 0.0f, 90.0f, 0.36f, 0.1f);
            shackle = Union(shackle, Box(p, {-0.36f, 0.05f}, {0.1f, 0.15f}));
            shackle = Union(shackle, Box(p, {0.36f, 0.05f}, {0.1f, 0.15f}));
            const float body = Box(p, {0.0f, -0.36f}, {0.64f, 0.5f}, 0.16f);
            const float hole = Union(Circle(p, {0.0f, -0.27f}, 0.13f), Box(p, {0.0f, -0.47f}, {0.055f, 0.17f}, 0.05f));
            return Union(shackle, Cut(body, hole));
        },
        kWhite);
}

void Star(IconCanvas& c) {
    // The corners are computed once here, as the shape below is evaluated for every pixel.
    // Capturing them by reference is fine because Fill finishes before this function returns.
    const std::vector<vec2> points = StarPoints({0.0f, -0.06f}, 0.84f, 0.4f, 5);
    const Shape star = [&](vec2 p) { return Grow(Polygon(p, points), 0.06f); };
    c.Fill([&](vec2 p) { return star(p) - 0.06f; }, Hex(0xC25E00));
    c.Fill(star, Vertical(Hex(0xFFEB70), Hex(0xFFA600), -0.8f, 0.8f));
    // A bevel: the upper half a little lighter.
    const std::vector<vec2> inner = StarPoints({0.0f, -0.02f}, 0.5f, 0.24f, 5);
    c.Fill([&](vec2 p) { return Grow(Polygon(p, inner), 0.04f); }, Hex(0xFFF3A8, 0.55f));
}

void Close(IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            return Union(Segment(p, {-0.56f, -0.56f}, {0.56f, 0.56f}, 0.15f),
                         Segment(p, {-0.56f, 0.56f}, {0.56f, -0.56f}, 0.15f));
        },
        kWhite);
}

void Pause(IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            return Union(Box(p, {-0.3f, 0.0f}, {0.16f, 0.62f}, 0.09f), Box(p, {0.3f, 0.0f}, {0.16f, 0.62f}, 0.09f));
        },
        kWhite);
}

// `x` places the whole speaker, the cone's mouth being at x - 0.02 before rounding. SoundOn and
// SoundOff shift it to make room for what stands on the right.
float Speaker(vec2 p, float x) {
    const float box = Box(p, {x - 0.5f, 0.0f}, {0.17f, 0.23f}, 0.05f);
    const float cone = Grow(Polygon(p, {{x - 0.46f, 0.2f}, {x - 0.02f, 0.58f}, {x - 0.02f, -0.58f}, {x - 0.46f, -0.2f}}),
                            0.05f);
    return Union(box, cone);
}

void SoundOn(IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            float d = Speaker(p, -0.1f);
            // Both waves face right and share the centre (-0.12, 0), the middle of the cone's
            // mouth for x = -0.1. Moving the speaker means moving them too.
            d = Union(d, Arc(p, {-0.12f, 0.0f}, 90.0f, 42.0f, 0.38f, 0.07f));
            d = Union(d, Arc(p, {-0.12f, 0.0f}, 90.0f, 45.0f, 0.66f, 0.07f));
            return d;
        },
        kWhite);
}

void SoundOff(IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            float d = Speaker(p, -0.12f);
            d = Union(d, Segment(p, {0.3f, 0.26f}, {0.8f, -0.26f}, 0.08f));
            d = Union(d, Segment(p, {0.3f, -0.26f}, {0.8f, 0.26f}, 0.08f));
            return d;
        },
        kWhite);
}

void Vibration(IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // The screen sits 0.04 above the middle, leaving 0.22 of casing below it and 0.14
            // above.
            const float phone = Cut(Box(p, {0, 0}, {0.32f, 0.6f}, 0.12f), Box(p, {0.0f, 0.04f}, {0.2f, 0.42f}, 0.03f));
            float d = phone;
            for (float side : {90.0f, -90.0f}) {
                d = Union(d, Arc(p, {0, 0}, side, 24.0f, 0.5f, 0.055f));
                d = Union(d, Arc(p, {0, 0}, side, 22.0f, 0.74f, 0.055f));
            }
            return d;
        },
        kWhite);
}

void Check(IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            // The strokes share the end (-0.18, -0.44), and their round ends of equal thickness
            // make a smooth corner.
            return Union(Segment(p, {-0.6f, 0.02f}, {-0.18f, -0.44f}, 0.14f),
                         Segment(p, {-0.18f, -0.44f}, {0.64f, 0.5f}, 0.14f));
        },
        kWhite);
}

void Chevron(IconCanvas& c) {
    c.Fill(
        [](vec2 p) {
            return Union(Segment(p, {-0.24f, 0.6f}, {0.32f, 0.0f}, 0.14f),
                         Segment(p, {0.32f, 0.0f}, {-0.24f, -0.6f}, 0.14f));
        },
        kWhite);
}

void Crown(IconCanvas& c) {
    const Shape crown = [](vec2 p) {
        const float top = Grow(Polygon(p, {{-0.74f, -0.36f}, {-0.84f, 0.42f}, {-0.4f, 0.06f}, {0.0f, 0.6f},
                                           {0.4f, 0.06f}, {0.84f, 0.42f}, {0.74f, -0.36f}}),
                               0.04f);
        const float band = Box(p, {0.0f, -0.5f}, {0.8f, 0.15f}, 0.07f);
        float balls = Union(Circle(p, {-0.86f, 0.5f}, 0.1f), Circle(p, {0.86f, 0.5f}, 0.1f));
        balls = Union(balls, Circle(p, {0.0f, 0.68f}, 0.11f));
        return Union(Union(top, band), balls);
    };
    GoldShape(c, crown, 0.06f);
    // Repeats the band from the crown's outline to give it its own colour; the two boxes must stay
    // the same, or the band will not line up with the dark edge.
    c.Fill([](vec2 p) { return Box(p, {0.0f, -0.5f}, {0.8f, 0.15f}, 0.07f); }, Vertical(kGold, Hex(0xE08A00)));
    c.Fill([](vec2 p) { return Circle(p, {0.0f, -0.5f}, 0.09f); }, Vertical(Hex(0xFF6B6B), Hex(0xD0202A)));
    for (float x : {-0.46f, 0.46f})
        c.Fill([x](vec2 p) { return Circle(p, {x, -0.5f}, 0.07f); }, Vertical(Hex(0x7FD8FF), Hex(0x1E7FD8)));
}

void Glow(IconCanvas& c) {
    c.Cover(
        [](vec2 p) {
            const float t = std::clamp(1.0f - glm::length(p), 0.0f, 1.0f);
            // Smoothstep times t, giving a bright middle with a long tail: 1 at the centre, 0.25
            // halfway out and 0 from radius 1. The light therefore dies out before the picture's
            // sides and leaves the corners empty.
            return t * t * (3.0f - 2.0f * t) * t;
        },
        [](vec2) { return kWhite; });
}

void Hand(IconCanvas& c) {
    // A pointing hand, white with a dark edge so it reads on any background.
    const Shape hand = [](vec2 p) {
        float d = Segment(p, {-0.12f, 0.0f}, {-0.12f, 0.74f}, 0.13f);  // the pointing finger
        d = SmoothUnion(d, Box(p, {0.1f, -0.34f}, {0.36f, 0.34f}, 0.2f), 0.1f);  // the palm
        // Three short stubs on the palm's upper edge stand for the folded fingers. The dark lines
        // drawn last, at x = 0.2 and 0.39, fall midway between them, so move them together.
        for (const vec2& knuckle : {vec2(0.1f, -0.02f), vec2(0.3f, -0.08f), vec2(0.47f, -0.16f)})
            d = SmoothUnion(d, Segment(p, knuckle, knuckle + vec2(0.0f, 0.09f), 0.1f), 0.05f);
        d = SmoothUnion(d, Segment(p, {-0.28f, -0.3f}, {-0.48f, -0.04f}, 0.11f), 0.08f);  // the thumb
        return d;
    };
    c.Fill([&](vec2 p) { return hand(p) - 0.06f; }, Hex(0x1F2D3D));
    c.Fill(hand, Vertical(kWhite, Hex(0xDDE4EE), -0.7f, 0.7f));
    // The folded fingers' tips.
    for (float x : {0.2f, 0.39f})
        c.Fill([x](vec2 p) { return Segment(p, {x, -0.02f}, {x, -0.14f}, 0.014f); }, Hex(0x1F2D3D, 0.8f));
}

}  // namespace

void SetSymbolFont(const std::string& path) {
    SymbolFont& f = Font();
    std::ifstream in(path, std::ios::binary);
    f.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves no bytes. The size test catches this and very short
    // files before the library reads the header.
    const int offset = f.file.size() < 64 ? -1 : stbtt_GetFontOffsetForIndex(f.file.data(), 0);
    // Must come after the bytes are in place, as `info` refers to them. Loading another font
    // replaces both together.
    f.ready = offset >= 0 && stbtt_InitFont(&f.info, f.file.data(), offset);
    f.error = f.ready ? "" : "cannot read the font " + path + " (the coin's symbol is cut from it)";
}

// The message is also empty before SetSymbolFont has run, so its absence proves a loaded font only
// after that call.
const std::string& SymbolFontError() { return Font().error; }

const std::vector<Icon>& AllIcons() {
    // Built on the first call and kept for good, so callers may hold the reference. main makes
    // each name into a file name, so names must be unique within a table.
    static const std::vector<Icon> icons = {
        {"coin", false, Coin},       {"key", false, Key},          {"video", true, Video},
        {"play", true, Play},        {"gear", true, Gear},         {"house", true, House},
        {"hanger", true, Hanger},    {"lock", true, Lock},         {"star", false, Star},
        {"close", true, Close},      {"pause", true, Pause},       {"sound_on", true, SoundOn},
        {"sound_off", true, SoundOff}, {"vibration", true, Vibration}, {"check", true, Check},
        {"chevron", true, Chevron},  {"crown", false, Crown},      {"glow", true, Glow},
        {"hand", false, Hand},
    };
    return icons;
}

const std::vector<Icon>& RewardIcons() {
    static const std::vector<Icon> icons = {
        {"coins50", false, CoinsFew}, {"coins100", false, CoinsPile}, {"coins250", false, CoinsHeap},
        {"coins500", false, CoinsJackpot},
    };
    return icons;
}

}  // namespace app::icons
