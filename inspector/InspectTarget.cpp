/*
 * Splits a text of the form node:component.field=typed into its parts and fails on the first one
 * that is empty where a name is needed.
 */
#include "inspector/InspectTarget.h"

namespace inspector {

std::optional<InspectTarget> InspectTarget::Parse(std::string_view text, std::string* why) {
    auto fail = [&](const char* what) -> std::optional<InspectTarget> {
        if (why) *why = what;
        return std::nullopt;
    };
    InspectTarget t;
    // Node names may hold dots; the component comes after the last colon
    // before any typed text.
    const std::size_t colon = text.substr(0, text.find('=')).rfind(':');
    // The colon is looked for before the first '=' only: "A/B:Box.size=x:y" gives node "A/B" and
    // typed text "x:y". With no colon, the whole text is the node.
    t.node = std::string(text.substr(0, colon));
    if (t.node.empty()) return fail("needs a node path such as Game/Level/Player");
    if (colon == std::string_view::npos) return t;
    const std::string_view rest = text.substr(colon + 1);
    // The first dot ends the type; later ones stay in the field path, as in "colors[1].value".
    const std::size_t dot = rest.find('.');
    t.component = std::string(rest.substr(0, dot));
    if (t.component.empty()) return fail("needs a component type after ':', such as Player:MovePlayer");
    if (dot != std::string_view::npos) {
        std::string_view field = rest.substr(dot + 1);
        if (const std::size_t equals = field.find('='); equals != std::string_view::npos) {
            t.typed = std::string(field.substr(equals + 1));
            field = field.substr(0, equals);
        }
        t.field = std::string(field);
        if (t.field.empty()) return fail("needs a field name after the component's '.'");
    }
    return t;
}

}  // namespace inspector
