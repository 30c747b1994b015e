// Skin lists the controllers cannot serve are refused when the meta tuning is
// read, naming the file and the field; and the shipped lists: every outfit a
// working character that dresses the default one, every pickup skin a good and
// a bad model the size of today's pickups, named in both languages.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/LoadError.h"
#include "engine/serial/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/meta/MetaDef.h"
#include "game/player/CharacterPose.h"
#include "game/player/MovePlayer.h"
#include "game/player/Player.h"
#include "game/player/PlayerGauge.h"
#include "game/player/RichLevelObject.h"
#include "game/player/VisualPlayerRichPoor.h"
#include "game/run/CoreController.h"
#include "game/run/CoreDef.h"
#include "game/run/CoreDefProvider.h"

namespace {

using json = nlohmann::json;
using engine::SceneObject;

// The type registry is shared by the whole process, and both fixtures call this before each of
// their tests, so registration happens on the first call only.
void RegisterTypes() {
    static bool done = false;
    if (!done) game::RegisterAllTypes(engine::TypeRegistry::Instance());
    done = true;
}

struct RefusalCase {
    const char* name;
    json assets;  // extra skins: {"t/players/x": {fields}}
    json patch;   // merged over a meta tuning that loads
    const char* error;  // the first line of the refusal; "" when it loads
    // Lets the test framework print a failing case by its name instead of by its raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const RefusalCase& c) { return os << c.name; }
};

// Each case loads a small meta tuning made in memory, with one thing wrong in it, and compares the
// first line of the refusal word for word. A change to an error text therefore needs the same
// change in the table.
class SkinLoadRefusal : public ::testing::TestWithParam<RefusalCase> {
protected:
    void SetUp() override {
        RegisterTypes();
        // The real asset root stays in use, so references such as @characters/Default resolve to
        // shipped files while the "t/" entries live in memory.
        db.SetRoot(FD_SOURCE_DIR "/assets");
        // These four skins are the ones Meta() lists. They are added first because the tuning
        // refers to them by path.
        Add("t/players/default", {{"purchaseCost", 0}, {"prefab", "@characters/Default"}});
        Add("t/players/chef", {{"purchaseCost", 2000}, {"prefab", "@characters/Default"}});
        Add("t/pickups/cash", {{"purchaseCost", 0}, {"prefabGood", "@pickups/models/Cash"},
                               {"prefabBad", "@pickups/models/Bill"}});
        Add("t/pickups/coins", {{"purchaseCost", 1500}, {"unlockLevel", 4},
                                {"prefabGood", "@pickups/models/CoinStack"}, {"prefabBad", "@pickups/models/RustyNails"}});
    }
    void Add(const std::string& path, json fields) {
        // The type follows from the path: "t/pickups/half" becomes a pickup skin, while any path
        // without "pickups" in it, such as "t/old/chef", becomes an outfit. fields is taken by
        // value because the type is written into it.
        fields["type"] = path.find("pickups") != std::string::npos ? "PickupsSkinDef" : "PlayerSkinDef";
        db.AddAsset(path, fields);
    }
    // The base that the patches change. It must load as it stands, which the case "loads" checks;
    // otherwise the other cases could fail for a reason of their own.
    static json Meta() {
        return json::parse(R"({"type": "MetaDef", "house": {"housePrefab": "@house/House"},
            "gachaDef": {"gachaCostPerRarity": [{"rarity": "COMMON", "cost": 1000}], "stepCount": 12,
                         "stepStartDuration": 0.06, "stepIncDuration": 0.02},
            "playerSkins": ["@t/players/default", "@t/players/chef"],
            "pickupsSkins": ["@t/pickups/cash", "@t/pickups/coins"], "chestRoomDef": "@defs/ChestRoom"})");
    }
    // The first line of a load's refusal, or "" when it loads.
    template <class F>
    static std::string FirstError(F&& load) {
        // Only a LoadError counts as a refusal; another exception passes through and fails the
        // test.
        try {
            load();
        } catch (const engine::LoadError& e) {
            std::string m = e.what();
            // When the message has no line break, find gives npos and substr returns the whole
            // message.
            return m.substr(0, m.find('\n'));
        }
        return "";
    }
    engine::AssetDatabase db;
};

