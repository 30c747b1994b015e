/*
 * Lists a label's saved fields and strips rich-text tags from its string, leaving the characters
 * that are shown.
 */
#include "engine/ui/UiText.h"

#include <string_view>

namespace engine {

void UiText::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    Field(v, "text", text);
    Field(v, "fontSize", fontSize);
    Field(v, "font", font);
    Field(v, "alignment", alignment);
    Field(v, "richText", richText);
    Field(v, "wrap", wrap);
    Field(v, "bestFit", bestFit);
    Field(v, "minFontSize", minFontSize);
    Field(v, "outlineColor", outlineColor);
    Field(v, "outlineWidth", outlineWidth);
    Field(v, "shadowColor", shadowColor);
    Field(v, "shadowOffset", shadowOffset);
    Field(v, "shadowSoftness", shadowSoftness);
}

namespace {
// Whether `tag` (the text between '<' and '>') is one the renderer reads.
bool IsRichTag(std::string_view tag) {
    // Dropping one slash lets opening and closing tags share the checks below.
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    if (tag == "b" || tag == "i") return true;
    for (std::string_view name : {"color", "size"}) {
        if (tag == name) return true;  // a closing tag
        // Some value must follow the equals sign, though its content is not checked: "size=" has 5
        // characters and fails 5 > 5, while "size=4" passes.
        if (tag.size() > name.size() + 1 && tag.substr(0, name.size()) == name && tag[name.size()] == '=') return true;
    }
    return false;
}
}  // namespace

std::string UiText::VisibleText() const {
    if (!richText) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            // When the stretch up to the nearest '>' is no known tag, only the '<' is copied and
            // the scan goes on right behind it, so "<x<b>" still loses its inner tag and gives
            // "<x".
            if (close != std::string::npos && IsRichTag(std::string_view(text).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace engine
