// The shipped house template: its rooms, price table and furniture per
// level, and the load-time refusals of a broken house.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HouseTestSupport.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/serial/LoadError.h"
#include "game/meta/Furniture.h"
#include "toolkit/fx/FX.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace {

using json = nlohmann::json;
using housetest::HouseFixture;

// SetUp has already loaded the shipped MetaDef when a test body runs, so a test that reads prices
// can work on the template alone. Only a test that changes room levels calls Build() and works on
// the house in the scene.
class HouseContentTest : public HouseFixture {
protected:
    // Gives the House on the prefab root that MetaDef refers to, not the instance reached through
    // house().CurrentHouse. Don't change it through this reference.
    game::House& Template() {
        engine::SceneObject* root = meta->house.housePrefab.Get();
        EXPECT_NE(root, nullptr);
        return *root->GetComponent<game::House>();
    }
    // Inactive rooms are included, so a room that ships switched off still counts in the table and
    // in the totals.
    std::vector<game::Room*> Rooms() {
        return Template().Owner().GetComponentsInChildren<game::Room>({.includeInactive = true});
    }
};

TEST_F(HouseContentTest, ThePriceTableGrowsWithTheRoomAndTheLevel) {
    // The designers' table: a casual player (the bot at skill 0.5) holds about
    // 20 000 coins after level 50, so the house is finished around there
    // (scripts/house-balance.sh).
    const std::map<std::string, std::vector<int>> table = {
        {"living", {130, 210, 300, 430}},         {"kitchen", {140, 240, 370, 510}},
        {"bedroom", {180, 290, 430, 610}},        {"bathroom", {210, 340, 510, 720}},
        {"office", {260, 400, 590, 850}},         {"garden", {290, 460, 700, 990}},
        {"garage", {350, 560, 830, 1170, 1580}},  {"pool", {400, 660, 980, 1390, 1870}},
    };
    // Keyed by room id, so the order of rooms in the template doesn't matter here. The comparison
    // with the table still fails on a missing, extra or renamed room.
    std::map<std::string, std::vector<int>> shipped;
    int total = 0, totalAB = 0;
    for (game::Room* room : Rooms()) {
        // Two rooms with one id would append to the same list and make it longer than the table's.
        std::vector<int>& prices = shipped[room->id];
        for (std::size_t i = 0; i < room->levels.size(); ++i) {
            prices.push_back(room->levels[i].upgradeCost);
            total += room->levels[i].upgradeCost;
            // Using one index for both lists relies on the loader refusing lists of different
            // lengths, see lists_of_different_lengths below. The tolerance leaves room for rounded
            // prices: 130 * 0.75 is 97.5, so 92.5 to 102.5 passes.
            totalAB += room->levels_ABTest[i].upgradeCost;
            // The cheaper list is a quarter off, level by level.
            EXPECT_NEAR(room->levels_ABTest[i].upgradeCost, room->levels[i].upgradeCost * 0.75, 5) << room->id;
        }
        EXPECT_GE(prices.size(), 4u) << room->id;
        // Equal neighbours would pass this check; the exact prices are held by the comparison
        // below.
        EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end())) << room->id;
    }
    EXPECT_EQ(shipped, table);
    EXPECT_EQ(total, 19950);
    // Pins the sum that the tolerance above leaves open. An exact quarter off 19950 would be
    // 14962.5, and the rounding of the single prices accounts for the rest.
    EXPECT_EQ(totalAB, 15010);
}

TEST_F(HouseContentTest, EveryRoomIsWiredAndFillsUpLevelByLevel) {
    Build();
    // Compared as a list at the end, so this also fixes the order of House::Rooms. Moving a room
    // in the template means changing this line.
    const std::vector<std::string> ids = {"pool", "garden", "bedroom", "office", "kitchen", "bathroom", "living", "garage"};
    std::vector<std::string> built;
    for (const auto& r : house().CurrentHouse->Rooms) {
        game::Room& room = *r;
        built.push_back(room.id);
        SCOPED_TRACE(room.id);
        EXPECT_NE(room.camPos.Get(), nullptr);
        EXPECT_NE(room.selectButton.Get(), nullptr);
        EXPECT_NE(room.buyPrice.Get(), nullptr);
        // The list compiles only while these five members share one type; a field of another type
        // needs a check of its own, like those above.
        for (const auto* o : {&room.border, &room.buyCont, &room.buyPriceCont, &room.buyRV, &room.upgrade})
            EXPECT_NE(o->Get(), nullptr);
        // Fatal, unlike its neighbours, because the next line goes through the reference.
        ASSERT_NE(room.upgradeFx.Get(), nullptr);
        EXPECT_EQ(room.upgradeFx->Owner().Name(), "RoomUpgradeDust");
        EXPECT_NE(room.upgradeSFX.clip, nullptr);
        EXPECT_GT(room.fxScale.x, 1.0f);
        // Each level shows more of the room than the one before.
        int previous = -1;
        // The upper bound is included: a room with four prices has the levels 0 to 4, since level
        // 0 comes before the first purchase.
        for (int level = 0; level <= room.HighestLevel(); ++level) {
            room.SetLevel(level);
            int meshes = 0;
            // Inactive objects aren't asked for here, unlike in Rooms(), so the count follows what
            // SetLevel switched on. Meshes without a Furniture above them, such as bare walls, are
            // left out because they say nothing about the level.
            for (engine::MeshRenderer* m : room.Owner().GetComponentsInChildren<engine::MeshRenderer>())
                if (m->Owner().GetComponentInParent<game::Furniture>()) ++meshes;
            // Level 0 may be empty, as 0 is more than -1. Each later level needs at least three
            // more meshes than the one before: after 5 meshes, 7 fails and 8 passes.
            EXPECT_GT(meshes, previous + (level > 0 ? 2 : 0)) << "level " << level;
            previous = meshes;
        }
    }
    EXPECT_EQ(built, ids);
}

