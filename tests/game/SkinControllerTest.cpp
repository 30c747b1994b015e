// The rules of owned items over a real save file: which item is current, which
// are owned and new, what a purchase spends, which pickup skin the next level
// reward is and what the return to the menu catches up; and the shipped cash
// and bill pickups wearing the current pickup skin.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/EngineTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TypeRegistry.h"
#include "game/app/SavedDataController.h"
#include "game/meta/CustomizableController.h"
#include "game/meta/LevelRewardsController.h"
#include "game/meta/MetaTypes.h"
#include "game/meta/PickupsSkinDef.h"
#include "game/run/PickupSkinProvider.h"
#include "game/run/RunTypes.h"
#include "game/track/PickUpItem.h"
#include "game/track/TrackTypes.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/ab/ABFeaturesController.h"
#include "toolkit/ab/ABFeaturesDef.h"

namespace {

namespace fs = std::filesystem;
using game::PickupsSkinData;
using game::PickupsSkinDef;
using game::SavedData;
using game::SavedDataController;
using game::SavedDataTUType;
using Controller = game::CustomizableController<PickupsSkinDef, PickupsSkinData>;
using Rewards = game::LevelRewardsController<PickupsSkinDef, PickupsSkinData>;
using SkinPtr = std::shared_ptr<PickupsSkinDef>;

// The registry is one per process and both fixtures call this before each test, so the flag keeps
// the types from being registered again.
void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = engine::TypeRegistry::Instance();
    engine::RegisterEngineTypes(registry);
    toolkit::RegisterToolkitTypes(registry);
    game::RegisterRunTypes(registry);
    game::RegisterTrackTypes(registry);
    game::RegisterMetaTypes(registry);
}

class SkinControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        engine::Time::Reset();
        // mkdtemp replaces the X's in the string's own buffer, so pattern holds the real folder
        // name afterwards. A folder per test keeps one test's save.json out of the next.
        std::string pattern = (fs::temp_directory_path() / "fd-skins-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine::Paths::SetDataFolder(folder);
        engine::Prefs::ResetForTests();
        // Entry 0 is the free default the controller falls back to; the other two have a price and
        // an unlock level.
        items = {Item("cash", 0, 0), Item("coins", 1500, 4), Item("gems", 2500, 8)};
    }
    void TearDown() override {
        engine::Prefs::ResetForTests();
        engine::Paths::Reset();
        // With an error code, remove_all reports a failed deletion instead of throwing out of the
        // tear-down.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // The id is the last part of the asset path, so "skins/coins" gives "coins", the same id the
    // save records use. The cast needs the type to be registered, hence RegisterTypes() first in
    // SetUp.
    SkinPtr Item(const std::string& id, std::int64_t cost, std::int64_t level) {
        return std::dynamic_pointer_cast<PickupsSkinDef>(assets.AddAsset(
            "skins/" + id, {{"type", "PickupsSkinDef"}, {"purchaseCost", cost}, {"unlockLevel", level}}));
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before Make() reads it. Call this before Make().
    void WriteSave(const std::string& text) { std::ofstream(folder / "save.json", std::ios::binary) << text; }
    // What a new session would read from the file.
    SavedData OnDisk() {
        // Without a file the answer is a default SavedData, in which Record() finds nothing.
        if (!fs::exists(folder / "save.json")) return {};
        // A new component is made for each read, so the result comes from the file and not from
        // what saved holds in memory. It is returned by value, so later changes do not reach it.
        return scene.CreateObject("Reader")->AddComponent<SavedDataController>()->GetSavedData();
    }
    // Builds the controller over a freshly read save. The hooks reach the fixture through this:
    // itemList reads items at each call, so a test may replace the list, and applied records the
    // order in which skins were put on.
    Controller& Make() {
        saved = scene.CreateObject("Save")->AddComponent<SavedDataController>();
        Controller::Hooks hooks;
        hooks.itemList = [this] { return items; };
        // The return type is spelled out because a lambda would otherwise return a copy, and the
        // controller's changes to the records would be lost.
        hooks.savedList = [](SavedData& d) -> game::PickupsSkinsData& { return d.pickupsSkins; };
        hooks.apply = [this](const SkinPtr& def) { applied.push_back(def->Id()); };
        // Payment comes out of the live save in memory; the tests look at the file separately to
        // see that it was saved too.
        hooks.pay = [this](const Controller::Cost& cost) { return saved->GetSavedData().inventory.PayCost(cost); };
        controller = std::make_unique<Controller>(saved, hooks);
        return *controller;
    }
    // level and feature are held by reference, so a test can change them between calls, and both
    // must outlive the result. The controller is looked up when it is needed, so Make() has to
    // come before the first use.
    Rewards MakeRewards(std::int64_t& level, bool& feature) {
        return Rewards([&feature] { return feature; }, [this]() -> Controller& { return *controller; },
                       [&level] { return level; }, [this] { return items; });
    }
    std::int64_t Coins() { return saved->GetSavedData().inventory.GetCount(SavedDataTUType::CURRENCY); }
    // The pointer leads into data and is null when the id has no record. For a temporary such as
    // Record(OnDisk(), id) it is good only until the end of that statement.
    static const PickupsSkinData* Record(const SavedData& data, const std::string& id) {
        for (const PickupsSkinData& r : data.pickupsSkins.customizablesList)
            if (r.id == id) return &r;
        return nullptr;
    }

    fs::path folder;
    engine::AssetDatabase assets;
    engine::Scene scene;
    std::vector<SkinPtr> items;
    // Owned by the scene, like the object it sits on.
    SavedDataController* saved = nullptr;
    // Declared after the scene and the items, so it is destroyed before the save component and the
    // lists its hooks use.
    std::unique_ptr<Controller> controller;
    std::vector<std::string> applied;
};

TEST_F(SkinControllerTest, ASavedIdThatNamesNoItemFallsBackToTheDefaultAndKeepsTheRest) {
    // Inventory keys and values pair up by position: type 0 holds the 777 coins and type 11 the
    // level 5 that are checked below. "retired" is current but is not among the fixture's items,
    // while "coins" is owned and not yet worn.
    WriteSave(R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""}],"values":[777,5]},)"
              R"("playerSkins":{"currentId":"chef","customizablesList":[{"id":"chef","unlocked":true,"equipped":true}]},)"
              R"("pickupsSkins":{"currentId":"retired","customizablesList":[)"
              R"({"id":"retired","unlocked":true,"equipped":true},{"id":"coins","unlocked":true,"equipped":false}]},)"
              R"("chestRoomKeyCount":2,"soundEnabled":true})");
    Controller& skins = Make();
    // Asking for the current item is enough: it finds no "retired", falls back to entry 0, applies
    // it and writes the file. No ApplyCurrent() is called here.
    EXPECT_EQ(skins.GetCurrent(), items[0]);
    EXPECT_EQ(applied, std::vector<std::string>{"cash"});

    const SavedData disk = OnDisk();
    EXPECT_EQ(disk.pickupsSkins.currentId, "cash");
    // An assertion rather than an expectation, because the next lines dereference the record.
    ASSERT_NE(Record(disk, "cash"), nullptr);
    EXPECT_TRUE(Record(disk, "cash")->unlocked);
    EXPECT_TRUE(Record(disk, "cash")->equipped);
    // Everything else is as it was: the old record, the owned and new one, the
    // player skins, the coins, the level and the keys.
    ASSERT_NE(Record(disk, "retired"), nullptr);
    EXPECT_TRUE(Record(disk, "retired")->unlocked);
    ASSERT_NE(Record(disk, "coins"), nullptr);
    EXPECT_TRUE(Record(disk, "coins")->unlocked);
    EXPECT_FALSE(Record(disk, "coins")->equipped);
    EXPECT_EQ(disk.playerSkins.currentId, "chef");
    ASSERT_EQ(disk.playerSkins.customizablesList.size(), 1u);
    EXPECT_EQ(disk.inventory.GetCount(SavedDataTUType::CURRENCY), 777);
    EXPECT_EQ(disk.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 5);
    EXPECT_EQ(disk.chestRoomKeyCount, 2);
    EXPECT_TRUE(disk.soundEnabled);
}

