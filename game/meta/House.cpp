/*
 * Collects the rooms of the house model at creation, and checks on the template that there is at
 * least one and that no two share an id.
 */
#include "game/meta/House.h"

#include <map>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/serial/Asset.h"
#include "game/meta/Room.h"

namespace game {

namespace {
// Builds the path from the node upwards, leaving out the root's name: a Kitchen under Floor1 gives
// "Floor1/Kitchen", and the root itself "(root)".
std::string PathBelow(const engine::SceneObject& root, const engine::SceneObject& node) {
    std::string path;
    for (const engine::SceneObject* o = &node; o && o != &root; o = o->ParentObject())
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path.empty() ? "(root)" : path;
}
}  // namespace

void House::OnCreate() {
    Rooms.clear();
    for (Room* room : Owner().GetComponentsInChildren<Room>({.includeInactive = true})) Rooms.push_back(room);
}

void House::CheckTemplate(engine::AssetProblems& problems) const {
    const std::vector<Room*> rooms = Owner().GetComponentsInChildren<Room>({.includeInactive = true});
    if (rooms.empty()) problems.Fail("Rooms", "expected at least one Room below the house");
    std::map<std::string, const Room*> seen;
    for (const Room* room : rooms) {
        // On a duplicate id emplace keeps the earlier room, so the message names that one first
        // and the current one second.
        auto [it, fresh] = seen.emplace(room->id, room);
        if (!fresh)
            problems.Fail("Rooms", "two rooms have the id '" + room->id + "': " +
                                       PathBelow(Owner(), it->second->Owner()) + " and " +
                                       PathBelow(Owner(), room->Owner()));
    }
}

}  // namespace game
