/*
 * Serves reads from a map in memory and tracks how that map differs from the file. Setters and
 * deletes touch only the map, the dirty keys and the pending-clear flag. Save passes all three to
 * the database as one batch and resets the tracking only on success, so a failed batch stays
 * pending and goes out with later changes.
 */
#include "engine/store/SettingsStore.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PrefsDatabase.h"

namespace engine {

namespace {

void EnsureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        Debug::LogError("Settings store: cannot create the folder " + folder.string() + " (" +
                        ec.message() + ")");
}

}  // namespace

SettingsStore::SettingsStore(std::string dataDir)
    : file_(std::filesystem::path(dataDir) / kFileName) {
    // SQLite creates a missing file but not its folder, so this must precede opening the database.
    EnsureFolder(dataDir);
    database_ = std::make_unique<PrefsDatabase>(file_);
    values_ = database_->TakeLoaded();
    if (!database_->IsWritable()) ReportNotSaving(database_->LastError());
}

SettingsStore::~SettingsStore() {
    PlayerPrefs::Forget(this);
    if (HasUnsavedChanges()) Save();
}

bool SettingsStore::IsPersistent() const {
    return database_->IsWritable();
}

void SettingsStore::ReportNotSaving(const std::string& reason) {
    // One log entry per outage: the flag stays set until a Save succeeds.
    if (notSaving_) return;
    notSaving_ = true;
    Debug::LogError("Settings store: cannot write " + file_.string() + " (" + reason +
                    "); settings are kept in memory only (" + std::to_string(values_.size()) +
                    " saved values in play) and saving will be tried again");
}

// When the file comes back as a new one (the old one went away while it could not be
// written), every value in play goes in, not only the changes.
bool SettingsStore::EnsureWritable() {
    if (database_->IsWritable()) return true;
    if (!database_->ReopenForWriting()) return false;
    if (database_->IsNewFile())
        for (const auto& [key, value] : values_) MarkDirty(key);
    return true;
}

// A value of another type gives null, without conversion: an int 3 read through GetFloat yields
// the default.
template <typename T>
const T* SettingsStore::Find(std::string_view key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

const PrefValue* SettingsStore::Value(std::string_view key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void SettingsStore::ForEach(
    const std::function<void(std::string_view key, const PrefValue& value)>& fn) const {
    for (const auto& [key, value] : values_) fn(key, value);
}

void SettingsStore::MarkDirty(std::string_view key) {
    if (!dirty_.contains(key)) dirty_.emplace(key);
}

void SettingsStore::Put(std::string_view key, PrefValue value) {
    auto found = values_.find(key);
    if (found != values_.end()) {
        // The comparison covers the type too, so float 1 over int 1 counts as a change, while an
        // identical value causes no write.
        if (found->second == value) return;
        found->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    MarkDirty(key);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    // Being dirty yet absent from values_ is what makes the database delete the row.
    MarkDirty(key);
}

void SettingsStore::DeleteAll() {
    values_.clear();
    // Earlier pending changes are moot because the clear runs first in the batch. After DeleteAll
    // and SetInt("a", 1), Save empties the table, then inserts "a".
    dirty_.clear();
    clearPending_ = true;
}

bool SettingsStore::Save() {
    if (!HasUnsavedChanges()) return true;
    // Holds pointers to the map and the dirty set, so keys that EnsureWritable marks below still
    // join this batch.
    PrefsChanges changes{clearPending_, &values_, &dirty_};
    if (!EnsureWritable() || !database_->Write(changes)) {
        ReportNotSaving(database_->LastError());
        return false;
    }
    dirty_.clear();
    clearPending_ = false;
    if (notSaving_) {
        notSaving_ = false;
        Debug::Log("Settings store: saving to " + file_.string() + " works again");
    }
    return true;
}

void SettingsStore::SaveIfDue(double nowSeconds) {
    if (!HasUnsavedChanges() || nowSeconds - lastDueSave_ < kSaveInterval) return;
    // Set before the attempt, so a failing save also waits a full interval instead of retrying
    // every frame.
    lastDueSave_ = nowSeconds;
    Save();
}

}  // namespace engine