TEST_F(SkinControllerTest, ANewSaveMakesTheDefaultCurrentAndOwned) {
    Controller& skins = Make();
    // As with the unknown id, the question itself records the default and saves it; no file
    // existed before.
    EXPECT_EQ(skins.GetCurrent(), items[0]);
    const SavedData disk = OnDisk();
    EXPECT_EQ(disk.pickupsSkins.currentId, "cash");
    ASSERT_NE(Record(disk, "cash"), nullptr);
    EXPECT_TRUE(Record(disk, "cash")->unlocked);
    EXPECT_TRUE(Record(disk, "cash")->equipped);
    // The default is worn as soon as it is recorded, so it does not show up as new.
    EXPECT_FALSE(skins.IsNewSkin(*items[0]));
}

TEST_F(SkinControllerTest, OwnedNewAndSeen) {
    Controller& skins = Make();
    // A free item is owned without a record saying so.
    EXPECT_TRUE(skins.IsUnlocked(*items[0]));
    EXPECT_EQ(skins.GetUnlockedList(), std::vector<SkinPtr>{items[0]});
    // GetCurrent() must not have been called before this point, as it would have made a record.
    // The null shows that ownership came from the price of 0.
    EXPECT_EQ(Record(saved->GetSavedData(), "cash"), nullptr);

    // A record made by asking is neither owned nor new.
    EXPECT_FALSE(skins.IsUnlocked(*items[1]));
    EXPECT_FALSE(skins.IsNewSkin(*items[1]));

    int purchased = 0;
    skins.onPurchased.Add([&](const SkinPtr& def) {
        EXPECT_EQ(def, items[1]);
        ++purchased;
    });
    // Unlocking tells the listeners once and saves at once, without making the item current; that
    // is why it is still new on the lines after.
    skins.SetUnlocked(items[1]);
    EXPECT_EQ(purchased, 1);
    EXPECT_TRUE(skins.IsUnlocked("coins"));
    EXPECT_TRUE(skins.IsNewSkin("coins"));
    EXPECT_TRUE(Record(OnDisk(), "coins")->unlocked);
    // The owned items come in the order of the item list.
    EXPECT_EQ(skins.GetUnlockedList(), (std::vector<SkinPtr>{items[0], items[1]}));

    skins.SetCurrentValue(items[1]);
    EXPECT_FALSE(skins.IsNewSkin("coins"));  // seen once made current
    EXPECT_TRUE(Record(OnDisk(), "coins")->equipped);

    // Ids that name no item are neither owned nor new.
    EXPECT_FALSE(skins.IsUnlocked("nothing"));
    EXPECT_FALSE(skins.IsNewSkin("nothing"));
}

TEST_F(SkinControllerTest, APurchaseSpendsOnlyCoinsThePlayerHasAndDoesNotEquip) {
    Controller& skins = Make();
    // Puts "cash" in the save as the current item first, so the check at the end can tell that the
    // purchase left it alone.
    skins.ApplyCurrent();
    // Coins are set in memory only. 1000 is less than the price of 1500, so the purchase is
    // refused and must leave coins, ownership and listeners untouched.
    saved->GetSavedData().inventory.SetCount(SavedDataTUType::CURRENCY, 1000);
    int purchased = 0;
    skins.onPurchased.Add([&](const SkinPtr&) { ++purchased; });

    EXPECT_FALSE(skins.CanPurchase(*items[1]));
    EXPECT_FALSE(skins.Purchase(items[1]));
    EXPECT_EQ(Coins(), 1000);
    EXPECT_FALSE(skins.IsUnlocked(*items[1]));
    EXPECT_EQ(purchased, 0);

    saved->GetSavedData().inventory.SetCount(SavedDataTUType::CURRENCY, 1600);
    EXPECT_TRUE(skins.CanPurchase(*items[1]));
    EXPECT_TRUE(skins.Purchase(items[1]));
    EXPECT_EQ(purchased, 1);
    const SavedData disk = OnDisk();
    // 1600 - 1500 = 100. Since the test never saved the 1600 itself, finding 100 in the file shows
    // that the purchase wrote the save.
    EXPECT_EQ(disk.inventory.GetCount(SavedDataTUType::CURRENCY), 100);
    EXPECT_TRUE(Record(disk, "coins")->unlocked);
    EXPECT_FALSE(Record(disk, "coins")->equipped);  // owned and new
    EXPECT_EQ(disk.pickupsSkins.currentId, "cash");  // not made current
}

