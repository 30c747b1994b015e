#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text label. The string is stored as given; with richText the renderer
// reads the tags <b>, <i>, <color=#RRGGBB> and <size=N> (and their closings),
// which VisibleText() strips to what a player reads.
class UiText : public Graphic {
public:
    std::string text;
    int fontSize = 40;  // canvas units
    std::string font;   // a font file path; empty: the default font
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    void Visit(FieldVisitor& v) override;

    void SetText(std::string value) { text = std::move(value); }
    std::string VisibleText() const;
};

}  // namespace engine
