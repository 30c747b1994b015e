/*
 * Loads the player's record on first use, hands out a reference to it and writes it back on
 * request. GetSavedData triggers LoadData, which has ReadRecord read, parse and clamp the file,
 * then settles on that record, the backup or fresh data. SaveData tells the listeners before it
 * writes. Three flags steer this: loaded_ prevents a second load, writeBlocked_ protects a file
 * that could not be read or moved aside, and writesSuspended_ stops writing for the session.
 * Changes made through the reference reach the disk only when SaveData runs.
 */
#include "game/app/SavedDataController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/FileIO.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/serial/JsonReader.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/JsonWriter.h"
#include "toolkit/ab/ABFeatures.h"
#include "toolkit/ab/ABFeaturesController.h"

namespace game {

namespace {

// The game never writes values below these; one read from the file is
// brought back into range with a warning (the rest of the save is sound), so
// that later sums and differences stay meaningful.
void ClampRanges(SavedData& d, const engine::Object* context) {
    auto atLeast = [context](auto& value, auto low, const std::string& field) {
        if (value >= low) return;
        engine::Log::Warning("Save file: " + field + " was " + std::to_string(value) + ", below " +
                                 std::to_string(low) + "; using " + std::to_string(low),
                             context);
        value = low;
    };
    // Levels and visits count one by one: no player reaches these, and below
    // them every "next one" (+ 1) and every product the game forms stays in range.
    auto atMost = [context](auto& value, auto high, const std::string& field) {
        if (value <= high) return;
        engine::Log::Warning("Save file: " + field + " was " + std::to_string(value) + ", beyond what play reaches; using " +
                                 std::to_string(high),
                             context);
        value = high;
    };
    constexpr std::int64_t kMaxLevels = SavedDataController::kMaxLevelCount;
    // Looked up first because operator[] would add a level entry to an inventory that has none.
    if (d.inventory.Find(SavedDataTUType::LEVEL_IDX))
        atMost(d.inventory[SavedDataTUType::LEVEL_IDX], kMaxLevels, "inventory count of the player level");
    atMost(d.lastLevelKeyCollected, kMaxLevels, "lastLevelKeyCollected");
    atMost(d.chestRoomLevel, static_cast<int>(kMaxLevels), "chestRoomLevel");
    atMost(d.chestRoomKeyCount, static_cast<int>(kMaxLevels), "chestRoomKeyCount");
    for (HouseRoomData& room : d.houseData.rooms)
        atMost(room.currentLevel, static_cast<int>(kMaxLevels), "level of room \"" + room.roomId + "\"");
    // Applies to every unit, the level index and best score included: a count of -5 becomes 0,
    // while 0 and above stay as read.
    for (auto& [unit, count] : d.inventory)
        atLeast(count, std::int64_t{0},
                "inventory count of unit (" + std::to_string(static_cast<int>(unit.type)) + ", \"" + unit.id + "\")");
    for (HouseRoomData& room : d.houseData.rooms)
        atLeast(room.currentLevel, 0, "level of room \"" + room.roomId + "\"");
    atLeast(d.houseData.lastOpenTime, std::int64_t{-1}, "houseData.lastOpenTime");
    atLeast(d.houseData.remainingGamesToShowPopup, std::int64_t{-1}, "houseData.remainingGamesToShowPopup");
    atLeast(d.chestRoomKeyCount, 0, "chestRoomKeyCount");
    atLeast(d.lastLevelKeyCollected, std::int64_t{-1}, "lastLevelKeyCollected");
}

// Separators and dot names would let the path leave the data folder, and an embedded null would
// cut it short in system calls.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

SavedDataController::SavedDataController(const SavedDataController& other)
    : engine::Component(other), onStoredPlayerDataUpdated(other.onStoredPlayerDataUpdated), dataPath(other.dataPath) {}

void SavedDataController::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "onStoredPlayerDataUpdated", onStoredPlayerDataUpdated);
    engine::Field(v, "dataPath", dataPath);
}

