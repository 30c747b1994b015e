/*
 * Reads the meta-game tuning and checks it. Visit hands each field to the serializer, and
 * AfterLoad then examines the values and reports each problem under the path of its field. A
 * report does not end the checks, so one load can list several mistakes, and later checks must
 * cope with the holes and missing templates that earlier ones reported. Both skin lists pass
 * through one shared template for their common rules, then through a loop of their own for the
 * models and prices of that type.
 */
#include "game/meta/MetaDef.h"

#include <algorithm>
#include <set>

#include "engine/serial/FieldVisitor.h"
#include "game/meta/House.h"
#include "game/player/Player.h"

namespace game {

namespace {

// "skins/players/chef.json", so a refusal names the skin's own file too.
std::string FileOf(const CustomizableDef& def) { return def.Path() + ".json"; }

// The rules both skin lists share: not empty, no hole, entry 0 free, one id per item.
template <class Def>
void CheckSkinList(const std::vector<std::shared_ptr<Def>>& list, const std::string& field, const char* typeName,
                   engine::AssetProblems& problems) {
    // Nothing more can be checked on an empty list, and list.front() below would be undefined on
    // it.
    if (list.empty()) {
        problems.Fail(field, "expected at least one skin: entry 0 is the default");
        return;
    }
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = field + "[" + std::to_string(i) + "]";
        const std::shared_ptr<Def>& def = list[i];
        if (!def) {
            problems.Fail(at, std::string("expected a ") + typeName);
            continue;
        }
        // insert gives false when the id is already in the set, so the first holder passes and
        // each repeat is reported: ids a, b, a fail at [2] only.
        if (!ids.insert(def->Id()).second)
            problems.Fail(at, "two items have the id '" + def->Id() + "': ids are the file names and must differ");
    }
    // The loop has already reported a hole at entry 0; testing the pointer again keeps this check
    // from dereferencing it.
    if (list.front() && list.front()->purchaseCost != 0)
        problems.Fail(field + "[0].purchaseCost", "expected 0: entry 0 is the default item, owned from the start (" +
                                                      FileOf(*list.front()) + " costs " +
                                                      std::to_string(list.front()->purchaseCost) + ")");
}

}  // namespace

void MetaDef::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "house", house);
    engine::Field(v, "gachaDef", gachaDef);
    engine::Field(v, "freeCoinsRv", freeCoinsRv);
    engine::Field(v, "playerSkins", playerSkins);
    engine::Field(v, "pickupsSkins", pickupsSkins);
    engine::Field(v, "chestRoomDef", chestRoomDef);
}

void MetaDef::AfterLoad(engine::AssetProblems& problems) {
    if (!house.housePrefab) problems.Fail("house.housePrefab", "expected the house template");
    else if (!house.housePrefab->GetComponent<House>())
        problems.Fail("house.housePrefab", "expected a template with a House at its root");
    if (!chestRoomDef) problems.Fail("chestRoomDef", "expected a ChestRoomDef");

    const auto& costs = gachaDef.gachaCostPerRarity;
    // none_of is also true for an empty table, so a gacha without any prices is refused here too.
    if (std::none_of(costs.begin(), costs.end(),
                     [](const RarityGachaCost& c) { return c.rarity == PlayerSkinRarity::COMMON; }))
        problems.Fail("gachaDef.gachaCostPerRarity", "expected an entry for COMMON: the gacha draws COMMON skins");
    for (std::size_t i = 0; i < costs.size(); ++i)
        if (costs[i].cost < 0)
            problems.Fail("gachaDef.gachaCostPerRarity[" + std::to_string(i) + "].cost",
                          "expected a price of 0 or more coins");
    if (gachaDef.stepCount < 1) problems.Fail("gachaDef.stepCount", "expected at least 1 step in the draw");
    if (gachaDef.stepStartDuration < 0) problems.Fail("gachaDef.stepStartDuration", "expected 0 seconds or more");
    if (gachaDef.stepIncDuration < 0) problems.Fail("gachaDef.stepIncDuration", "expected 0 seconds or more");

    CheckSkinList(playerSkins, "playerSkins", "PlayerSkinDef", problems);
    for (std::size_t i = 0; i < playerSkins.size(); ++i) {
        const std::shared_ptr<PlayerSkinDef>& skin = playerSkins[i];
        // CheckSkinList has reported this hole already, so it is passed over without a second
        // message.
        if (!skin) continue;
        const std::string at = "playerSkins[" + std::to_string(i) + "]";
        if (!skin->prefab)
            problems.Fail(at + ".prefab", "expected a character template with a Player (" + FileOf(*skin) + ")");
        // A free skin counts as owned, so it would never enter the gacha or the chest room.
        if (i > 0 && skin->purchaseCost == 0)
            problems.Fail(at + ".purchaseCost", "expected a price above 0: only entry 0 is free, a free skin never "
                                                "enters the gacha (" + FileOf(*skin) + ")");
    }
    CheckSkinList(pickupsSkins, "pickupsSkins", "PickupsSkinDef", problems);
    // Unlike the player skins, a later entry with a price of 0 is accepted here; only the two
    // models are required.
    for (std::size_t i = 0; i < pickupsSkins.size(); ++i) {
        const std::shared_ptr<PickupsSkinDef>& skin = pickupsSkins[i];
        if (!skin) continue;
        const std::string at = "pickupsSkins[" + std::to_string(i) + "]";
        if (!skin->prefabGood)
            problems.Fail(at + ".prefabGood", "expected the model of rich pickups (" + FileOf(*skin) + ")");
        if (!skin->prefabBad)
            problems.Fail(at + ".prefabBad", "expected the model of poor pickups (" + FileOf(*skin) + ")");
    }
}

}  // namespace game
