#include "engine/store/PrefsDatabase.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SqliteFileCheck.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kLogPrefix = "Settings store: ";

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    return file.string() + suffix;
}

std::string ColumnText(sqlite3_stmt* row, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return std::string(text ? text : "", sqlite3_column_bytes(row, column));
}

// A row's value as the store keeps it, or nothing with `why` set: a type the store does
// not know, an int beyond 32 bits (read as 32 bits it would change sign or value), a
// float that is not finite or beyond a float's range.
std::optional<PrefValue> ReadValue(sqlite3_stmt* row, std::string& why) {
    int column = sqlite3_column_type(row, 2);
    sqlite3_int64 type = sqlite3_column_int64(row, 1);
    auto is = [type](PrefType t) { return type == static_cast<sqlite3_int64>(t); };
    if (is(PrefType::Int)) {
        if (column == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value >= INT_MIN && value <= INT_MAX) return PrefValue(static_cast<int>(value));
            why = std::to_string(value) + " does not fit a 32-bit int";
            return std::nullopt;
        }
    } else if (is(PrefType::Float)) {
        if (column == SQLITE_FLOAT || column == SQLITE_INTEGER) {
            double value = sqlite3_column_double(row, 2);
            if (std::isfinite(value) && std::fabs(value) <= FLT_MAX)
                return PrefValue(static_cast<float>(value));
            why = ColumnText(row, 2) + " is not a finite float";
            return std::nullopt;
        }
    } else if (is(PrefType::String) && column == SQLITE_TEXT) {
        return PrefValue(ColumnText(row, 2));
    }
    why = "unreadable";
    return std::nullopt;
}

// The file as a read-only URI that ignores the write-ahead log and its lock files; the last
// way in when a read-only folder leaves no room for them.
std::string ImmutableUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c <= 0x20 || c >= 0x7f) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

PrefsDatabase::PrefsDatabase(fs::path file) : file_(std::move(file)) {
    std::string reason;
    OpenResult result = OpenForWriting(true, reason);
    if (result == OpenResult::Unreadable) {
        Close();
        result = MoveAside(reason) ? OpenForWriting(true, reason) : OpenResult::Unavailable;
    }
    if (result != OpenResult::Ok) {
        lastError_ = reason;
        Close();
        LoadReadOnly();
    }
}

PrefsDatabase::~PrefsDatabase() {
    Close();
}

void PrefsDatabase::Close() {
    upsert_ = {};
    deleteOne_ = {};
    deleteAll_ = {};
    begin_ = {};
    commit_ = {};
    rollback_ = {};
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string PrefsDatabase::SqliteError() const {
    return db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open the database";
}

PrefsDatabase::OpenResult PrefsDatabase::Classify(int code, std::string& reason) const {
    reason = SqliteError();
    int primary = code & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT)
        return OpenResult::Unreadable;
    return OpenResult::Unavailable;
}

PrefsDatabase::OpenResult PrefsDatabase::OpenForWriting(bool loadRows, std::string& reason) {
    Close();
    loaded_.clear();
    SqliteFileCheck check = CheckSqliteFile(file_, kLogPrefix);
    reason = check.reason;
    if (check.state == SqliteFileState::Blocked) return OpenResult::Unavailable;
    if (check.state == SqliteFileState::NotADatabase) return OpenResult::Unreadable;
    int code =
        sqlite3_open_v2(file_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) return Classify(code, reason);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // SQLite opens a file it may not write for reading only, without a word.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        return OpenResult::Unavailable;
    }

    // Checked before anything is written, so a file that is not ours stays byte for byte as
    // it was when it is moved aside.
    bool hasTable = false;
    if (OpenResult checked = CheckContents(hasTable, reason); checked != OpenResult::Ok)
        return checked;

    // WAL with synchronous=NORMAL: a commit is in the log before Save returns, so a
    // killed process loses nothing it flushed, and flushing stays cheap.
    SqliteStatement journal(db_, "PRAGMA journal_mode=WAL");
    code = journal.IsValid() ? journal.Step() : sqlite3_errcode(db_);
    if (code != SQLITE_ROW) return Classify(code, reason);
    if (ColumnText(journal.Handle(), 0) != "wal")
        Debug::LogWarning(std::string(kLogPrefix) + file_.string() +
                          " could not switch to write-ahead logging");
    journal = {};
    if (!RunOnce("PRAGMA synchronous=NORMAL")) return Classify(sqlite3_errcode(db_), reason);
    newFile_ = !hasTable;
    if (!hasTable &&
        !RunOnce(
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"))
        return Classify(sqlite3_errcode(db_), reason);
    if (loadRows && !LoadRows(reason)) return OpenResult::Unreadable;
    if (!PrepareStatements()) return Classify(sqlite3_errcode(db_), reason);
    return OpenResult::Ok;
}

bool PrefsDatabase::ReopenForWriting() {
    std::string reason;
    if (OpenForWriting(false, reason) == OpenResult::Ok) {
        lastError_.clear();
        return true;
    }
    lastError_ = reason;
    Close();
    return false;
}

bool PrefsDatabase::OpenReader(bool immutable) {
    Close();
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | (immutable ? SQLITE_OPEN_URI : 0);
    std::string name = immutable ? ImmutableUri(file_) : file_.string();
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) return false;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    return true;
}

