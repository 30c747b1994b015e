/*
 * Tests the save controller against real files in a temporary folder made for each test, and the
 * inventory in memory. A controller stands for one session: its first GetSavedData reads the file
 * or starts a new save, SaveData writes, and a further controller shows what the next session
 * would find. Tests put damaged, odd or missing files in place between sessions, then check the
 * data, the bytes on disk, the copies kept aside and the log. The data folder and prefs are
 * process-wide, so the fixture sets them up before a test and resets them after it.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <algorithm>
#include <sys/stat.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/app/SavedDataController.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/ab/ABFeaturesController.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using game::SavedData;
using game::SavedDataController;
using game::SavedDataTU;
using game::SavedDataTUCategory;
using game::SavedDataTUType;

// What a new save reads with "Sounds_On" active.
const std::string kNewSave =
    R"({"inventory":{"keys":[],"values":[]},"houseData":{"rooms":[],"autoOpened":false,"lastOpenTime":-1,)"
    R"("remainingGamesToShowPopup":-1},"playerSkins":{"currentId":"","customizablesList":[]},"pickupsSkins":)"
    R"({"currentId":"","customizablesList":[]},"chestRoomLevel":-1,"chestRoomKeyCount":0,)"
    R"("lastLevelKeyCollected":-1,"firstOpen":true,"autoOpenShop":false,"vibrationEnabled":true,)"
    R"("soundEnabled":true})";

// Reads in binary so that comparisons are exact to the byte. A file that cannot be opened gives an
// empty string rather than an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes past the controller, so no backup and no temporary file come of it. This is how tests
// plant a save.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and `pattern` holds
        // the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "fd-save-XXXXXX").string();
        // A fatal failure here leaves SetUp at once, and gtest then skips the test body.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Has to come before a controller works out its path, or it would look in the real data
        // folder.
        engine::Paths::SetDataFolder(folder);
        engine::Prefs::ResetForTests();
        features = std::make_shared<toolkit::ABFeaturesDef>();
        // The expected text of a new save has soundEnabled true, which rests on this feature being
        // on.
        features->features = {toolkit::ABFeature{toolkit::ABFeatures::Sounds_On, true, {}}};
        auto* ab = scene.CreateObject("AB")->AddComponent<toolkit::ABFeaturesController>();
        ab->def = features;
    }
    void TearDown() override {
        engine::Prefs::ResetForTests();
        engine::Paths::Reset();
        std::error_code ec;
        // The error_code overload keeps a failed delete from throwing. The scene is a member and
        // outlives this call, so controllers are still alive when their folder goes.
        fs::remove_all(folder, ec);
    }

    // A controller as a new session has it: nothing loaded yet.
    SavedDataController* NewController(const std::string& dataPath = "save.json") {
        // Earlier controllers stay in the scene beside the new one. Tests that fetch the
        // controller with FindFirst do so while there is just one.
        auto* c = scene.CreateObject("Save")->AddComponent<SavedDataController>();
        // Set ahead of the first GetSavedData, since that call is what reads the file.
        c->dataPath = dataPath;
        return c;
    }
    fs::path SavePath() const { return folder / "save.json"; }
    // The damaged files kept aside, oldest first.
    std::vector<fs::path> KeptCopies() const {
        std::vector<fs::path> kept;
        // rfind with position 0 tests for a prefix, so the backup and temporary files are not
        // counted.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("save.json.corrupt-", 0) == 0) kept.push_back(entry.path());
        // Sorting by name gives the order by age only because the suffix after "corrupt-" grows
        // with time; the test of the newest five relies on this.
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    fs::path folder;
    engine::Scene scene;
    std::shared_ptr<toolkit::ABFeaturesDef> features;
};

TEST_F(SaveDataTest, FirstAccessWritesTheNewSaveAndSoundFollowsTheFeature) {
    LogCapture logs;
    SavedDataController* saved = NewController();
    EXPECT_TRUE(saved->GetSavedData().soundEnabled);
    // No SaveData was called: the first access itself put the file on disk.
    EXPECT_EQ(ReadText(SavePath()), kNewSave);
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "Loading " + SavePath().string()));
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);

    // Without the feature a new save starts silent.
    fs::remove(SavePath());
    // The save was removed first because a second session would otherwise read soundEnabled true
    // from it and not ask the features at all.
    features->features.clear();
    scene.FindFirst<toolkit::ABFeaturesController>()->ClearCache();
    EXPECT_FALSE(NewController()->GetSavedData().soundEnabled);
}

TEST_F(SaveDataTest, EveryFieldKindRoundTripsInKeyOrder) {
    SavedData& d = NewController()->GetSavedData();
    // Adding to a unit that is not there yet creates it, here with a count of 3.
    d.inventory.AddReward(SavedDataTUType::LEVEL_IDX, 3);
    // This is 2^53 + 1; a detour through double would bring back 9007199254740992.
    d.inventory.SetCount(SavedDataTUType::CURRENCY, 9007199254740993);  // not exact as a double
    d.inventory.SetCount(SavedDataTUType(SavedDataTUCategory::SKIN, "hat"), INT64_MAX);
    d.houseData.rooms.emplace_back("kitchen");
    d.houseData.rooms.back().currentLevel = 2;
    d.houseData.autoOpened = true;
    d.houseData.lastOpenTime = 638000000000000000;
    d.houseData.remainingGamesToShowPopup = 4;
    d.playerSkins.currentId = "Robot";
    d.playerSkins.customizablesList.push_back({{"Robot", true, false}});
    d.chestRoomLevel = 5;
    d.chestRoomKeyCount = 2;
    d.lastLevelKeyCollected = 7;
    d.firstOpen = false;
    d.autoOpenShop = true;
    d.vibrationEnabled = false;
    d.soundEnabled = true;
    ASSERT_TRUE(scene.FindFirst<SavedDataController>()->SaveData());

    const std::string golden =
        R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""},{"type":1,"id":"hat"}],)"
        R"("values":[3,9007199254740993,9223372036854775807]},"houseData":{"rooms":[{"roomId":"kitchen",)"
        R"("currentLevel":2}],"autoOpened":true,"lastOpenTime":638000000000000000,"remainingGamesToShowPopup":4},)"
        R"("playerSkins":{"currentId":"Robot","customizablesList":[{"id":"Robot","unlocked":true,"equipped":false}]},)"
        R"("pickupsSkins":{"currentId":"","customizablesList":[]},"chestRoomLevel":5,"chestRoomKeyCount":2,)"
        R"("lastLevelKeyCollected":7,"firstOpen":false,"autoOpenShop":true,"vibrationEnabled":false,)"
        R"("soundEnabled":true})";
    // Comparing text fixes key order and number format as well as values. Inventory units stand in
    // the order they were added, types 11, 0 and 1, not sorted by type.
    EXPECT_EQ(ReadText(SavePath()), golden);

    SavedData& back = NewController()->GetSavedData();
    // Writing out what was read must give the same text again, which shows that the reader lost no
    // field.
    EXPECT_EQ(SavedDataController::ToJson(back), golden);
    // A unit built anew finds the count stored under the shared one.
    EXPECT_EQ(back.inventory.GetCount(SavedDataTUType(SavedDataTUCategory::CURRENCY, "")), 9007199254740993);
}

TEST_F(SaveDataTest, MissingKeysKeepConstructionValuesAndUnknownKeysAreDropped) {
    // The inventory has both of its lists because a save without them counts as damaged.
    // "houseData" has one key, so defaults are checked inside a nested object too: lastOpenTime
    // stays -1.
    WriteText(SavePath(), R"({"inventory":{"keys":[],"values":[]},"chestRoomKeyCount":4,"houseData":)"
                          R"({"autoOpened":true},"fromLaterVersion":[1,2]})");
    LogCapture logs;
    SavedData& d = NewController()->GetSavedData();
    EXPECT_EQ(d.chestRoomKeyCount, 4);
    EXPECT_TRUE(d.houseData.autoOpened);
    EXPECT_EQ(d.houseData.lastOpenTime, -1);
    EXPECT_EQ(d.chestRoomLevel, -1);
    EXPECT_TRUE(d.firstOpen);
    EXPECT_TRUE(d.vibrationEnabled);
    EXPECT_FALSE(d.soundEnabled);  // only a new save asks the features
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(KeptCopies().empty());

    ASSERT_TRUE(scene.FindFirst<SavedDataController>()->SaveData());
    // A save is written from the known fields alone, so a key that was skipped on reading is gone
    // after the next write.
    EXPECT_EQ(ReadText(SavePath()).find("fromLaterVersion"), std::string::npos);
}

// One damaged text and what should be logged for it. The name becomes part of the gtest name, so
// it must be unique and made of letters, digits or underscores.
struct DamagedCase {
    const char* name;
    std::string text;
    const char* why;  // part of the logged reason
};

// gtest finds this through the type's own namespace and uses it to print the parameter; without
// it, failures and listings would show the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// Joins the folder fixture with a gtest parameter, so the damaged cases get the same set-up as the
// other tests.
class SaveDamagedTest : public SaveDataTest, public ::testing::WithParamInterface<DamagedCase> {};

// The folder holds no backup, so a damaged save has nothing to be restored from and must end as a
// new one, in memory and on disk.
TEST_P(SaveDamagedTest, StartsFreshLogsAndKeepsTheDamagedFile) {
    const std::string& damaged = GetParam().text;
    WriteText(SavePath(), damaged);
    LogCapture logs;
    SavedData& d = NewController()->GetSavedData();

    EXPECT_EQ(SavedDataController::ToJson(d), kNewSave);
    EXPECT_EQ(ReadText(SavePath()), kNewSave);
    // Fatal, because the next check reads element 0.
    ASSERT_EQ(KeptCopies().size(), 1u);
    EXPECT_EQ(ReadText(KeptCopies()[0]), damaged);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "is damaged")) << "no reason logged";
    EXPECT_TRUE(logs.Contains(LogLevel::Error, GetParam().why));
}

// The cases run from text that does not parse, through wrong types and ranges, to inventories that
// contradict themselves or are absent. 3000000000 is above the 32-bit limit of 2147483647, and
// 1e400 is beyond the largest double, about 1.8e308. The 100000 brackets are balanced, so depth
// alone is wrong there; the 5000 are never closed, yet depth must be the reason given. The last
// three are well-formed JSON: since unknown keys are dropped and missing ones get defaults, they
// would pass for a new player's save if the inventory were not required.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDamagedTest,
    ::testing::Values(
        DamagedCase{"Empty", "", "empty"},
        DamagedCase{"Truncated", R"({"inventory":{"keys":[{"type":0,"id":""}],"val)", "not JSON"},
        DamagedCase{"NotJson", "coins=100", "not JSON"},
        DamagedCase{"NotAnObject", "[1,2,3]", "expected a JSON object"},
        DamagedCase{"TextForNumber", R"({"chestRoomKeyCount":"3"})", "chestRoomKeyCount"},
        DamagedCase{"NumberForText", R"({"playerSkins":{"currentId":12}})", "playerSkins.currentId"},
        DamagedCase{"NullForBool", R"({"firstOpen":null})", "firstOpen"},
        DamagedCase{"FractionForCount", R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[1.5]}})",
                    "inventory.values"},
        DamagedCase{"IntBeyond32Bits", R"({"chestRoomLevel":3000000000})", "chestRoomLevel"},
        DamagedCase{"ListsOfDifferentLengths", R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[]}})",
                    "1 keys and 0 values"},
        DamagedCase{"RepeatedUnit",
                    R"({"inventory":{"keys":[{"type":0,"id":""},{"type":0,"id":""}],"values":[1,2]}})",
                    "same key"},
        DamagedCase{"NumberNoDoubleHolds", R"({"inventory":{"keys":[],"values":[]},"chestRoomLevel":1e400})",
                    "out of range"},
        DamagedCase{"NestedDeep", std::string(100000, '[') + std::string(100000, ']'), "nested deeper"},
        DamagedCase{"NestedDeepInAField", R"({"inventory":)" + std::string(5000, '[') + "}", "nested deeper"},
        DamagedCase{"InventoryMisspelt", R"({"inventroy":{"keys":[{"type":11,"id":""}],"values":[40]}})",
                    "progress is missing"},
        DamagedCase{"InventoryWithoutValues", R"({"inventory":{"keys":[]},"chestRoomKeyCount":2})",
                    "progress is missing"},
        DamagedCase{"EmptyObject", "{}", "progress is missing"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(SaveDataTest, CountsBelowWhatTheGameWritesAreRaisedNotDiscarded) {
    // Each value has its own floor: -5 coins and -2 keys become 0, while lastLevelKeyCollected
    // stops at -1, the value a new save has.
    WriteText(SavePath(), R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""}],"values":[-5,4]},)"
                          R"("chestRoomKeyCount":-2,"lastLevelKeyCollected":-9223372036854775807})");
    LogCapture logs;
    SavedData& d = NewController()->GetSavedData();
    EXPECT_EQ(d.inventory.GetCount(SavedDataTUType::CURRENCY), 0);
    EXPECT_EQ(d.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 4);
    EXPECT_EQ(d.chestRoomKeyCount, 0);
    EXPECT_EQ(d.lastLevelKeyCollected, -1);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "chestRoomKeyCount was -2"));
    // A corrected number does not make the file damaged, so no copy is set aside.
    EXPECT_TRUE(KeptCopies().empty());
}

TEST_F(SaveDataTest, LevelCountsBeyondWhatPlayReachesAreLowered) {
    // 2147483647 still fits the 32-bit field, so unlike the 3000000000 of the damaged cases it is
    // accepted and then lowered. The two inventory units hold the same huge number, which shows
    // that the cap goes by unit: the level is lowered, the coins are not.
    WriteText(SavePath(), R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],)"
                          R"("values":[9223372036854775807,9223372036854775807]},"chestRoomLevel":2147483647,)"
                          R"("lastLevelKeyCollected":9223372036854775807})");
    LogCapture logs;
    SavedData& d = NewController()->GetSavedData();
    EXPECT_EQ(d.inventory.GetCount(SavedDataTUType::LEVEL_IDX), SavedDataController::kMaxLevelCount);
    EXPECT_EQ(d.lastLevelKeyCollected, SavedDataController::kMaxLevelCount);
    EXPECT_EQ(d.chestRoomLevel, SavedDataController::kMaxLevelCount);
    EXPECT_EQ(d.inventory.GetCount(SavedDataTUType::CURRENCY), INT64_MAX);  // coins saturate where they are summed
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "beyond what play reaches"));
    EXPECT_TRUE(KeptCopies().empty());
}

// What stands in the save's place is not a file: it is kept aside like any
// damaged save and a fresh one is written, without waiting or reading for ever.
TEST_F(SaveDataTest, APipeADeviceLinkOrAHugeFileIsADamagedSave) {
    // `make` puts the odd object at the path it is given, which must be free at that moment.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // A plain open of a pipe for reading waits until somebody writes, and /dev/zero never ends, so
    // either would hang a reader that did not look at the file first.
    const std::vector<Case> cases = {
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"over 16 MB", [](const fs::path& p) {
             // Starts as valid JSON and is stretched with zero bytes to one byte over the limit,
             // so it is the first size to be refused.
             WriteText(p, "{}");
             fs::resize_file(p, SavedDataController::kMaxFileBytes + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy left by the case before, so that the count of 1 below holds for this
        // case alone.
        for (const fs::path& old : KeptCopies()) fs::remove(old);
        c.make(SavePath());
        LogCapture logs;
        SavedData& d = NewController()->GetSavedData();
        EXPECT_EQ(SavedDataController::ToJson(d), kNewSave);
        // symlink_status does not follow links, so a link still standing in the save's place would
        // fail here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SavePath())));
        EXPECT_EQ(ReadText(SavePath()), kNewSave);
        EXPECT_EQ(KeptCopies().size(), 1u);
        EXPECT_TRUE(logs.Contains(LogLevel::Error, "is damaged"));
        // The next case needs the path free, as mkfifo and create_symlink fail on an existing
        // name. A backup left behind could be restored in place of the fresh save that is
        // expected.
        fs::remove(SavePath());
        fs::remove(folder / "save.json.bak");
    }
}

TEST_F(SaveDataTest, EveryWriteKeepsThePreviousSaveWhichADamagedSaveFallsBackTo) {
    SavedDataController* saved = NewController();
    saved->GetSavedData().chestRoomKeyCount = 1;
    ASSERT_TRUE(saved->SaveData());
    saved->GetSavedData().chestRoomKeyCount = 2;
    ASSERT_TRUE(saved->SaveData());
    // The first access wrote a count of 0, then came 1 and 2. The backup is one write behind, so
    // it holds 1.
    ASSERT_NE(ReadText(folder / "save.json.bak").find("\"chestRoomKeyCount\":1"), std::string::npos);

    // The save is damaged: the backup holds the previous write.
    WriteText(SavePath(), R"({"inventory":{"keys":[{"type":11,"id":""}],"val)");
    LogCapture logs;
    // The last write, 2, is lost with the damaged file; the player falls back by one save and not
    // to a new game.
    EXPECT_EQ(NewController()->GetSavedData().chestRoomKeyCount, 1);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "is restored"));
    // The restored data is also written back as the save, so the next session reads it normally.
    EXPECT_NE(ReadText(SavePath()).find("\"chestRoomKeyCount\":1"), std::string::npos);
    EXPECT_EQ(KeptCopies().size(), 1u);

    // Both damaged: a fresh save, and the backup is no reason to fail.
    WriteText(SavePath(), "garbage");
    WriteText(folder / "save.json.bak", "garbage too");
    EXPECT_EQ(SavedDataController::ToJson(NewController()->GetSavedData()), kNewSave);
    // One copy for each of the two damaged saves; the damaged backup adds none under this name.
    EXPECT_EQ(KeptCopies().size(), 2u);

    // A missing save is a new player, whatever backup is left.
    saved->GetSavedData().chestRoomKeyCount = 7;
    // `saved` still has its own data in memory, so it can write whatever sessions after it did to
    // the file. The save it replaces becomes the backup.
    ASSERT_TRUE(saved->SaveData());
    fs::remove(SavePath());
    // 0 shows that the backup was not consulted: a player who deletes the save gets a new game.
    EXPECT_EQ(NewController()->GetSavedData().chestRoomKeyCount, 0);

    // An erase takes the backup with it.
    saved->ClearData();
    EXPECT_FALSE(fs::exists(folder / "save.json.bak"));
}

TEST_F(SaveDataTest, DamagedCopiesAreKeptApartAndOnlyTheNewestFive) {
    for (int i = 0; i < 7; ++i) {
        WriteText(SavePath(), "damaged " + std::to_string(i));
        // Without a backup, each round takes the same path to a fresh save instead of restoring an
        // earlier one.
        fs::remove(folder / "save.json.bak");
        NewController()->GetSavedData();
    }
    const std::vector<fs::path> kept = KeptCopies();
    ASSERT_EQ(kept.size(), SavedDataController::kKeptDamagedCopies);
    // Seven damaged saves with five kept leave numbers 2 to 6, hence i + 2. The rounds follow each
    // other quickly, so the copies' names must differ and sort correctly even then.
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(ReadText(kept[i]), "damaged " + std::to_string(i + 2));
}

TEST_F(SaveDataTest, StartRemovesTemporariesThatKilledWritesLeft) {
    // Gives the folder a good save first, so the second session has nothing to repair and just
    // tidies up.
    NewController()->GetSavedData();
    WriteText(folder / "save.json.tmp-Ab12Cd", "half a sa");
    // Backups are written through temporaries as well, so both name patterns have to be cleared.
    WriteText(folder / "save.json.bak.tmp-Ef34Gh", "");
    WriteText(folder / "notes.txt", "mine");
    NewController()->GetSavedData();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Sorted first, as directory order is unspecified. The list also shows that no backup exists
    // yet: the save was written once and had no predecessor.
    EXPECT_EQ(names, (std::vector<std::string>{"notes.txt", "save.json"}));
}

TEST_F(SaveDataTest, ALinkedSaveStaysALink) {
    fs::create_directories(folder / "synced");
    // The target does not exist yet, so the first access has to create it through a dangling link.
    fs::create_symlink(folder / "synced" / "save.json", SavePath());
    SavedDataController* saved = NewController();
    saved->GetSavedData().chestRoomKeyCount = 3;
    ASSERT_TRUE(saved->SaveData());
    // Renaming a temporary file onto the link's own path would replace the link with a regular
    // file.
    EXPECT_TRUE(fs::is_symlink(SavePath()));
    EXPECT_EQ(NewController()->GetSavedData().chestRoomKeyCount, 3);
    // Reads the target directly, to show that the data went there.
    EXPECT_NE(ReadText(folder / "synced" / "save.json").find("\"chestRoomKeyCount\":3"), std::string::npos);
}

TEST_F(SaveDataTest, AnUnreadableFileIsNeverOverwritten) {
    fs::create_directory(SavePath());  // exists, cannot be read as a file
    LogCapture logs;
    SavedDataController* saved = NewController();
    // The data can still be used in memory; what is refused is the write.
    saved->GetSavedData().chestRoomKeyCount = 3;
    EXPECT_FALSE(saved->SaveData());
    EXPECT_TRUE(fs::is_directory(SavePath()));
    // Something that cannot be read is not treated as damaged, so it is not moved aside either.
    EXPECT_TRUE(KeptCopies().empty());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "left as it is"));
}

TEST_F(SaveDataTest, AFailedWriteLeavesThePreviousSaveWhole) {
    // The temporary name is the file's name plus a suffix: past the longest
    // name the folder takes, the temporary file cannot be made.
    const std::string longName(250, 's');
    const std::string previous = R"({"inventory":{"keys":[],"values":[]},"chestRoomKeyCount":1})";
    // Planted directly, as the controller could not create it. Its 250 characters fit the usual
    // limit of 255, but a suffix such as ".tmp-Ab12Cd" adds 11 and makes 261.
    WriteText(folder / longName, previous);
    SavedDataController* saved = NewController(longName);
    ASSERT_EQ(saved->GetSavedData().chestRoomKeyCount, 1);

    LogCapture logs;
    saved->GetSavedData().chestRoomKeyCount = 2;
    EXPECT_FALSE(saved->SaveData());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Cannot write"));
    // The new text goes to a temporary file first, so a failure there never touches the old one.
    EXPECT_EQ(ReadText(folder / longName), previous);
    EXPECT_EQ(saved->GetSavedData().chestRoomKeyCount, 2);  // kept for the next try
}

TEST_F(SaveDataTest, ASaveListenerThatFailsDoesNotStopTheSave) {
    SavedDataController* saved = NewController();
    saved->onStoredPlayerDataUpdated.AddListener([] { throw std::runtime_error("listener broke"); });
    saved->GetSavedData().chestRoomKeyCount = 6;
    LogCapture logs;
    // The exception must not leave SaveData or turn its result into a failure; it ends up in the
    // log.
    EXPECT_TRUE(saved->SaveData());
    EXPECT_TRUE(logs.Contains("listener broke"));
    EXPECT_EQ(NewController()->GetSavedData().chestRoomKeyCount, 6);
}

TEST_F(SaveDataTest, ResetAndClear) {
    SavedDataController* saved = NewController();
    saved->GetSavedData().chestRoomKeyCount = 5;
    saved->SaveData();

    // A new session that resets never reads the old file.
    SavedDataController* other = NewController();
    // Planted after the controller was made but before its first access. Had ResetData loaded the
    // file, a damaged copy would have been kept, and the empty list below rules that out.
    WriteText(SavePath(), "damaged, but nobody reads it");
    other->ResetData();
    EXPECT_EQ(other->GetSavedData().chestRoomKeyCount, 0);
    // A reset also writes, so the damaged text is replaced at once.
    EXPECT_EQ(ReadText(SavePath()), kNewSave);
    EXPECT_TRUE(KeptCopies().empty());

    other->GetSavedData().chestRoomKeyCount = 9;
    other->ClearData();
    EXPECT_FALSE(fs::exists(SavePath()));
    // ClearData deletes files and leaves the data in memory, so a later SaveData would write the 9
    // again.
    EXPECT_EQ(other->GetSavedData().chestRoomKeyCount, 9);
    other->ClearData();  // no file: nothing happens
}

TEST_F(SaveDataTest, ANameThatLeavesTheDataFolderIsRefused) {
    LogCapture logs;
    SavedDataController* saved = NewController("../escape.json");
    // The refused name is replaced by the default one, so the path stays inside the data folder
    // and the controller remains usable.
    EXPECT_EQ(saved->FullPath(), SavePath());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "not a plain file name"));
}

// ---------------------------------------------------------------- inventory

TEST(SaveInventoryTest, CountsCostsAndPayments) {
    game::SavedDataInventory inv;
    const SavedDataTUType coins = SavedDataTUType::CURRENCY;
    EXPECT_EQ(inv.GetCount(coins), 0);
    // A cost of 0 is met even by a unit the inventory has never seen.
    EXPECT_TRUE(inv.HasCost({coins, 0}));
    EXPECT_FALSE(inv.HasCost({coins, 1}));
    EXPECT_TRUE(inv.PayCost({coins, 0}));
    EXPECT_EQ(inv.Count(), 0u);  // paying nothing adds no unit

    inv.AddReward(coins, 5);
    // The second form adds to the same unit: 5 + 25 = 30.
    inv.AddReward(game::TransactionUnit<SavedDataTUType>(coins, 25));
    EXPECT_EQ(inv.GetCount(coins), 30);
    // Paying is all or nothing: 31 against 30 fails and takes no part of the count.
    EXPECT_FALSE(inv.PayCost({coins, 31}));
    EXPECT_EQ(inv.GetCount(coins), 30);
    EXPECT_TRUE(inv.PayCost({coins, 30}));
    EXPECT_EQ(inv.GetCount(coins), 0);
    EXPECT_TRUE(inv.ContainsKey(coins));  // a count of 0 stays in the file

    game::SavedDataTUList rewards;
    // PLAYER_LEVEL with an empty id is the same unit as LEVEL_IDX, since units compare by category
    // and id.
    rewards.content = {SavedDataTU(SavedDataTUCategory::PLAYER_LEVEL, "", 2), SavedDataTU(coins, 7)};
    inv.AddRewards(rewards);
    EXPECT_EQ(inv.GetCount(SavedDataTUType::LEVEL_IDX), 2);
    EXPECT_EQ(inv.GetCount(coins), 7);
    // Units of one category with different ids are different units.
    EXPECT_EQ(inv.GetCount(SavedDataTUType(SavedDataTUCategory::CURRENCY, "gems")), 0);

    // Sums stop at the 64-bit limit instead of wrapping to a debt.
    inv.SetCount(coins, INT64_MAX - 1);
    // There is room for 1 of the 10, so the count stops at INT64_MAX and the other 9 are dropped.
    inv.AddReward(coins, 10);
    EXPECT_EQ(inv.GetCount(coins), INT64_MAX);
}

}  // namespace