// Always yields a usable path: a rejected name is logged at each call and replaced by the default.
// dataPath itself is not changed.
std::filesystem::path SavedDataController::FullPath() const {
    if (IsPlainFileName(dataPath)) return engine::Paths::DataFile(dataPath);
    engine::Log::Error("The save file name \"" + dataPath + "\" is not a plain file name; using \"" +
                           kDefaultDataPath + "\"",
                       this);
    return engine::Paths::DataFile(kDefaultDataPath);
}

SavedData& SavedDataController::GetSavedData() {
    if (!loaded_) LoadData();
    return savedData;
}

void SavedDataController::SetSavedData(SavedData data) {
    savedData = std::move(data);
    // Marks the record as loaded so that the next GetSavedData does not read the file over it.
    loaded_ = true;
}

SavedData SavedDataController::GetInitialData() {
    SavedData data;
    FillInitialData(data);
    return data;
}

void SavedDataController::FillInitialData(SavedData& initialData) {
    toolkit::ABFeaturesController* features = toolkit::ABFeaturesController::Instance();
    if (!features) {
        engine::Log::Warning("A/B features are not ready: the new save starts with the sound off", this);
        initialData.soundEnabled = false;
        return;
    }
    initialData.soundEnabled = features->IsFeatureActive(toolkit::ABFeatures::Sounds_On, true);
}

