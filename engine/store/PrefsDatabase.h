#pragma once
// The SQLite file behind the settings store: opening (with recovery from an
// unreadable file), loading every row and writing a batch of changes in one
// transaction.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/store/PrefValue.h"
#include "engine/store/SqliteStatement.h"
#include "engine/store/StringKeyMap.h"

struct sqlite3;

namespace engine {

struct PrefsChanges {
    bool clearAll = false;
    const StringKeyMap<PrefValue>* values = nullptr;  // current values of the dirty keys
    const StringKeySet* dirtyKeys = nullptr;          // absent from values = deleted
};

class PrefsDatabase {
public:
    // Opens (or creates) the file; on failure IsOpen() is false and the error was logged.
    explicit PrefsDatabase(std::filesystem::path file);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }
    // Every value read at opening (rows that could not be understood are left out).
    StringKeyMap<PrefValue> TakeLoaded() { return std::move(loaded_); }
    bool Write(const PrefsChanges& changes);

private:
    enum class OpenResult { Ok, Unreadable, Unavailable };

    OpenResult TryOpen(std::string& reason);
    OpenResult Classify(int code, std::string& reason) const;
    OpenResult CheckContents(bool& hasTable, std::string& reason);
    bool LoadRows(std::string& reason);
    bool PrepareStatements();
    bool MoveAside(const std::string& reason);
    void Close();
    bool RunOnce(const char* sql);
    bool WriteValue(const std::string& key, const PrefValue& value);
    bool DeleteValue(const std::string& key);
    bool ApplyChanges(const PrefsChanges& changes);
    std::string LastError() const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    StringKeyMap<PrefValue> loaded_;
    SqliteStatement upsert_;
    SqliteStatement deleteOne_;
    SqliteStatement deleteAll_;
    SqliteStatement begin_;
    SqliteStatement commit_;
    SqliteStatement rollback_;
};

}  // namespace engine
