#pragma once
// The SQLite file behind the settings store: opening (with recovery from an
// unreadable or foreign file), loading every row and writing a batch of changes
// in one transaction. A file that cannot be written is still read: its values
// are loaded and the caller keeps them in play while it retries the writing.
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
    // Opens (or creates) the file and loads it. When it cannot be written, IsWritable() is
    // false, LastError() says why, and whatever could be read is loaded all the same.
    explicit PrefsDatabase(std::filesystem::path file);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    bool IsWritable() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }
    const std::string& LastError() const { return lastError_; }
    // Every value read at opening (rows that could not be understood are left out, logged).
    StringKeyMap<PrefValue> TakeLoaded() { return std::move(loaded_); }
    // Tries again to open the file for writing; loads nothing. True when it is writable.
    bool ReopenForWriting();
    // The last opening made the file new (there was none, or it was moved aside).
    bool IsNewFile() const { return newFile_; }
    // One transaction; false (with LastError set, nothing logged) when it could not be written.
    bool Write(const PrefsChanges& changes);

private:
    enum class OpenResult { Ok, Unreadable, Unavailable };

    OpenResult OpenForWriting(bool loadRows, std::string& reason);
    void LoadReadOnly();
    bool OpenReader(bool immutable);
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
    std::string SqliteError() const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;  // kept open only when it can write
    std::string lastError_;
    bool newFile_ = false;
    StringKeyMap<PrefValue> loaded_;
    SqliteStatement upsert_;
    SqliteStatement deleteOne_;
    SqliteStatement deleteAll_;
    SqliteStatement begin_;
    SqliteStatement commit_;
    SqliteStatement rollback_;
};

}  // namespace engine