TEST_P(SkinLoadRefusal, NamesFileAndField) {
    const RefusalCase& c = GetParam();
    // Adding the extra skins is part of the guarded load, because a bad price or unlock level is
    // refused when the skin itself is read, before the tuning is added.
    std::string error = FirstError([&] {
        for (auto& [path, fields] : c.assets.items()) Add(path, fields);
        json meta = Meta();
        // A merge patch goes into objects field by field but replaces arrays whole. So a patch
        // with only stepCount keeps the rest of gachaDef, while a patch with playerSkins has to
        // list all the outfits it wants.
        meta.merge_patch(c.patch);
        db.AddAsset("t/Meta", meta);
    });
    EXPECT_EQ(error, c.error);
}

// Faults in a skin's own numbers name the skin's file; faults that depend on its place in a list,
// or on what the list needs, name t/Meta.json with the index. For a repeated id the index is that
// of the later entry: in default, chef, chef it is 2.
INSTANTIATE_TEST_SUITE_P(
    Lists, SkinLoadRefusal,
    ::testing::Values(
        RefusalCase{"loads", json::object(), json::object(), ""},
        RefusalCase{"default_outfit_priced",
                    {{"t/players/paid", {{"purchaseCost", 300}, {"prefab", "@characters/Default"}}}},
                    {{"playerSkins", {"@t/players/paid", "@t/players/chef"}}},
                    "t/Meta.json: playerSkins[0].purchaseCost: expected 0: entry 0 is the default item, owned from the "
                    "start (t/players/paid.json costs 300)"},
        RefusalCase{"default_pickup_skin_priced", json::object(), {{"pickupsSkins", {"@t/pickups/coins"}}},
                    "t/Meta.json: pickupsSkins[0].purchaseCost: expected 0: entry 0 is the default item, owned from "
                    "the start (t/pickups/coins.json costs 1500)"},
        RefusalCase{"no_common_price", json::object(), {{"gachaDef", {{"gachaCostPerRarity", json::array()}}}},
                    "t/Meta.json: gachaDef.gachaCostPerRarity: expected an entry for COMMON: the gacha draws COMMON "
                    "skins"},
        RefusalCase{"draw_without_steps", json::object(), {{"gachaDef", {{"stepCount", 0}}}},
                    "t/Meta.json: gachaDef.stepCount: expected at least 1 step in the draw"},
        RefusalCase{"two_outfits_one_id",
                    {{"t/old/chef", {{"purchaseCost", 2000}, {"prefab", "@characters/Default"}}}},
                    {{"playerSkins", {"@t/players/default", "@t/players/chef", "@t/old/chef"}}},
                    "t/Meta.json: playerSkins[2]: two items have the id 'chef': ids are the file names and must "
                    "differ"},
        RefusalCase{"one_pickup_skin_listed_twice", json::object(),
                    {{"pickupsSkins", {"@t/pickups/cash", "@t/pickups/coins", "@t/pickups/coins"}}},
                    "t/Meta.json: pickupsSkins[2]: two items have the id 'coins': ids are the file names and must "
                    "differ"},
        RefusalCase{"free_outfit_after_the_default",
                    {{"t/players/gift", {{"purchaseCost", 0}, {"prefab", "@characters/Default"}}}},
                    {{"playerSkins", {"@t/players/default", "@t/players/gift"}}},
                    "t/Meta.json: playerSkins[1].purchaseCost: expected a price above 0: only entry 0 is free, a free "
                    "skin never enters the gacha (t/players/gift.json)"},
        RefusalCase{"outfit_without_character", {{"t/players/bare", {{"purchaseCost", 500}}}},
                    {{"playerSkins", {"@t/players/default", "@t/players/bare"}}},
                    "t/Meta.json: playerSkins[1].prefab: expected a character template with a Player "
                    "(t/players/bare.json)"},
        RefusalCase{"pickup_skin_without_bad_model",
                    {{"t/pickups/half", {{"purchaseCost", 10}, {"prefabGood", "@pickups/models/Cash"}}}},
                    {{"pickupsSkins", {"@t/pickups/cash", "@t/pickups/half"}}},
                    "t/Meta.json: pickupsSkins[1].prefabBad: expected the model of poor pickups (t/pickups/half.json)"},
        RefusalCase{"pickup_skin_without_good_model",
                    {{"t/pickups/half", {{"purchaseCost", 10}, {"prefabBad", "@pickups/models/Bill"}}}},
                    {{"pickupsSkins", {"@t/pickups/cash", "@t/pickups/half"}}},
                    "t/Meta.json: pickupsSkins[1].prefabGood: expected the model of rich pickups "
                    "(t/pickups/half.json)"},
        RefusalCase{"no_outfit", json::object(), {{"playerSkins", json::array()}},
                    "t/Meta.json: playerSkins: expected at least one skin: entry 0 is the default"},
        RefusalCase{"negative_price", {{"t/players/odd", {{"purchaseCost", -5}, {"prefab", "@characters/Default"}}}},
                    json::object(), "t/players/odd.json: purchaseCost: expected a price of 0 or more coins"},
        RefusalCase{"negative_unlock_level",
                    {{"t/pickups/odd", {{"purchaseCost", 5}, {"unlockLevel", -1}, {"prefabGood", "@pickups/models/Cash"},
                                        {"prefabBad", "@pickups/models/Bill"}}}},
                    json::object(), "t/pickups/odd.json: unlockLevel: expected a player level of 0 or more"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped tuning, its characters and models.
class ShippedSkins : public ::testing::Test {
protected:
    // The shipped tuning is loaded again for each test, through the same loading that refuses bad
    // lists, so a broken list stops these tests here.
    void SetUp() override {
        RegisterTypes();
        engine::Time::Reset();
        db.SetRoot(FD_SOURCE_DIR "/assets");
        meta = db.Load<game::MetaDef>("defs/MetaDef");
        coreDef = db.Load<game::CoreDef>("defs/CoreDef");
    }
    // Climbs from t towards root and puts each name in front, which gives a path such as
    // "Mover/Lean/Visual/Hat" without the root's own name. For t equal to root the path is empty.
    static std::string PathOf(const engine::Transform& t, const engine::Transform& root) {
        std::string path;
        for (const engine::Transform* at = &t; at && at != &root; at = at->Parent())
            path = at->Owner().Name() + (path.empty() ? "" : "/" + path);
        return path;
    }
    static std::set<std::string> LocaleKeys(const std::string& lang) {
        std::ifstream in(std::string(FD_SOURCE_DIR "/assets/locales/") + lang + ".json");
        // A file that cannot be opened gives the parser an empty stream, and it throws. The result
        // is const, so reading "keys" below needs the entry to exist: the const operator does not
        // add one.
        const json locale = json::parse(in);
        std::set<std::string> keys;
        for (const json& entry : locale["keys"]) keys.insert(entry["key"].get<std::string>());
        return keys;
    }
    // The extent of a model along its largest side, from the primitives its renderers draw.
    static float LargestSide(const SceneObject& model) {
        // The box starts inside out so that the first corner sets both ends. A model without
        // renderers keeps it that way and gets a large negative side, which fails the lower limit
        // of the size test.
        glm::vec3 lo(1e9f), hi(-1e9f);
        // Undoes the model's own placement, turn and scale, so the size is measured in the model's
        // local space wherever it stands.
        const glm::mat4 toModel = glm::inverse(model.GetTransform().LocalToWorld());
        for (engine::MeshRenderer* r : model.GetComponentsInChildren<engine::MeshRenderer>(engine::Search{true, true})) {
            // Half the size of the mesh before its transform: 0.5 each way unless named below, so
            // a cylinder or capsule is 2 high and a torus 0.3. The figures must agree with the
            // primitives the renderer draws.
            glm::vec3 half(0.5f);
            if (r->mesh == "cylinder" || r->mesh == "capsule") half.y = 1.0f;
            if (r->mesh == "torus") half.y = 0.15f;
            const glm::mat4 m = toModel * r->GetTransform().LocalToWorld();
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of corner choose the signs: 5 is binary 101, so +x, -y, +z. All
                // eight are needed because a turned mesh can reach furthest with any of them. For
                // round meshes the box corners stick out, so the result can be somewhat too large.
                const glm::vec3 local((corner & 1 ? 1 : -1) * half.x, (corner & 2 ? 1 : -1) * half.y,
                                      (corner & 4 ? 1 : -1) * half.z);
                const glm::vec3 p = glm::vec3(m * glm::vec4(local, 1.0f));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
        const glm::vec3 size = hi - lo;
        return std::max({size.x, size.y, size.z});
    }

    engine::AssetDatabase db;
    std::shared_ptr<game::MetaDef> meta;
    std::shared_ptr<game::CoreDef> coreDef;
};

TEST_F(ShippedSkins, TheListsAndTheDrawAreAsTheShopExpects) {
    // Stops the test on a short list, since front() on an empty one is undefined.
    ASSERT_GE(meta->playerSkins.size(), 13u);  // the default and twelve to win
    ASSERT_GE(meta->pickupsSkins.size(), 8u);
    EXPECT_EQ(meta->playerSkins.front()->Id(), "default");
    EXPECT_EQ(meta->pickupsSkins.front()->Id(), "cash");

    // The draw's highlight steps last about two to three seconds in all.
    const game::GachaDef& gacha = meta->gachaDef;
    float drawSeconds = 0.0f;
    // Step i lasts the start time plus i increments. With the numbers of the test tuning above, 12
    // steps, 0.06 and 0.02, that is 12 * 0.06 + 66 * 0.02 = 2.04 s, within the limits.
    for (int i = 0; i < gacha.stepCount; ++i) drawSeconds += gacha.stepStartDuration + i * gacha.stepIncDuration;
    EXPECT_GE(drawSeconds, 1.8f);
    EXPECT_LE(drawSeconds, 3.2f);

    // Pickup skins unlock one by one over the first fifty levels.
    std::int64_t previous = 0;
    // Starts after the default, which is checked on its own below. The strict comparison means
    // that no two skins share an unlock level and that the first of them needs at least level 1.
    for (std::size_t i = 1; i < meta->pickupsSkins.size(); ++i) {
        const auto& skin = meta->pickupsSkins[i];
        EXPECT_GT(skin->unlockLevel, previous) << skin->Id();
        EXPECT_GT(skin->purchaseCost, 0) << skin->Id();
        previous = skin->unlockLevel;
    }
    // After the loop previous is the level of the last skin, which is the highest because the
    // levels rise.
    EXPECT_LE(previous, 50);
    EXPECT_EQ(meta->pickupsSkins.front()->unlockLevel, 0);

    // Pictures and names for the shop.
    const std::set<std::string> en = LocaleKeys("en"), fr = LocaleKeys("fr");
    // Picture and name are both found from the id: the pickup skin "coins" needs the thumbnail
    // "skins/thumbs/coins" and the key "vehicle_coins" in both languages. Renaming a skin's file
    // therefore means changing these too.
    auto named = [&](const game::CustomizableDef& def, const std::string& prefix) {
        SCOPED_TRACE(def.Id());
        EXPECT_EQ(def.thumbnail, "skins/thumbs/" + def.Id());
        EXPECT_TRUE(en.count(prefix + def.Id()));
        EXPECT_TRUE(fr.count(prefix + def.Id()));
    };
    for (const auto& skin : meta->playerSkins) named(*skin, "skin_");
    for (const auto& skin : meta->pickupsSkins) named(*skin, "vehicle_");
}

TEST_F(ShippedSkins, EveryOutfitIsAWorkingCharacterWhoseClothesMoveWithIt) {
    // The level names come from the core tuning, so an outfit has to follow when a richness level
    // is added or renamed there.
    std::set<std::string> levels;
    for (const game::TypeRich& level : coreDef->textByRich.Values()) levels.insert(level.text);
    const SceneObject& plain = meta->playerSkins.front()->prefab->Owner();
    // Counts the nodes that carry exactly one of the four limb names; each match adds 1 to n. The
    // callback returns true for each node so that the walk is not cut short.
    auto limbs = [](const SceneObject& root) {
        int n = 0;
        root.WalkDown(engine::Search{true, true}, [&](const SceneObject& o) {
            const std::string& name = o.Name();
            n += name == "ShoulderL" || name == "ShoulderR" || name == "HipL" || name == "HipR";
            return true;
        });
        return n;
    };

    for (const auto& skin : meta->playerSkins) {
        SCOPED_TRACE(skin->Id());
        const SceneObject& root = skin->prefab->Owner();
        const engine::Transform* visual = root.GetTransform().Find("Mover/Lean/Visual");
        // An assertion because the next line goes through the pointer; it ends the whole test, so
        // the outfits after this one are not looked at.
        ASSERT_NE(visual, nullptr);
        EXPECT_NE(visual->Owner().GetComponent<engine::Animator>(), nullptr);  // what the thumbnails draw
        EXPECT_NE(root.GetComponentInChildren<game::CharacterPose>(engine::Search{true, true}), nullptr);
        EXPECT_NE(root.GetTransform().FindDeep("mixamorig:RightHand"), nullptr);
        EXPECT_NE(root.GetTransform().Find("Umbrella"), nullptr);
        EXPECT_NE(root.GetComponentInChildren<game::PlayerGauge>(engine::Search{true, true}), nullptr);
        // The pose finds the same limbs as on the default character.
        EXPECT_EQ(limbs(root), limbs(plain));

        // One outfit per richness level, poorer to richer.
        std::set<std::string> outfits;
        for (auto* level : root.GetComponentsInChildren<game::RichLevelObject>(engine::Search{true, true}))
            outfits.insert(level->level);
        // Sets are compared, so several objects may carry the same level, but a level without
        // clothes or a name the tuning does not know fails.
        EXPECT_EQ(outfits, levels);

        // Hats, props and clothes ride on the moving body; only the umbrella hangs elsewhere.
        for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>(engine::Search{true, true})) {
            const std::string path = PathOf(r->GetTransform(), root.GetTransform());
            // rfind with position 0 tests only the beginning of the path. The closing slash
            // requires the renderer to sit below the node, not on it, and keeps out a sibling such
            // as "Visual2".
            EXPECT_TRUE(path.rfind("Mover/Lean/Visual/", 0) == 0 || path.rfind("Umbrella/", 0) == 0) << path;
        }
    }
}

TEST_F(ShippedSkins, EveryOutfitRunsInALiveSceneWithoutAnError) {
    engine::Scene scene;
    // The core tuning and its controller are on this object before a character is made, and each
    // copy is placed below it, as in a run.
    SceneObject* run = scene.CreateObject("Run");
    run->AddComponent<game::CoreDefProvider>()->coreDef = coreDef;
    run->AddComponent<game::CoreController>()->def = coreDef;
    for (const auto& skin : meta->playerSkins) {
        SCOPED_TRACE(skin->Id());
        // Started before the copy is made, so errors logged while it is created count as well. A
        // new capture per outfit keeps one outfit's errors from being blamed on the next.
        engine::LogCapture log;
        SceneObject* copy = scene.Instantiate(skin->prefab->Owner(), &run->GetTransform());
        auto* player = copy->GetComponent<game::Player>();
        ASSERT_NE(player, nullptr);
        player->Go();
        // Half a second of game time after the start, enough for the copy's components to go
        // through repeated updates.
        for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60.0f);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0u);
        // Removes the copy at once so that the next outfit does not run beside it.
        scene.DestroyImmediate(copy);
    }
}

TEST_F(ShippedSkins, GoodAndBadModelsAreTheSizeOfTodaysPickups) {
    for (const auto& skin : meta->pickupsSkins) {
        SCOPED_TRACE(skin->Id());
        // Both models are measured by the same box method, so the limits apply to the longest
        // side: a flat or thin model passes as long as one side is between 0.5 and 1.
        const float good = LargestSide(*skin->prefabGood), bad = LargestSide(*skin->prefabBad);
        for (float side : {good, bad}) {
            EXPECT_GE(side, 0.5f);
            EXPECT_LE(side, 1.0f);
        }
    }
}

}  // namespace