std::string SavedDataController::ToJson(SavedData& data) {
    // Writes one line with no indentation and leaves non-ASCII text as UTF-8. Invalid UTF-8 is
    // replaced by U+FFFD; the library's default handler would throw and the save would fail.
    return engine::JsonWriter::Write(data).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool SavedDataController::FromJson(const std::string& text, SavedData& out, std::string& error) {
    if (text.empty()) {
        error = "the file is empty";
        return false;
    }
    // The depth limit refuses deeply nested text before the reader walks it.
    std::optional<nlohmann::json> parsed = engine::JsonText::Parse(text, error, kMaxJsonDepth);
    if (!parsed) return false;
    const nlohmann::json& root = *parsed;
    if (!root.is_object()) {
        error = "expected a JSON object, got " + engine::DescribeJson(root);
        return false;
    }
    engine::ReadContext context;
    context.file = "save";
    context.strict = false;  // keys of other versions are dropped at the next save
    // Fields are read straight into out, so a failure part way leaves it half filled. ReadRecord
    // passes a local record for that reason.
    try {
        engine::JsonReader reader(root, context);
        reader.ReadObject(out);
    } catch (const std::exception& e) {
        // The inventory refuses lists of different lengths and repeated units.
        error = std::string("inventory: ") + e.what();
        return false;
    }
    // Only the first error is spelled out: three errors give the first one followed by "(and 2
    // more)".
    if (!context.errors.empty()) {
        error = context.errors.front();
        if (context.errors.size() > 1) error += " (and " + std::to_string(context.errors.size() - 1) + " more)";
        return false;
    }
    // Every save the game writes holds the inventory, the player's progress:
    // a record without it (a misspelt key, a cut file that still parses) would
    // silently put the player back at level 1.
    const auto inventory = root.find("inventory");
    if (inventory == root.end() || !inventory->is_object() || !inventory->contains("keys") ||
        !inventory->contains("values")) {
        error = "no \"inventory\" with \"keys\" and \"values\": the player's progress is missing";
        return false;
    }
    return true;
}

void SavedDataController::LoadData() {
    // Set before any work because SaveData, called further down, goes through GetSavedData; with
    // the flag still false it would start loading again.
    loaded_ = true;
    const std::filesystem::path path = FullPath();
    engine::Log::Info("Loading " + path.string(), this);
    // A write killed halfway leaves its temporary file; it holds nothing the
    // save or its backup does not.
    engine::FileIO::RemoveStaleTemporaries(path);
    engine::FileIO::RemoveStaleTemporaries(BackupPath());

    std::string why;
    // Read keeps the record as it is and writes nothing. Missing means a new player, so fresh data
    // is saved at once. Only Damaged goes on to the recovery below.
    switch (ReadRecord(path, savedData, why)) {
        case ReadOutcome::Read:
            return;
        case ReadOutcome::Missing:
            savedData = GetInitialData();
            SaveData();
            return;
        case ReadOutcome::Unreadable:
            // The file may be fine and the fault passing: never replace it.
            savedData = GetInitialData();
            writeBlocked_ = true;
            engine::Log::Error(why + "; playing on fresh data without saving, the file is left as it is", this);
            return;
        case ReadOutcome::Damaged:
            break;
    }

    // The damaged file has to be moved away before anything is saved, since SaveData writes to the
    // same path. If the move fails, writing is blocked so that the only copy survives.
    const std::filesystem::path kept = KeepDamaged(path);
    if (kept.empty()) {
        savedData = GetInitialData();
        writeBlocked_ = true;
        engine::Log::Error("The save file " + path.string() + " is damaged (" + why +
                               ") and could not be kept aside; it is left as it is and nothing is saved this session",
                           this);
        return;
    }
    std::string backupWhy;
    // A backup that is missing or unreadable is treated like a damaged one and leads to a fresh
    // save. ReadRecord leaves savedData untouched unless it succeeds.
    if (ReadRecord(BackupPath(), savedData, backupWhy) == ReadOutcome::Read) {
        engine::Log::Error("The save file " + path.string() + " is damaged (" + why + "); it is kept as " +
                               kept.string() + " and the previous save " + BackupPath().string() + " is restored",
                           this);
        // Puts the restored record back under the main name, which is vacant after the move, so
        // the next start reads it normally.
        SaveData();
        return;
    }
    engine::Log::Error("The save file " + path.string() + " is damaged (" + why +
                           "); starting a fresh save, the damaged file is kept as " + kept.string(),
                       this);
    savedData = GetInitialData();
    SaveData();
}

SavedDataController::ReadOutcome SavedDataController::ReadRecord(const std::filesystem::path& path, SavedData& out,
                                                                 std::string& why) {
    engine::ReadError readError;
    std::optional<std::string> text = engine::FileIO::ReadAll(path, &readError, kMaxFileBytes);
    if (!text) {
        why = readError.message;
        // A directory or an oversized file will not get better by waiting, so it counts as damaged
        // and is moved aside. Other failures may pass, and LoadData then leaves the file alone.
        switch (readError.status) {
            case engine::ReadStatus::Missing: return ReadOutcome::Missing;
            case engine::ReadStatus::NotAFile:
            case engine::ReadStatus::TooLarge: return ReadOutcome::Damaged;
            default: return ReadOutcome::Unreadable;
        }
    }
    // Parsed and clamped in a local record, so out changes only when the whole read succeeds.
    SavedData parsed;
    if (!FromJson(*text, parsed, why)) return ReadOutcome::Damaged;
    ClampRanges(parsed, this);
    out = std::move(parsed);
    return ReadOutcome::Read;
}

std::filesystem::path SavedDataController::BackupPath() const {
    std::filesystem::path backup = FullPath();
    // Appends to the full name: "save.json" becomes "save.json.bak", not "save.bak".
    backup += ".bak";
    return backup;
}

// "<file>.corrupt-<UTC time>", a number added when two land in one second;
// only the newest few are kept, so a save damaged at every start cannot fill
// the disk.
std::filesystem::path SavedDataController::KeepDamaged(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const std::string prefix = path.filename().string() + ".corrupt-";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    // Fixed-width fields from year down to second make alphabetical order the order of time, which
    // the pruning below relies on. UTC avoids clock changes between seasons.
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string name = prefix + stamp;

    std::vector<fs::path> copies;
    std::error_code ec;
    // A folder that cannot be listed sets ec and ends the loop without throwing; the move is still
    // tried with the copies found so far.
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) copies.push_back(it->path());
    // Within one second the copies are numbered after the last one there, so
    // the names keep sorting by age even after older ones were removed.
    int next = 1;
    for (const fs::path& copy : copies) {
        const std::string other = copy.filename().string();
        // A bare name from the same second makes the next number 2. A name four characters longer
        // ends in a dash and three digits, so "-002" is read as 2 and gives 3.
        if (other == name) next = std::max(next, 2);
        else if (other.size() == name.size() + 4 && other.rfind(name + "-", 0) == 0)
            next = std::max(next, std::atoi(other.c_str() + name.size() + 1) + 1);
    }
    std::string keptName = name;
    if (next > 1) {
        char suffix[16];
        // Zero padding keeps "-010" sorted after "-009". Numbers stop at 999; if that name is
        // taken as well, the check below gives up.
        std::snprintf(suffix, sizeof suffix, "-%03d", std::min(next, 999));
        keptName += suffix;
    }
    const fs::path kept = path.parent_path() / keptName;
    // A rename could replace an existing copy, so a taken name counts as failure. symlink_status
    // also notices a link whose target is gone. The empty path tells LoadData to block writing.
    if (fs::exists(fs::symlink_status(kept)) || !engine::FileIO::Rename(path, kept)) return {};
    copies.push_back(kept);

    std::sort(copies.begin(), copies.end());
    copies.erase(std::unique(copies.begin(), copies.end()), copies.end());
    // Removes from the oldest end: with seven copies, indexes 0 and 1 go and five stay. Adding to
    // i avoids the unsigned wrap that size() - 5 would give with fewer copies.
    for (std::size_t i = 0; i + kKeptDamagedCopies < copies.size(); ++i) {
        std::error_code removeError;
        // A copy may be a directory, since one found at the save path is moved aside too, hence
        // remove_all. A failed removal is ignored and does not affect the kept file.
        fs::remove_all(copies[i], removeError);
    }
    return kept;
}