// The file cannot be written (a read-only file or folder, a full disk): its values are read
// all the same, so the run keeps its progress in play. Nothing is moved or created.
void PrefsDatabase::LoadReadOnly() {
    loaded_.clear();
    if (DataFolder::KindOf(file_) != DataFolder::EntryKind::File) return;
    std::string reason;
    bool hasTable = false;
    bool readable = false;
    // Without a write-ahead log the main file holds everything, and is read as it is, without
    // the lock file a reader would make (and leave read-only behind). A log that holds
    // commits needs that lock file; the main file alone is the last way in.
    std::error_code ec;
    fs::path wal = WithSuffix(file_, "-wal");
    bool walHasCommits =
        DataFolder::KindOf(wal) == DataFolder::EntryKind::File && fs::file_size(wal, ec) > 0 && !ec;
    std::vector<bool> ways =
        walHasCommits ? std::vector<bool>{false, true} : std::vector<bool>{true};
    for (bool immutable : ways) {
        if (OpenReader(immutable) && CheckContents(hasTable, reason) == OpenResult::Ok) {
            readable = true;
            break;
        }
        if (db_ == nullptr) reason = "cannot open the database";
    }
    if (readable && hasTable) readable = LoadRows(reason);
    if (!readable)
        Debug::LogError(std::string(kLogPrefix) + "cannot read the saved values of " +
                        file_.string() + " (" + reason + ")");
    Close();
}

bool PrefsDatabase::RunOnce(const char* sql) {
    SqliteStatement statement(db_, sql);
    if (!statement.IsValid()) return false;
    int code;
    while ((code = statement.Step()) == SQLITE_ROW) {
    }
    return code == SQLITE_DONE;
}