TEST_F(SkinControllerTest, MakingAnItemCurrentAppliesItThenTellsThenSaves) {
    Controller& skins = Make();
    skins.ApplyCurrent();
    // Drops the "cash" that ApplyCurrent() just put on, so the list holds only what the change
    // below applies.
    applied.clear();
    int told = 0;
    std::vector<std::string> appliedWhenTold;
    std::string onDiskWhenTold;
    skins.onChanged.Add([&] {
        // Only the first notice takes the snapshot. The ApplyCurrent() at the end may tell the
        // listeners again, and that must not overwrite it.
        if (told++) return;
        appliedWhenTold = applied;
        // Reads the file from inside the listener: it still names the "cash" saved earlier, which
        // proves that saving comes after telling.
        onDiskWhenTold = OnDisk().pickupsSkins.currentId;
    });
    skins.SetCurrentValue(items[2]);  // ownership is not checked
    EXPECT_EQ(told, 1);
    EXPECT_EQ(appliedWhenTold, std::vector<std::string>{"gems"});
    EXPECT_EQ(onDiskWhenTold, "cash") << "saved after the listeners";
    EXPECT_EQ(OnDisk().pickupsSkins.currentId, "gems");
    EXPECT_EQ(skins.GetCurrent(), items[2]);

    // A forced item is current whatever the save says, until applied.
    skins.ForcedValue = items[1];
    EXPECT_EQ(skins.GetCurrent(), items[1]);
    // Forcing a value changes what GetCurrent() answers but writes nothing; the file moves to
    // "coins" only when the forced item is applied.
    EXPECT_EQ(OnDisk().pickupsSkins.currentId, "gems");
    skins.ApplyCurrent();
    EXPECT_EQ(OnDisk().pickupsSkins.currentId, "coins");
}

struct NextCase {
    const char* name;
    std::vector<std::int64_t> levels;  // one item per level, ids "L<index>"
    // The player's level, on the same scale as the unlock levels in the list above.
    std::int64_t player;
    bool feature;
    const char* next;  // "" when none
    // How far the player is from the nearest lower unlock level to the next one, and the same
    // figure one level earlier, from which the gauge can start.
    float ratio, previous;
};

class SkinNextUnlock : public SkinControllerTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(SkinNextUnlock, PicksTheNextItemAndItsProgress) {
    const NextCase& c = GetParam();
    // The fixture's items are replaced before Make(). The ids carry the list position so that two
    // items at one level can be told apart, and the price of 100 keeps them from being owned as
    // free items.
    items.clear();
    for (std::size_t i = 0; i < c.levels.size(); ++i) items.push_back(Item("L" + std::to_string(i), 100, c.levels[i]));
    Make();
    std::int64_t level = c.player;
    bool feature = c.feature;
    const game::LevelRewardData data = MakeRewards(level, feature).GetNextUnlock();
    // The reward data holds the item under a more general type, so it is cast back to read its id;
    // null, when nothing is left to unlock, compares as "".
    auto next = std::dynamic_pointer_cast<PickupsSkinDef>(data.levelLockedElem);
    EXPECT_EQ(next ? next->Id() : "", c.next);
    EXPECT_FLOAT_EQ(data.unlockRatio, c.ratio);
    EXPECT_FLOAT_EQ(data.previousUnlockRatio, c.previous);
}

