/*
 * Turns a UTF-8 string with optional rich tags into positioned glyph quads for a box. Parse
 * decodes the text once into code points that each carry a full style, BreakLines splits them into
 * lines at a given scale, and Fits judges those lines against the box. With best fit on, breaking
 * and judging repeat inside a binary search over whole sizes before Layout places the final lines.
 * A scale multiplies every size alike, so the parsed characters serve each attempt unchanged.
 */
#include "engine/backends/sdl_gl/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/backends/sdl_gl/Font.h"

namespace engine {

namespace {

struct Style {
    glm::vec4 color;
    float size;
    bool bold = false;
    bool italic = false;
    bool tagColor = false;
};

struct Char {
    std::uint32_t cp;
    Style style;
};

constexpr float kItalicShear = 0.2f;  // sideways slant per unit of height

// ParseColor relies on -1 to reject a string before it combines digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of `tag` when it reads name=value.
bool TagValue(std::string_view tag, std::string_view name, std::string_view& value) {
    // The length test keeps the '=' lookup in range and refuses an empty value, so <color=> stays
    // visible as text.
    if (tag.size() <= name.size() + 1 || tag.substr(0, name.size()) != name || tag[name.size()] != '=') return false;
    value = tag.substr(name.size() + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

// Turns text into styled code points, reading the rich tags. Tags the
// renderer does not know are text, as the interface shows them.
std::vector<Char> Parse(std::string_view text, const TextSettings& s) {
    const Style base{s.color, s.fontSize};
    // The first entry is the text's own style and is never popped. Colour and size have separate
    // stacks, so their tags may close in any order.
    std::vector<Style> colors{base}, sizes{base};
    // Depth counts rather than flags: in <b><b>x</b>y</b> the y is still bold.
    int bold = 0, italic = 0;
    std::vector<Char> out;
    auto emit = [&](std::string_view part) {
        for (std::uint32_t cp : TextLayout::DecodeUtf8(part)) {
            Style st = base;
            st.color = colors.back().color;
            st.tagColor = colors.back().tagColor;
            st.size = sizes.back().size;
            st.bold = bold > 0;
            st.italic = italic > 0;
            out.push_back({cp, st});
        }
    };
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; s.richText && i < text.size(); ++i) {
        if (text[i] != '<') continue;
        const std::size_t close = text.find('>', i + 1);
        // With no '>' ahead there can be no later tag either, so the rest is plain text.
        if (close == std::string_view::npos) break;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing) tag.remove_prefix(1);
        std::string_view value;
        const bool known = tag == "b" || tag == "i" || (closing && (tag == "color" || tag == "size")) ||
                           (!closing && (TagValue(tag, "color", value) || TagValue(tag, "size", value)));
        // The scan goes on just after this '<', so a known tag inside is still found: <x<b> shows
        // "<x" and then turns bold on.
        if (!known) continue;
        // The text before the tag keeps the style it was written in.
        emit(text.substr(plainFrom, i - plainFrom));
        plainFrom = close + 1;
        // The loop's own increment then steps past the '>'.
        i = close;
        if (tag == "b") {
            bold = std::max(0, bold + (closing ? -1 : 1));
        } else if (tag == "i") {
            italic = std::max(0, italic + (closing ? -1 : 1));
        } else if (closing && tag == "color") {
            if (colors.size() > 1) colors.pop_back();
        } else if (closing) {
            if (sizes.size() > 1) sizes.pop_back();
        } else if (TagValue(tag, "color", value)) {
            Style st = colors.back();
            glm::vec4 c;
            if (TextLayout::ParseColor(value, c)) {
                // The two alphas multiply: 0.5 in the tag over a text alpha of 0.5 gives 0.25.
                st.color = glm::vec4(glm::vec3(c), c.a * base.color.a);
                st.tagColor = true;
            }
            // Pushed even when the colour did not parse, so the matching closing tag pops this
            // entry and not an outer one.
            colors.push_back(st);
        } else {
            Style st = sizes.back();
            float size = 0.0f;
            std::string number(value);
            const bool percent = !number.empty() && number.back() == '%';
            if (percent) number.pop_back();
            // strtof, not from_chars: not every C++ library we build with reads
            // floats with it. The game never changes the C locale.
            char* end = nullptr;
            // strtof would accept a leading plus or white space; refusing them here leaves the
            // size as it was.
            if (!number.empty() && number.front() != '+' && !std::isspace(static_cast<unsigned char>(number.front())))
                size = std::strtof(number.c_str(), &end);
            // Percentages are of the text's set size, not of the enclosing tag: 50% of 40 is 20
            // even inside <size=80>. Characters after the number are ignored, so 20px reads as 20.
            if (end && end != number.c_str() && size > 0.0f) st.size = percent ? base.size * size / 100.0f : size;
            sizes.push_back(st);
        }
    }
    // Also emits the whole text when rich text is off, since the loop is then never entered.
    emit(text.substr(plainFrom));
    return out;
}

}  // namespace

std::vector<std::uint32_t> TextLayout::DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t cp = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        }
        // A stray continuation byte leaves extra at 0, and a sequence cut off by the end of the
        // text fails the length test; both count as malformed.
        bool ok = extra > 0 && i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = (c & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still read.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Writes to out only on success. Names match in lower case only, while hex digits may be in either
// case.
bool TextLayout::ParseColor(std::string_view v, glm::vec4& out) {
    struct Named {
        const char* name;
        glm::vec4 color;
    };
    static const Named names[] = {{"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},
                                  {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},
                                  {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
                                  {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                  {"gray", {0.5f, 0.5f, 0.5f, 1}}};
    for (const Named& n : names)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    if (v.empty() || v.front() != '#') return false;
    v.remove_prefix(1);
    for (char c : v)
        if (HexDigit(c) < 0) return false;
    auto pair = [&](std::size_t at) { return static_cast<float>(HexDigit(v[at]) * 16 + HexDigit(v[at + 1])) / 255.0f; };
    // Dividing by 15 equals doubling the digit: 8/15 is the same as 0x88/255.
    if (v.size() == 3) {
        out = glm::vec4(static_cast<float>(HexDigit(v[0])) / 15.0f, static_cast<float>(HexDigit(v[1])) / 15.0f,
                        static_cast<float>(HexDigit(v[2])) / 15.0f, 1.0f);
        return true;
    }
    if (v.size() != 6 && v.size() != 8) return false;
    out = glm::vec4(pair(0), pair(2), pair(4), v.size() == 8 ? pair(6) : 1.0f);
    return true;
}

namespace {

// A line of chars [begin, end): its width without trailing spaces and its
// tallest size, at the scale it was broken at.
struct Line {
    // Indexes into the parsed chars; the newline or space a line broke at lies outside the range.
    std::size_t begin, end;
    float width = 0.0f, size = 0.0f;
};

struct Lines {
    std::vector<Line> lines;
    glm::vec2 extent{0.0f};
    bool brokeWord = false;  // a word had to break because it is longer than the line
};

// Breaks styled chars into lines with every size multiplied by `scale`.
void BreakLines(Font& font, const std::vector<Char>& chars, float baseSize, float scale, bool wrap, float boxWidth,
                Lines& out) {
    out.lines.clear();
    out.extent = glm::vec2(0.0f);
    out.brokeWord = false;
    const float perBake = scale / Font::kBakeSize;
    // Kerning looks back one character except at the start of a line, so a character's advance
    // depends on where its line begins.
    auto advanceOf = [&](std::size_t i, std::size_t lineStart) {
        const Char& c = chars[i];
        float a = font.GetGlyph(c.cp).advance;
        if (i > lineStart) a += font.Kerning(chars[i - 1].cp, c.cp);
        return a * c.style.size * perBake;
    };
    wrap = wrap && boxWidth > 0.0f;
    for (std::size_t start = 0;;) {
        std::size_t end = chars.size(), next = chars.size(), lastSpace = std::string::npos;
        bool newline = false;
        float x = 0.0f;
        for (std::size_t i = start; i < chars.size(); ++i) {
            if (chars[i].cp == '\n') {
                end = i;
                next = i + 1;
                newline = true;
                break;
            }
            const float a = advanceOf(i, start);
            // The i > start test puts at least one character on each line, without which a box
            // narrower than a glyph would loop forever. Spaces never cause a break; they may hang
            // past the edge.
            if (wrap && i > start && chars[i].cp != ' ' && x + a > boxWidth + 1e-3f) {
                if (lastSpace != std::string::npos) {
                    // The space broken at belongs to neither line.
                    end = lastSpace;
                    next = lastSpace + 1;
                } else {
                    end = next = i;
                    out.brokeWord = true;
                }
                break;
            }
            if (chars[i].cp == ' ') lastSpace = i;
            x += a;
        }
        Line line{start, end};
        std::size_t visibleEnd = end;
        while (visibleEnd > start && chars[visibleEnd - 1].cp == ' ') --visibleEnd;  // trailing spaces do not count
        // Measured again because x may include trailing spaces or the start of a word that moved
        // to the next line.
        for (std::size_t i = start; i < visibleEnd; ++i) line.width += advanceOf(i, start);
        // An empty line has no character to take a height from, so it uses the base size.
        line.size = end > start ? 0.0f : baseSize * scale;
        for (std::size_t i = start; i < end; ++i) line.size = std::max(line.size, chars[i].style.size * scale);
        out.lines.push_back(line);
        out.extent.x = std::max(out.extent.x, line.width);
        out.extent.y += font.LineHeight() * line.size / Font::kBakeSize;
        // A newline as the last character still opens one more, empty line: "a\n" makes two lines.
        if (next >= chars.size() && !newline) break;
        start = next;
    }
}

bool Fits(const Lines& l, const glm::vec2& box) {
    constexpr float kSlack = 1e-3f;
    // Failing here makes best fit try a smaller size before it accepts a split word.
    if (l.brokeWord) return false;
    if (box.x > 0.0f && l.extent.x > box.x + kSlack) return false;
    // One line may overhang a box drawn tighter than the font's line height.
    return l.lines.size() <= 1 || box.y <= 0.0f || l.extent.y <= box.y + kSlack;
}

}  // namespace

TextBlock TextLayout::Layout(Font& font, std::string_view text, const TextSettings& settings,
                             const glm::vec2& boxSize) {
    TextBlock block;
    const std::vector<Char> chars = Parse(text, settings);
    Lines lines;
    float scale = 1.0f;
    BreakLines(font, chars, settings.fontSize, scale, settings.wrap, boxSize.x, lines);
    block.fits = Fits(lines, boxSize);
    // The size must be above zero because the scales below divide by it.
    if (settings.bestFit && !block.fits && settings.fontSize > 0.0f) {
        // The largest whole size that fits, searched between the smallest allowed and the set size.
        const float smallest = std::clamp(settings.minFontSize, 1.0f, settings.fontSize);
        float chosen = smallest;
        // The set size has already failed, so the search stops below it: a size of 40 with a
        // minimum of 10 searches 10 to 39.
        int lo = static_cast<int>(std::ceil(smallest)), hi = static_cast<int>(std::ceil(settings.fontSize)) - 1;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            BreakLines(font, chars, settings.fontSize, static_cast<float>(mid) / settings.fontSize, settings.wrap,
                       boxSize.x, lines);
            // Halving the range takes it that whatever fits at one size also fits at smaller ones.
            // If nothing fits, chosen stays at the smallest size.
            if (Fits(lines, boxSize)) {
                chosen = static_cast<float>(mid);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        scale = chosen / settings.fontSize;
        // The lines still hold the last size tried, which need not be the chosen one, so they are
        // broken again.
        BreakLines(font, chars, settings.fontSize, scale, settings.wrap, boxSize.x, lines);
        block.fits = Fits(lines, boxSize);
    }
    block.fontSize = settings.fontSize * scale;
    block.extent = lines.extent;
    block.lineCount = static_cast<int>(lines.lines.size());

    // The block's top edge in the box.
    const float perBake = scale / Font::kBakeSize;
    const float down = AnchorDown(settings.alignment), across = AnchorAcross(settings.alignment);
    // With y up, a 40-high block in a 100-high box at down = 0.5 starts at 70, leaving 30 above
    // and below. A block taller than the box makes the difference negative and spills out by the
    // same rule.
    float top = boxSize.y - (boxSize.y - block.extent.y) * down;
    block.quads.reserve(chars.size());
    for (const Line& l : lines.lines) {
        // The line's size already includes scale, unlike the style sizes that perBake multiplies.
        const float lineScale = l.size / Font::kBakeSize;
        // All characters of a line share this baseline, set by its tallest size, so mixed sizes
        // line up at the foot.
        const float baseline = top - font.Ascent() * lineScale;
        float x = (boxSize.x - l.width) * across;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const Char& c = chars[i];
            const float s = c.style.size * perBake;
            // Must match the kerning and advance in BreakLines, or the drawn line would differ
            // from the width it was aligned by.
            if (i > l.begin) x += font.Kerning(chars[i - 1].cp, c.cp) * s;
            const Font::Glyph& g = font.GetGlyph(c.cp);
            // Glyphs without a picture only move the pen.
            if (g.size.x > 0.0f) {
                GlyphQuad q;
                const glm::vec2 lo(x + g.offset.x * s, baseline + g.offset.y * s);
                const glm::vec2 hi = lo + g.size * s;
                // Slant about the baseline so italics stay on the line.
                const float shearLo = c.style.italic ? (lo.y - baseline) * kItalicShear : 0.0f;
                // A corner 10 units above the baseline moves 2 to the right; one below it moves
                // left.
                const float shearHi = c.style.italic ? (hi.y - baseline) * kItalicShear : 0.0f;
                q.corners[0] = {lo.x + shearLo, lo.y};
                q.corners[1] = {hi.x + shearLo, lo.y};
                q.corners[2] = {hi.x + shearHi, hi.y};
                q.corners[3] = {lo.x + shearHi, hi.y};
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                q.color = c.style.color;
                q.bold = c.style.bold;
                q.tagColor = c.style.tagColor;
                q.size = c.style.size * scale;
                block.quads.push_back(q);
            }
            x += g.advance * s;
        }
        top -= font.LineHeight() * lineScale;
    }
    return block;
}

}  // namespace engine