// Only a file that is our own (one "prefs" table with key, type and value) is used;
// anything else is treated like a damaged file. Errors that say nothing about the
// contents (no permission, locked, out of space) are classified as such instead.
PrefsDatabase::OpenResult PrefsDatabase::CheckContents(bool& hasTable, std::string& reason) {
    SqliteStatement check(db_, "PRAGMA quick_check");
    int code = check.IsValid() ? check.Step() : sqlite3_errcode(db_);
    if (code != SQLITE_ROW) return Classify(code, reason);
    if (std::string verdict = ColumnText(check.Handle(), 0); verdict != "ok") {
        reason = "integrity check failed: " + verdict;
        return OpenResult::Unreadable;
    }
    check = {};

    SqliteStatement tables(db_, "SELECT name FROM sqlite_master WHERE type = 'table'");
    hasTable = false;
    while ((code = tables.IsValid() ? tables.Step() : sqlite3_errcode(db_)) == SQLITE_ROW) {
        if (std::string name = ColumnText(tables.Handle(), 0); name != "prefs") {
            reason = "unexpected table " + name;
            return OpenResult::Unreadable;
        }
        hasTable = true;
    }
    if (code != SQLITE_DONE) return Classify(code, reason);
    tables = {};
    if (!hasTable) return OpenResult::Ok;

    SqliteStatement columns(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
    std::string names;
    while ((code = columns.IsValid() ? columns.Step() : sqlite3_errcode(db_)) == SQLITE_ROW)
        names += ColumnText(columns.Handle(), 0) + ",";
    if (code != SQLITE_DONE) return Classify(code, reason);
    if (names != "key,type,value,") {
        reason = "unexpected layout of the prefs table (" + names + ")";
        return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
}

bool PrefsDatabase::LoadRows(std::string& reason) {
    SqliteStatement rows(db_, "SELECT key, type, value FROM prefs");
    if (!rows.IsValid()) {
        reason = SqliteError();
        return false;
    }
    int code;
    while ((code = rows.Step()) == SQLITE_ROW) {
        std::string key = ColumnText(rows.Handle(), 0);
        std::string why;
        if (auto value = ReadValue(rows.Handle(), why))
            loaded_.insert_or_assign(std::move(key), std::move(*value));
        else if (why == "unreadable")
            Debug::LogError(std::string(kLogPrefix) + "ignoring the unreadable value of key \"" +
                            key + "\" in " + file_.string());
        else
            Debug::LogError(std::string(kLogPrefix) + "ignoring the value of key \"" + key +
                            "\" in " + file_.string() + ": " + why + "; it reads as missing");
    }
    if (code != SQLITE_DONE) {
        reason = SqliteError();
        return false;
    }
    return true;
}

bool PrefsDatabase::PrepareStatements() {
    upsert_ = SqliteStatement(db_,
                              "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                              "value = excluded.value");
    deleteOne_ = SqliteStatement(db_, "DELETE FROM prefs WHERE key = ?1");
    deleteAll_ = SqliteStatement(db_, "DELETE FROM prefs");
    begin_ = SqliteStatement(db_, "BEGIN IMMEDIATE");
    commit_ = SqliteStatement(db_, "COMMIT");
    rollback_ = SqliteStatement(db_, "ROLLBACK");
    return upsert_.IsValid() && deleteOne_.IsValid() && deleteAll_.IsValid() && begin_.IsValid() &&
           commit_.IsValid() && rollback_.IsValid();
}

// The damaged file (and its log and shared-memory files) keeps its bytes under a new
// name, so whatever it still holds can be recovered by hand.
bool PrefsDatabase::MoveAside(const std::string& reason) {
    Close();
    std::string error;
    std::optional<fs::path> aside = DataFolder::MoveAside(file_, "corrupt", error);
    if (!aside) {
        Debug::LogError(std::string(kLogPrefix) + "cannot read " + file_.string() + " (" + reason +
                        ") and cannot move it aside (" + error + "); the file is left as it is");
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (DataFolder::KindOf(WithSuffix(file_, suffix)) == DataFolder::EntryKind::File)
            fs::rename(WithSuffix(file_, suffix), WithSuffix(*aside, suffix), ignored);
    }
    Debug::LogError(std::string(kLogPrefix) + "cannot read " + file_.string() + " (" + reason +
                    "); moved it aside to " + aside->string() + " and started empty settings");
    return true;
}

bool PrefsDatabase::WriteValue(const std::string& key, const PrefValue& value) {
    upsert_.BindText(1, key);
    upsert_.BindInt(2, static_cast<int>(TypeOf(value)));
    if (auto* i = std::get_if<int>(&value)) upsert_.BindInt(3, *i);
    if (auto* f = std::get_if<float>(&value)) upsert_.BindDouble(3, *f);
    if (auto* s = std::get_if<std::string>(&value)) upsert_.BindText(3, *s);
    bool ok = upsert_.Step() == SQLITE_DONE;
    upsert_.Reset();
    return ok;
}

bool PrefsDatabase::DeleteValue(const std::string& key) {
    deleteOne_.BindText(1, key);
    bool ok = deleteOne_.Step() == SQLITE_DONE;
    deleteOne_.Reset();
    return ok;
}

bool PrefsDatabase::ApplyChanges(const PrefsChanges& changes) {
    if (changes.clearAll) {
        bool ok = deleteAll_.Step() == SQLITE_DONE;
        deleteAll_.Reset();
        if (!ok) return false;
    }
    if (changes.dirtyKeys == nullptr) return true;
    for (const std::string& key : *changes.dirtyKeys) {
        auto found = changes.values->find(key);
        bool ok =
            found != changes.values->end() ? WriteValue(key, found->second) : DeleteValue(key);
        if (!ok) return false;
    }
    return true;
}

bool PrefsDatabase::Write(const PrefsChanges& changes) {
    if (db_ == nullptr) return false;
    bool begun = begin_.Step() == SQLITE_DONE;
    begin_.Reset();
    bool ok = begun && ApplyChanges(changes);
    if (ok) {
        ok = commit_.Step() == SQLITE_DONE;
        commit_.Reset();
    }
    if (!ok) {
        lastError_ = SqliteError();
        if (begun && sqlite3_get_autocommit(db_) == 0) {
            rollback_.Step();
            rollback_.Reset();
        }
    }
    return ok;
}

}  // namespace engine