// With items at 5 and 10 and the player at 7, the ratio is (7 - 5) / (10 - 5) = 0.4, and one level
// earlier (6 - 5) / 5 = 0.2. With no lower item the count starts at 0, so level 1 of 4 gives 0.25.
// An item at level 0 has no span to divide by and counts as full. A player standing exactly on an
// unlock level still gets that item as the next one.
INSTANTIATE_TEST_SUITE_P(
    Levels, SkinNextUnlock,
    ::testing::Values(NextCase{"between_two", {5, 10}, 7, true, "L1", 0.4f, 0.2f},
                      NextCase{"reached_today", {5, 10}, 10, true, "L1", 1.0f, 0.8f},
                      NextCase{"nothing_below_counts_from_zero", {4}, 1, true, "L0", 0.25f, 0.0f},
                      NextCase{"level_zero_with_an_item_at_zero", {0, 4}, 0, true, "L0", 1.0f, 0.0f},
                      NextCase{"equal_levels_first_in_the_list", {6, 3, 3}, 2, true, "L1", 2.0f / 3.0f, 1.0f / 3.0f},
                      NextCase{"all_passed", {2, 5}, 6, true, "", 0.0f, 0.0f},
                      NextCase{"feature_off", {5, 10}, 7, false, "", 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinControllerTest, TheCatchUpGrantsItemsBelowThePlayerLevelAndLeavesTodaysToThePopup) {
    // A free item whose record was never marked, two at one level, today's, a later one.
    items = {Item("free", 0, 1), Item("twinA", 900, 2), Item("twinB", 900, 2), Item("today", 900, 5),
             Item("later", 900, 7)};
    Controller& skins = Make();
    // rewards reads these two variables at each call, so setting them below changes its answers
    // without building it again.
    std::int64_t level = 1;
    bool feature = false;
    Rewards rewards = MakeRewards(level, feature);

    level = 5;
    rewards.UnlockAllPreviouslyMissed();  // feature off: nothing
    // Looks at the flag in the record, not at IsUnlocked(), which would answer true for the free
    // item because of its price.
    for (const SkinPtr& item : items) EXPECT_FALSE(skins.GetData(*item).unlocked) << item->Id();

    feature = true;
    // At level 5 the items at 1, 2 and 2 lie below and are granted; the one at 5 is not below and
    // the one at 7 is still ahead.
    rewards.UnlockAllPreviouslyMissed();
    for (const char* id : {"free", "twinA", "twinB"}) {
        EXPECT_TRUE(Record(OnDisk(), id)->unlocked) << id;
        EXPECT_TRUE(skins.IsNewSkin(id)) << id;
    }
    EXPECT_FALSE(skins.IsUnlocked("today"));
    EXPECT_FALSE(skins.IsUnlocked("later"));

    // Today's item is the popup's: its gauge is full and leaving it unlocks it once.
    const game::LevelRewardData data = rewards.GetNextUnlock();
    EXPECT_EQ(data.levelLockedElem, items[3]);
    // The nearest lower level is 2, so the ratio is (5 - 2) / (5 - 2) = 1.
    EXPECT_FLOAT_EQ(data.unlockRatio, 1.0f);
    EXPECT_TRUE(rewards.TryApplyUnlock(data));
    EXPECT_TRUE(skins.IsNewSkin("today"));
    EXPECT_FALSE(rewards.TryApplyUnlock(data));  // already owned
    // Built by hand with only the item set, to show that TryApplyUnlock() compares the item's
    // level 7 with the player's 5 itself.
    game::LevelRewardData ahead;
    ahead.levelLockedElem = items[4];
    EXPECT_FALSE(rewards.TryApplyUnlock(ahead));  // its level is not reached
    EXPECT_FALSE(skins.IsUnlocked("later"));
}

// The shipped +5 cash and -5 bill pickups, under a provider, as the track holds them.
class ShippedPickupSkins : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        engine::Time::Reset();
        assets.SetRoot(FD_SOURCE_DIR "/assets");
        features = scene.CreateObject("Features")->AddComponent<toolkit::ABFeaturesController>();
        run = scene.CreateObject("Run");
        provider = run->AddComponent<game::PickupSkinProvider>();
        // Counts the provider's notices, so a test can tell a real change of skin from one that
        // was ignored.
        provider->onSkinChanged.AddListener([this] { ++changes; });
    }
    // Replaces the whole feature table. The cache is cleared afterwards so that an answer looked
    // up in the old table is not given again.
    void Feature(bool on) {
        auto table = std::make_shared<toolkit::ABFeaturesDef>();
        table->features.push_back(toolkit::ABFeature{toolkit::ABFeatures::Pickups_Skins, on, {}});
        features->def = table;
        features->ClearCache();
    }
    SkinPtr Skin(const std::string& id) { return assets.Load<PickupsSkinDef>("skins/pickups/" + id); }
    game::PickUpItem* Spawn(const std::string& tpl) {
        // Spawned below Run, the object that carries the provider, so that the pickup stands under
        // the provider whose skin it wears.
        engine::SceneObject* o = scene.Instantiate(*assets.LoadTemplate("pickups/" + tpl), &run->GetTransform());
        return o->GetComponent<game::PickUpItem>();
    }
    // The model a pickup shows: the one child of its model node, after the frame's clean-up.
    static std::string Shown(game::PickUpItem* item) {
        engine::SceneObject* model = item->VisualInstance();
        return model ? model->Name() : "";
    }

    engine::AssetDatabase assets;
    engine::Scene scene;
    toolkit::ABFeaturesController* features = nullptr;
    engine::SceneObject* run = nullptr;
    game::PickupSkinProvider* provider = nullptr;
    int changes = 0;
};

