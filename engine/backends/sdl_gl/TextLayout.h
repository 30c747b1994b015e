#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;

// How a block of text is set.
struct TextSettings {
    float fontSize = 40.0f;        // units of the box (canvas units)
    glm::vec4 color{1.0f};         // the text's colour; <color> tags replace it, keeping its alpha
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;          // read <b>, <i>, <color=...>, <size=N> and their closings
    bool wrap = true;              // break lines at spaces to fit the box's width
    // Shrink (never grow) the text until it fits the box: its width, and its
    // height once it takes more than one line, with no word broken. Sizes go
    // down in whole units, never below minFontSize (<size> tags shrink with it).
    bool bestFit = false;
    float minFontSize = 0.0f;
};

// One glyph to draw: four corners (bottom left, bottom right, top right, top
// left) in box units, the atlas rectangle and how it is drawn.
struct GlyphQuad {
    glm::vec2 corners[4];
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    glm::vec4 color{1.0f};
    bool bold = false;
    bool tagColor = false;  // its colour comes from a <color> tag, not the text's own
    float size = 0.0f;      // the font size it was set at (the edge softness follows it)
};

struct TextBlock {
    std::vector<GlyphQuad> quads;
    glm::vec2 extent{0.0f};  // width of the widest line, height of all lines
    int lineCount = 0;
    float fontSize = 0.0f;   // the size it was set at: settings.fontSize unless best fit shrank it
    bool fits = true;        // false when it spills out of the box (or breaks a word to stay in)
};

// Lays out UTF-8 text in a box whose bottom-left corner is the origin, y up:
// lines break at '\n' and, when wrapping, before the word that would cross the
// box's width (a word longer than the line breaks where it must). Each line
// sits left, centred or right, and the block of lines top, middle or bottom,
// as the alignment says. Text spills out of a box too small for it, unless
// best fit shrinks it.
class TextLayout {
public:
    static TextBlock Layout(Font& font, std::string_view text, const TextSettings& settings,
                            const glm::vec2& boxSize);
    // The code points of UTF-8 text; malformed bytes read as U+FFFD.
    static std::vector<std::uint32_t> DecodeUtf8(std::string_view text);
    // A colour from a tag value: #RGB, #RRGGBB, #RRGGBBAA or a few names.
    static bool ParseColor(std::string_view value, glm::vec4& out);
};

}  // namespace engine
