#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/app/SavedData.h"

namespace game {

// Owns the save file: loads the record at its first use, hands it out, and
// writes it back when a caller asks. Callers change the record in memory and
// then call SaveData().
//
// The file is outside input. A damaged one (not JSON, nested too deep, wrong
// types, numbers beyond their field's width, inventory lists of different
// lengths or with a repeated unit, no inventory at all, not a regular file,
// too large) is kept aside as "<file>.corrupt-<UTC time>" (the newest five
// are kept); then the backup "<file>.bak", the version every write replaced,
// is read, and a fresh save starts only when it is damaged too. Counts below
// what the game ever writes are raised to it, level counts beyond what play
// reaches are lowered, each with a warning. A file that exists but cannot be
// read is never overwritten: the session runs on fresh data without saving.
class SavedDataController : public engine::Component {
public:
    static constexpr const char* kDefaultDataPath = "save.json";
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    static constexpr int kMaxJsonDepth = 64;
    static constexpr std::size_t kKeptDamagedCopies = 5;
    static constexpr std::int64_t kMaxLevelCount = 1'000'000'000;

    engine::Event onStoredPlayerDataUpdated;  // at each save, before writing
    std::string dataPath = kDefaultDataPath;  // file name inside the data folder

    SavedDataController() = default;
    // Designer fields only: a copy loads the file again at its first use.
    SavedDataController(const SavedDataController& other);

    void Visit(engine::FieldVisitor& v) override;

    // The record, loaded on first use.
    SavedData& GetSavedData();
    // Replaces the record in memory without saving.
    void SetSavedData(SavedData data);
    bool IsLoaded() const { return loaded_; }

    // Writes the record; false (and logged) when it could not be written.
    bool SaveData();
    // Fresh initial data, saved.
    void ResetData();
    // Deletes the file; the record in memory stays as it is.
    void ClearData();
    // No more writes this session (the application is ending after an erase).
    void SuspendWrites() { writesSuspended_ = true; }

    // A new record: construction values, then FillInitialData.
    SavedData GetInitialData();

    // Data folder + dataPath (dataPath must be a plain relative name).
    std::filesystem::path FullPath() const;

    // The compact JSON of a record, as the file holds it.
    static std::string ToJson(SavedData& data);
    // Parses the file's text into `out` (over construction values). On
    // failure returns false and says why in `error`; `out` is then unusable.
    static bool FromJson(const std::string& text, SavedData& out, std::string& error);

protected:
    // Completes a fresh record: the sound setting follows the "Sounds_On" feature.
    virtual void FillInitialData(SavedData& initialData);

    // "<file>.bak": the save as it was before the last write.
    std::filesystem::path BackupPath() const;

private:
    enum class ReadOutcome { Read, Missing, Unreadable, Damaged };
    void LoadData();
    ReadOutcome ReadRecord(const std::filesystem::path& path, SavedData& out, std::string& why);
    // Moves the damaged file aside; empty when it could not be moved.
    std::filesystem::path KeepDamaged(const std::filesystem::path& path);

    SavedData savedData;
    bool loaded_ = false;
    bool writeBlocked_ = false;  // the file could not be read: leave it alone
    bool warnedBlocked_ = false;
    bool writesSuspended_ = false;
};

}  // namespace game
