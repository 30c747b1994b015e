#include "game/app/SavedDataController.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/platform/FileIO.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/serial/JsonReader.h"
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
    return engine::JsonWriter::Write(data).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool SavedDataController::FromJson(const std::string& text, SavedData& out, std::string& error) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = text.empty() ? "the file is empty" : std::string("not JSON: ") + e.what();
        return false;
    }
    if (!root.is_object()) {
        error = "expected a JSON object, got " + engine::DescribeJson(root);
        return false;
    }
    engine::ReadContext context;
    context.file = "save";
    context.strict = false;  // keys of other versions are dropped at the next save
    try {
        engine::JsonReader reader(root, context);
        reader.ReadObject(out);
    } catch (const std::exception& e) {
        // The inventory refuses lists of different lengths and repeated units.
        error = std::string("inventory: ") + e.what();
        return false;
    }
    if (!context.errors.empty()) {
        error = context.errors.front();
        if (context.errors.size() > 1) error += " (and " + std::to_string(context.errors.size() - 1) + " more)";
        return false;
    }
    return true;
}

void SavedDataController::LoadData() {
    loaded_ = true;
    const std::filesystem::path path = FullPath();
    engine::Log::Info("Loading " + path.string(), this);

    engine::ReadError readError;
    std::optional<std::string> text = engine::FileIO::ReadAll(path, &readError);
    if (!text) {
        savedData = GetInitialData();
        if (readError.status == engine::ReadStatus::Missing) {
            SaveData();
            return;
        }
        // The file may be fine and the fault passing: never replace it.
        writeBlocked_ = true;
        engine::Log::Error(readError.message + "; playing on fresh data without saving, the file is left as it is",
                           this);
        return;
    }

    SavedData parsed;
    std::string why;
    if (FromJson(*text, parsed, why)) {
        ClampRanges(parsed, this);
        savedData = std::move(parsed);
        return;
    }
    std::filesystem::path kept = path;
    kept += ".corrupt";
    engine::Log::Error("The save file " + path.string() + " is damaged (" + why +
                           "); starting a fresh save, the damaged file is kept as " + kept.string(),
                       this);
    savedData = GetInitialData();
    if (!engine::FileIO::Rename(path, kept)) {
        writeBlocked_ = true;
        engine::Log::Error("The damaged save file could not be kept aside; it is left as it is and nothing is saved "
                           "this session",
                           this);
        return;
    }
    SaveData();
}

bool SavedDataController::SaveData() {
    GetSavedData();
    try {
        onStoredPlayerDataUpdated.Invoke();
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string("A save listener failed: ") + e.what(), this);
    } catch (...) {
        engine::Log::Exception("A save listener failed", this);
    }
    if (writesSuspended_) return false;
    if (writeBlocked_) {
        if (!warnedBlocked_)
            engine::Log::Warning("Not saving: the save file could not be read at start and is left as it is", this);
        warnedBlocked_ = true;
        return false;
    }
    return engine::FileIO::WriteAtomic(FullPath(), ToJson(savedData));
}

void SavedDataController::ResetData() {
    savedData = GetInitialData();
    loaded_ = true;
    SaveData();
}

void SavedDataController::ClearData() {
    const std::filesystem::path path = FullPath();
    if (!engine::FileIO::Exists(path)) return;
    // Once the file is gone there is nothing left to protect.
    if (engine::FileIO::Delete(path)) writeBlocked_ = false;
}

}  // namespace game