// A house in memory with one change from a sound one.
struct BrokenCase {
    const char* name;
    // JSON text whose keys replace those of the sound room; "{}" changes nothing.
    const char* room;        // the Room component's fields
    const char* furniture;   // a Furniture's fields, on a child of the room
    bool secondRoomSameId;
    // A part of the expected message, or empty when the house must load.
    const char* error;
};

// Uses the fixture's asset database only. Build() isn't called, as the refusal comes while the
// template is added.
class HouseRefusalTest : public HouseFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(HouseRefusalTest, ABrokenHouseIsRefusedNamingFileAndField) {
    const BrokenCase& c = GetParam();
    // Builds one room node with the camera point as child 0 and the sofa as child 1. The paths in
    // the expected messages, such as children[0].children[1], depend on this order.
    auto room = [&](const std::string& name) {
        json r = json::parse(R"({"type": "Room", "id": "den",
                                 "levels": [{"upgradeCost": 10}, {"upgradeCost": 20}],
                                 "levels_ABTest": [{"upgradeCost": 5}, {"upgradeCost": 10}]})");
        // The path holds the node's name, so a second room points at its own camera and differs
        // from the first in nothing but that name.
        r["camPos"] = "#" + name + "/Cam";
        const json roomFields = json::parse(c.room), pieceFields = json::parse(c.furniture);
        // Runs after camPos is set, so a case can replace it with null. A key is replaced whole,
        // not merged: a levels_ABTest with one entry leaves one entry, not two.
        for (auto& [k, v] : roomFields.items()) r[k] = v;
        // The range 1 to 2 fits the two levels above, which keeps the unchanged piece valid.
        json piece = {{"type", "Furniture"}, {"levelMin", 1}, {"levelMax", 2}};
        for (auto& [k, v] : pieceFields.items()) piece[k] = v;
        return json{{"name", name},
                    {"components", json::array({r})},
                    {"children", json::array({{{"name", "Cam"}}, {{"name", "Sofa"}, {"components", json::array({piece})}}})}};
    };
    json rooms = json::array({room("Den")});
    if (c.secondRoomSameId) rooms.push_back(room("Den2"));
    const json data = {{"name", "House"}, {"components", json::array({{{"type", "House"}}})}, {"children", rooms}};
    // Stays empty when nothing is thrown, so the same variable serves the sound case and the
    // refusals.
    std::string error;
    try {
        assets.AddTemplate("house/Broken", data);
    } catch (const engine::LoadError& e) {
        error = e.what();
    }
    // The sound case needs its own branch: searching for an empty text succeeds in any message, so
    // the check below would pass even if the house were refused.
    if (std::string(c.error).empty())
        EXPECT_EQ(error, "");
    else
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

// The names become test names, so they must be unique and made of letters, digits and underscores.
// The no_levels case also moves the furniture to the range 0 to 0, which leaves the empty list as
// the only thing to refuse.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseRefusalTest,
    ::testing::Values(
        BrokenCase{"sound", "{}", "{}", false, ""},
        BrokenCase{"two_rooms_one_id", "{}", "{}", true,
                   "house/Broken.json: components[0](House).Rooms: two rooms have the id 'den': Den and Den2"},
        BrokenCase{"no_levels", R"({"levels": [], "levels_ABTest": []})", R"({"levelMin": 0, "levelMax": 0})", false,
                   "children[0].components[0](Room).levels: expected at least one level"},
        BrokenCase{"lists_of_different_lengths", R"({"levels_ABTest": [{"upgradeCost": 5}]})", "{}", false,
                   "children[0].components[0](Room).levels_ABTest: expected as many levels as levels (2), got 1"},
        BrokenCase{"furniture_beyond_the_levels", "{}", R"({"levelMax": 3})", false,
                   "children[0].children[1].components[0](Furniture).levelMax: expected at most 2, the highest level of "
                   "room 'den', got 3"},
        BrokenCase{"furniture_range_upside_down", "{}", R"({"levelMin": 2, "levelMax": 1})", false,
                   "(Furniture).levelMax: expected at least levelMin (2), got 1"},
        BrokenCase{"no_camera_point", R"({"camPos": null})", "{}", false, "(Room).camPos: expected the node"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