TEST_F(ShippedPickupSkins, CashAndBillWearTheCurrentSkinAndChangeWithIt) {
    Feature(true);
    provider->SetSkin(Skin("coins"));
    game::PickUpItem* good = Spawn("Cash5");
    game::PickUpItem* bad = Spawn("Bill5");
    EXPECT_EQ(Shown(good), "CoinStack");
    EXPECT_EQ(Shown(bad), "RustyNails");

    provider->SetSkin(Skin("diamonds"));
    // One notice for "coins" and one for "diamonds".
    EXPECT_EQ(changes, 2);
    // A replaced model leaves its parent only in the clean-up of the frame, so the count of one
    // child holds after a tick and not necessarily before.
    scene.Tick(1.0f / 60);
    EXPECT_EQ(Shown(good), "Diamond");
    EXPECT_EQ(Shown(bad), "Coal");
    // One model at a time below the pickup's model node.
    EXPECT_EQ(good->instanceCont->Children().size(), 1u);

    engine::SceneObject* before = good->VisualInstance();
    provider->SetSkin(Skin("diamonds"));  // the same skin again: nothing happens
    EXPECT_EQ(changes, 2);
    // The same object, not just the same name: setting the current skin again must not rebuild the
    // model.
    EXPECT_EQ(good->VisualInstance(), before);
}

TEST_F(ShippedPickupSkins, WithoutTheFeatureEveryPickupShowsItsOwnModel) {
    Feature(false);
    // The provider has a skin set here, so it is the feature being off that keeps the pickups on
    // their own models.
    provider->SetSkin(Skin("stars"));
    EXPECT_EQ(Shown(Spawn("Cash5")), "Cash");
    EXPECT_EQ(Shown(Spawn("Bill5")), "Bill");
    // And the default skin shows what the pickups show on their own.
    Feature(true);
    // The feature is on this time, so the models come from the "cash" skin and must match the ones
    // the pickups show without it.
    provider->SetSkin(Skin("cash"));
    EXPECT_EQ(Shown(Spawn("Cash5")), "Cash");
    EXPECT_EQ(Shown(Spawn("Bill5")), "Bill");
}

}  // namespace
