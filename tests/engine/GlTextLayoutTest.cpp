/*
 * Follows text from raw UTF-8 bytes to the glyph quads that get drawn: decoding, tags, line
 * breaking, alignment, shrinking to a box, and the atlas the glyphs come from. The layout tests
 * share one font, loaded once, and skip when it cannot be loaded; the decoding and font loading
 * tests do without it. Layouts are judged by the count, bounds, size and colour of their quads, in
 * a space where y grows upward. The shared atlas keeps its glyphs from one test to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl_gl/Font.h"
#include "engine/backends/sdl_gl/TextLayout.h"

using namespace engine;

namespace {

// The system font the game draws with (fonts-dejavu-core).
class GlTextLayoutTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The error text is dropped, as a null font is all
    // that SetUp looks at.
    static void SetUpTestSuite() {
        std::string error;
        font = Font::Load(Font::kDefaultPath, error);
    }
    // The pointer is static, so without this the font would live until the program exits.
    static void TearDownTestSuite() { font.reset(); }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, which is why the tests can dereference
        // font without a check.
        if (!font) GTEST_SKIP() << "no font at " << Font::kDefaultPath << " (scripts/setup.sh installs it)";
    }

    TextBlock Layout(const std::string& text, TextAnchor alignment = TextAnchor::UpperLeft,
                     glm::vec2 box = {1000, 200}, float size = 40.0f) {
        TextSettings s;
        s.fontSize = size;
        s.alignment = alignment;
        // Half alpha lets a test tell the text's own alpha from that of a tag colour, which is 1
        // when the tag gives none.
        s.color = {1, 1, 1, 0.5f};
        return TextLayout::Layout(*font, text, s, box);
    }
    static glm::vec2 Min(const TextBlock& b) {
        // Starts beyond any real coordinate so that the first corner replaces it. A block with no
        // quads returns 1e9 unchanged, so the text given must draw something.
        glm::vec2 m(1e9f);
        for (const GlyphQuad& q : b.quads)
            for (const glm::vec2& c : q.corners) m = glm::min(m, c);
        return m;
    }
    static glm::vec2 Max(const TextBlock& b) {
        glm::vec2 m(-1e9f);
        for (const GlyphQuad& q : b.quads)
            for (const glm::vec2& c : q.corners) m = glm::max(m, c);
        return m;
    }

    static inline std::shared_ptr<Font> font;
};

TEST(GlTextDecodeTest, Utf8DecodesAndMalformedBytesReadAsReplacement) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::uint32_t> expected;
    };
    // C3 A9 carries the bits 00011 and 101001, which join to 0xE9. A sequence cut short yields one
    // replacement for each leftover byte, so E2 82 at the end gives two and not one.
    const std::vector<Case> cases = {
        {"ascii", "Ab", {'A', 'b'}},
        {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", {0xE9, 0x20AC}},
        {"four bytes", "\xF0\x9F\x92\xB0", {0x1F4B0}},
        {"a stray continuation byte", "a\x80z", {'a', 0xFFFD, 'z'}},
        {"cut short at the end", "x\xE2\x82", {'x', 0xFFFD, 0xFFFD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextLayout::DecodeUtf8(c.text), c.expected);
    }
}

TEST(GlTextDecodeTest, TagColoursReadHexAndNames) {
    glm::vec4 c;
    ASSERT_TRUE(TextLayout::ParseColor("#FF000080", c));
    EXPECT_NEAR(c.r, 1.0f, 1e-6f);
    // The last pair of digits is the alpha: hex 80 is 128 of 255.
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);
    // The short form has one digit per channel, F standing for FF, and a missing alpha means
    // opaque.
    ASSERT_TRUE(TextLayout::ParseColor("#0F0", c));
    EXPECT_EQ(c, glm::vec4(0, 1, 0, 1));
    ASSERT_TRUE(TextLayout::ParseColor("yellow", c));
    // Five digits match no accepted length, G is not a hex digit, and an unknown name is refused
    // too.
    EXPECT_FALSE(TextLayout::ParseColor("#12345", c));
    EXPECT_FALSE(TextLayout::ParseColor("#GG0000", c));
    EXPECT_FALSE(TextLayout::ParseColor("teal-ish", c));
}

TEST_F(GlTextLayoutTest, RichTagsStyleTheGlyphsAndUnknownTagsStayText) {
    const TextBlock b = Layout("<b>Rich</b> <color=#FF0000>red</color> <x>");
    // Rich + red + <x>: spaces draw nothing.
    ASSERT_EQ(b.quads.size(), 4u + 3u + 3u);
    // Quads follow the text order: 0 to 3 are "Rich", 4 to 6 are "red", and 7 to 9 are the three
    // characters of the unknown tag.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(b.quads[i].bold);
    for (int i = 4; i < 7; ++i) {
        EXPECT_FALSE(b.quads[i].bold);
        EXPECT_EQ(b.quads[i].color, glm::vec4(1, 0, 0, 0.5f));  // the tag's colour, the text's alpha
    }
    // The first quad after the closing tag, back in the text's own colour.
    EXPECT_EQ(b.quads[7].color, glm::vec4(1, 1, 1, 0.5f));
    // Without rich text every character shows.
    TextSettings plain;
    // The tags now count as text: 3 + 2 + 4 = 9 characters.
    plain.richText = false;
    EXPECT_EQ(TextLayout::Layout(*font, "<b>ab</b>", plain, {1000, 100}).quads.size(), 9u);
}

TEST_F(GlTextLayoutTest, SizeTagsScaleGlyphsAndItalicsSlant) {
    const TextBlock b = Layout("H<size=80>H</size><i>H</i>");
    ASSERT_EQ(b.quads.size(), 3u);
    // Corners 0 and 3 are the bottom and top of the left edge, 1 and 2 those of the right edge, so
    // this difference is the quad's height.
    const float small = b.quads[0].corners[2].y - b.quads[0].corners[1].y;
    const float big = b.quads[1].corners[2].y - b.quads[1].corners[1].y;
    // Layout sets text at 40 unless told otherwise, so a tag of 80 doubles the quad.
    EXPECT_NEAR(big / small, 2.0f, 0.01f);
    EXPECT_EQ(b.quads[0].corners[3].x, b.quads[0].corners[0].x);
    EXPECT_GT(b.quads[2].corners[3].x, b.quads[2].corners[0].x);  // the top leans right
}

TEST_F(GlTextLayoutTest, AlignmentPlacesLinesInTheBox) {
    const glm::vec2 box(600, 300);
    struct Case {
        TextAnchor anchor;
        float across, down;  // 0, 0.5, 1 of the free space, left to right and top to bottom
    };
    const std::vector<Case> cases = {{TextAnchor::UpperLeft, 0, 0},
                                     {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                                     {TextAnchor::LowerRight, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const TextBlock b = Layout("Cash 100", c.anchor, box);
        // The anchor shares out what the text leaves free. With an extent of 200 by 50, for
        // instance, the centred case has 400 and 250 to spare, so the left edge goes to 200 and
        // the top to 300 - 125 = 175.
        const float freeX = box.x - b.extent.x, freeY = box.y - b.extent.y;
        // The ink sits inside the line box: compare the line's edges. Glyph
        // quads reach past the ink by the distance field's margin (at size 40,
        // a unit per atlas pixel), capitals' tops about as far below the line's.
        const float left = Min(b).x;
        EXPECT_NEAR(left, freeX * c.across, static_cast<float>(Font::kPadding) + 1.0f);
        const float top = box.y - freeY * c.down;
        EXPECT_LE(Max(b).y, top + 2.0f);
        EXPECT_GE(Min(b).y, top - b.extent.y - 1.0f);
    }
}

TEST_F(GlTextLayoutTest, LongTextWrapsAtSpacesAndNewlinesBreak) {
    const glm::vec2 box(300, 1000);
    const TextBlock b = Layout("Collect the gold bars and avoid the tax gates on the way", TextAnchor::UpperLeft, box);
    EXPECT_GT(b.lineCount, 2);
    EXPECT_LE(Max(b).x, box.x + 1.0f);
    // LineHeight can be compared unscaled only because this text is set at 40, where one atlas
    // pixel is one unit.
    EXPECT_NEAR(b.extent.y, font->LineHeight() * b.lineCount, 0.5f);

    const TextBlock lines = Layout("one\ntwo\n", TextAnchor::UpperLeft, box);
    // The newline at the end opens a third, empty line. Newlines draw no quads, so quads 0 to 2
    // are "one" and quad 3 is the first letter of "two".
    EXPECT_EQ(lines.lineCount, 3);
    // The second line sits one line lower.
    EXPECT_NEAR(lines.quads[0].corners[0].y - lines.quads[3].corners[0].y, font->LineHeight(), 4.0f);

    // A word longer than the line breaks where it must.
    const TextBlock word = Layout("WWWWWWWWWWWWWWWWWWWW", TextAnchor::UpperLeft, {200, 1000});
    EXPECT_GT(word.lineCount, 1);
    // One quad for each W: breaking inside a word loses no letter and adds no hyphen.
    EXPECT_EQ(word.quads.size(), 20u);
}

TEST_F(GlTextLayoutTest, BestFitShrinksTextIntoItsBoxButNeverGrowsIt) {
    // Here size is the ceiling the text starts from and smallest is the floor it may shrink to.
    auto fit = [&](const std::string& text, glm::vec2 box, float size, float smallest, bool wrap = true) {
        TextSettings s;
        s.fontSize = size;
        s.bestFit = true;
        s.minFontSize = smallest;
        s.wrap = wrap;
        return TextLayout::Layout(*font, text, s, box);
    };
    const std::string label = "Regarder la vid\xC3\xA9o";
    struct Case {
        const char* what;
        std::string text;
        glm::vec2 box;
        bool wrap;
        int lines;
    };
    // The long literal is split after some accents because c and e are hex digits, which the \x
    // escape before them would swallow. The o in "vid\xC3\xA9o" is not one and needs no split.
    const std::vector<Case> cases = {
        {"one line, no wrapping: as wide as the box", label, {400, 80}, false, 1},
        {"wrapping: as many lines as the height takes",
         "Regardez une vid\xC3\xA9o pour tripler les pi\xC3\xA8" "ces gagn\xC3\xA9" "es pendant ce niveau", {600, 150}, true, 3},
        {"a word longer than the line shrinks rather than breaks", "Anticonstitutionnellement", {420, 300}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextBlock b = fit(c.text, c.box, 72, 20, c.wrap);
        EXPECT_TRUE(b.fits);
        EXPECT_LT(b.fontSize, 72.0f);
        EXPECT_GE(b.fontSize, 20.0f);
        EXPECT_EQ(b.lineCount, c.lines);
        EXPECT_LE(b.extent.x, c.box.x + 0.01f);
        // Height is held only for several lines, as a single line is allowed to stand taller than
        // its box.
        if (c.lines > 1) {
            EXPECT_LE(b.extent.y, c.box.y + 0.01f);
        }
        // The largest size that fits: one unit more does not.
        TextSettings bigger;
        // Best fit may stop up to one unit short of the exact limit and still pass, so this does
        // not ask for a perfect search.
        bigger.fontSize = b.fontSize + 1.0f;
        bigger.wrap = c.wrap;
        EXPECT_FALSE(TextLayout::Layout(*font, c.text, bigger, c.box).fits);
        // Glyphs are set at the size chosen.
        for (const GlyphQuad& q : b.quads) EXPECT_EQ(q.size, b.fontSize);
    }

    // Text that fits keeps its size, however much room is left.
    const TextBlock roomy = fit("OK", {800, 400}, 60, 20);
    EXPECT_EQ(roomy.fontSize, 60.0f);
    EXPECT_EQ(roomy.quads.size(), 2u);
    // A single line may overhang a box lower than the font's line height.
    EXPECT_EQ(fit("Play", {600, 40}, 60, 20).fontSize, 60.0f);
    // Never below the smallest size allowed, even if it still spills.
    const TextBlock tight = fit(label, {60, 30}, 72, 36);
    EXPECT_EQ(tight.fontSize, 36.0f);
    // The floor wins over the box, and fits is what tells the caller that the text spills.
    EXPECT_FALSE(tight.fits);
    // A smallest size above the set size only means no shrinking.
    EXPECT_EQ(fit(label, {60, 30}, 30, 36).fontSize, 30.0f);
}

TEST_F(GlTextLayoutTest, BestFitShrinksSizeTagsAndKeepsTheirStyle) {
    TextSettings s;
    s.fontSize = 60;
    s.bestFit = true;
    s.minFontSize = 10;
    s.wrap = false;
    const TextBlock b = TextLayout::Layout(*font, "x<size=120>W</size><color=#FF0000>y</color>", s, {100, 100});
    ASSERT_EQ(b.quads.size(), 3u);
    EXPECT_LT(b.fontSize, 60.0f);
    // Both sizes shrink by one factor: if the text went from 60 to 30, the tagged W would go from
    // 120 to 60.
    EXPECT_NEAR(b.quads[1].size / b.quads[0].size, 2.0f, 1e-4f);  // the tag keeps its share
    // The flag is set only on quads coloured by a tag; a size tag or plain text leaves it off.
    EXPECT_FALSE(b.quads[0].tagColor);
    EXPECT_TRUE(b.quads[2].tagColor);
    EXPECT_EQ(glm::vec3(b.quads[2].color), glm::vec3(1, 0, 0));
}

TEST_F(GlTextLayoutTest, GlyphsComeFromTheAtlas) {
    // The font is shared, so a layout test that drew a euro sign earlier would already have put it
    // in the atlas and the version would not move. Keep that character out of the other tests'
    // text.
    const std::uint32_t before = font->AtlasVersion();
    const Font::Glyph& g = font->GetGlyph(0x20AC);  // the euro sign, new to the atlas
    EXPECT_GT(font->AtlasVersion(), before);
    EXPECT_GT(g.size.x, 0.0f);
    EXPECT_GT(g.advance, 0.0f);
    for (float v : {g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    const std::uint32_t now = font->AtlasVersion();
    font->GetGlyph(0x20AC);
    EXPECT_EQ(font->AtlasVersion(), now);  // made once
    // A code point the font lacks shows as '?'.
    EXPECT_EQ(font->GetGlyph(0x10FFFD).advance, font->GetGlyph('?').advance);
}

TEST(GlFontTest, AMissingOrBrokenFontSaysWhich) {
    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    const std::filesystem::path notAFont = std::filesystem::temp_directory_path() / "fd_not_a_font.ttf";
    {
        std::FILE* f = std::fopen(notAFont.c_str(), "wb");
        std::fputs("hello", f);
        // The file has to be closed before the load below, or the bytes could still sit in the
        // stream's buffer.
        std::fclose(f);
    }
    // Cleared so that the message checked next can only come from the second load.
    error.clear();
    EXPECT_EQ(Font::Load(notAFont.string(), error), nullptr);
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
    std::filesystem::remove(notAFont);
}

}  // namespace
