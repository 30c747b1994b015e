#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text label. The string is stored as given; with richText the renderer
// reads the tags <b>, <i>, <color=#RRGGBB> and <size=N> (and their closings),
// which VisibleText() strips to what a player reads.
//
// Lines wrap at spaces to the rectangle's width (unless wrap is off). With
// bestFit the text shrinks, never grows, until it fits its rectangle: its
// width, and its height once it takes more than one line; never below
// minFontSize. An outline is drawn around the glyphs (canvas units, up to
// about a tenth of the font size) and a drop shadow behind them.
class UiText : public Graphic {
public:
    std::string text;
    int fontSize = 40;  // canvas units
    std::string font;   // a font file path; empty: the default font
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;
    bool bestFit = false;
    int minFontSize = 36;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;  // 0: none
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha 0: no shadow
    glm::vec2 shadowOffset{0.0f, -5.0f};             // y up: below the text
    float shadowSoftness = 0.0f;                     // 0: a crisp copy of the glyphs

    void Visit(FieldVisitor& v) override;

    void SetText(std::string value) { text = std::move(value); }
    std::string VisibleText() const;
};

}  // namespace engine
