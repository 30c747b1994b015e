#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace inspector {

// What --inspect asks to show at start: a node by its scene path and,
// optionally, one field of one of its components to put in a typing box:
//   Game/Level/Player                       the node
//   Game/Level/Player:MovePlayer            and that component opened
//   Game/Level/Player:PickUpItem.valueChange   and that field being edited
//   Game/Level/Player:PickUpItem.valueChange=25   and 25 typed into it
// A field path reads as in the loader's messages: "colors[1].value".
struct InspectTarget {
    std::string node;
    std::string component;  // a registered type name, or empty
    std::string field;      // empty: the component only
    std::string typed;      // typed into the field once it has the keyboard

    // nullopt with `why` for an empty path, an empty component or field name.
    static std::optional<InspectTarget> Parse(std::string_view text, std::string* why = nullptr);
};

}  // namespace inspector