bool SavedDataController::SaveData() {
    // Makes sure the file has been read; otherwise a save made before first use would write
    // construction values over the player's progress.
    GetSavedData();
    try {
        // Runs before the record is turned into text, so what listeners change in it is part of
        // this save. Their exceptions are logged and swallowed so that one failing listener cannot
        // prevent the write. They are called even when writing is blocked or suspended.
        onStoredPlayerDataUpdated.Invoke();
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string("A save listener failed: ") + e.what(), this);
    } catch (...) {
        engine::Log::Exception("A save listener failed", this);
    }
    // Suspension is deliberate and returns without a message, whereas a blocked file is reported
    // once per session.
    if (writesSuspended_) return false;
    if (writeBlocked_) {
        if (!warnedBlocked_)
            engine::Log::Warning("Not saving: the save file could not be read at start and is left as it is", this);
        warnedBlocked_ = true;
        return false;
    }
    return engine::FileIO::WriteAtomic(FullPath(), ToJson(savedData), BackupPath());
}

void SavedDataController::ResetData() {
    savedData = GetInitialData();
    // Must precede SaveData: on a controller not yet loaded, GetSavedData would otherwise read the
    // old file over the fresh record. A blocked session stays blocked, so the reset is then in
    // memory only.
    loaded_ = true;
    SaveData();
}

// The record in memory survives, so a later SaveData would write the old progress back. Call
// SuspendWrites or replace the record to make the erase last.
void SavedDataController::ClearData() {
    // An erase takes the backup too, or the next start would not be a new player's.
    engine::FileIO::Delete(BackupPath());
    const std::filesystem::path path = FullPath();
    // With no file to delete, the blocked state is left as it was.
    if (!engine::FileIO::Exists(path)) return;
    // Once the file is gone there is nothing left to protect.
    if (engine::FileIO::Delete(path)) writeBlocked_ = false;
}

}  // namespace game
