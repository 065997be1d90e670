#include "engine/store/PrefsDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kLogPrefix = "Settings store: ";

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A name next to the file that is not taken yet, so an earlier moved-aside copy is never replaced.
fs::path FreeAsideName(const fs::path& file) {
    std::string base = file.string() + ".corrupt-" + Timestamp();
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    return file.string() + suffix;
}

std::optional<PrefValue> ReadValue(sqlite3_stmt* row) {
    int column = sqlite3_column_type(row, 2);
    switch (static_cast<PrefType>(sqlite3_column_int(row, 1))) {
        case PrefType::Int:
            if (column != SQLITE_INTEGER) return std::nullopt;
            return PrefValue(sqlite3_column_int(row, 2));
        case PrefType::Float:
            if (column != SQLITE_FLOAT && column != SQLITE_INTEGER) return std::nullopt;
            return PrefValue(static_cast<float>(sqlite3_column_double(row, 2)));
        case PrefType::String: {
            if (column != SQLITE_TEXT) return std::nullopt;
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            return PrefValue(std::string(text ? text : "", sqlite3_column_bytes(row, 2)));
        }
    }
    return std::nullopt;
}

std::string ColumnText(sqlite3_stmt* row, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return std::string(text ? text : "", sqlite3_column_bytes(row, column));
}

}  // namespace

PrefsDatabase::PrefsDatabase(fs::path file) : file_(std::move(file)) {
    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Unreadable) {
        Close();
        result = MoveAside(reason) ? TryOpen(reason) : OpenResult::Unavailable;
    }
    if (result != OpenResult::Ok) {
        Debug::LogError(std::string(kLogPrefix) + "cannot use " + file_.string() + " (" + reason +
                        "); settings are kept in memory only and will not be saved");
        Close();
        loaded_.clear();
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

std::string PrefsDatabase::LastError() const {
    return db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open the database";
}

PrefsDatabase::OpenResult PrefsDatabase::Classify(int code, std::string& reason) const {
    reason = LastError();
    int primary = code & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT)
        return OpenResult::Unreadable;
    return OpenResult::Unavailable;
}

PrefsDatabase::OpenResult PrefsDatabase::TryOpen(std::string& reason) {
    Close();
    loaded_.clear();
    int code =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return Classify(code, reason);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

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
    if (!hasTable &&
        !RunOnce(
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"))
        return Classify(sqlite3_errcode(db_), reason);
    if (!LoadRows(reason)) return OpenResult::Unreadable;
    if (!PrepareStatements()) return Classify(sqlite3_errcode(db_), reason);
    return OpenResult::Ok;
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
        reason = LastError();
        return false;
    }
    int code;
    while ((code = rows.Step()) == SQLITE_ROW) {
        std::string key = ColumnText(rows.Handle(), 0);
        if (auto value = ReadValue(rows.Handle()))
            loaded_.insert_or_assign(std::move(key), std::move(*value));
        else
            Debug::LogError(std::string(kLogPrefix) + "ignoring the unreadable value of key \"" +
                            key + "\" in " + file_.string());
    }
    if (code != SQLITE_DONE) {
        reason = LastError();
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
    fs::path aside = FreeAsideName(file_);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        Debug::LogError(std::string(kLogPrefix) + "cannot read " + file_.string() + " (" + reason +
                        ") and cannot move it aside to " + aside.string() + " (" + ec.message() +
                        "); the file is left as it is");
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(WithSuffix(file_, suffix), ignored))
            fs::rename(WithSuffix(file_, suffix), WithSuffix(aside, suffix), ignored);
    }
    Debug::LogError(std::string(kLogPrefix) + "cannot read " + file_.string() + " (" + reason +
                    "); moved it aside to " + aside.string() + " and started empty settings");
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
        std::string error = LastError();
        if (begun && sqlite3_get_autocommit(db_) == 0) {
            rollback_.Step();
            rollback_.Reset();
        }
        Debug::LogError(std::string(kLogPrefix) + "cannot save to " + file_.string() + " (" +
                        error + "); the changes stay in memory");
    }
    return ok;
}

}  // namespace engine
