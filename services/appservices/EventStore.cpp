/*
 * Writes event records to an SQLite file from one background thread, so callers of Append do not
 * wait for the disk. Append queues under the mutex; Run swaps out the whole queue and writes it as
 * one transaction. Flush compares running totals to learn when earlier records have been dealt
 * with. The database handle belongs to the writer thread until the destructor has joined it. If
 * the file cannot be used, records are still taken and counted but dropped.
 */
#include "services/appservices/EventStore.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SqliteFileCheck.h"
#include "engine/store/SqliteStatement.h"

namespace services {
namespace fs = std::filesystem;

namespace {

constexpr const char* kLogPrefix = "Event store: ";

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time_ms INTEGER NOT NULL,"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " parameters TEXT NOT NULL)";

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Extended codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is 11,
// SQLITE_CORRUPT.
bool IsUnreadable(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

}  // namespace

// The thread enters Run at once, so the members Run touches must be initialised before writer_.
// Opening the file happens on that thread too.
EventStore::EventStore(fs::path file) : file_(std::move(file)), writer_([this] { Run(); }) {}

// Joining comes before Close because the writer first drains what is queued and needs the handle
// for it.
EventStore::~EventStore() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
    Close();
}

void EventStore::Append(EventRecord record) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(record));
        ++appended_;
    }
    wake_.notify_one();
}

bool EventStore::Flush() {
    std::unique_lock lock(mutex_);
    // Fixes the goal at the time of the call: with 7 appended and 5 handled it waits for 7, and
    // later appends do not prolong the wait. The result reflects the most recent batch.
    std::uint64_t target = appended_;
    committed_.wait(lock, [&] { return handled_ >= target; });
    return !lastBatchFailed_;
}

// Builds one compact JSON object, "{}" for an empty list. When a name occurs twice, the later
// value replaces the earlier.
std::string EventStore::ParametersText(const std::vector<EventParameter>& parameters) {
    nlohmann::json object = nlohmann::json::object();
    for (const EventParameter& p : parameters)
        std::visit([&](const auto& v) { object[p.name] = v; }, p.value);
    // Texts come from anywhere; bytes that are not UTF-8 are replaced instead of throwing.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void EventStore::Run() {
    bool usable = Open();
    std::vector<EventRecord> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
        // Waking with nothing queued means stop_ is set; with records left, the loop writes them
        // before it ends.
        if (pending_.empty()) return;
        batch.swap(pending_);
        // Unlocked during the write, so Append can go on filling pending_.
        lock.unlock();
        bool written = usable && WriteBatch(batch);
        std::size_t count = batch.size();
        batch.clear();
        lock.lock();
        // Failed batches count as handled too, otherwise Flush would wait forever.
        handled_ += count;
        lastBatchFailed_ = !written;
        committed_.notify_all();
    }
}

bool EventStore::Open() {
    std::string reason;
    bool unreadable = false;
    // Only an unreadable file is moved away and retried, once. A blocked path or another error
    // leaves the file where it is.
    if (!OpenOnce(reason, unreadable) && unreadable) {
        MoveAside(reason);
        OpenOnce(reason, unreadable);
    }
    if (db_ == nullptr)
        engine::Debug::LogError(std::string(kLogPrefix) + "cannot use " + file_.string() + " (" +
                                reason + "); events of this run are not kept");
    return db_ != nullptr;
}

bool EventStore::OpenOnce(std::string& reason, bool& unreadable) {
    Close();
    engine::SqliteFileCheck check = engine::CheckSqliteFile(file_, kLogPrefix);
    if (check.state == engine::SqliteFileState::Blocked ||
        check.state == engine::SqliteFileState::NotADatabase) {
        reason = check.reason;
        unreadable = check.state == engine::SqliteFileState::NotADatabase;
        return false;
    }
    int code = sqlite3_open_v2(
        file_.c_str(), &db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
        nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 5000);
        // WAL with synchronous=NORMAL: a committed batch survives the process being killed.
        if (Exec(db_, "PRAGMA journal_mode=WAL") && Exec(db_, "PRAGMA synchronous=NORMAL") &&
            Exec(db_, kCreateTable))
            return true;
        // The code and message must be read before Close, which drops the handle that holds them.
        code = sqlite3_extended_errcode(db_);
    }
    reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    unreadable = IsUnreadable(code);
    Close();
    return false;
}

void EventStore::MoveAside(const std::string& reason) {
    std::string error;
    std::optional<fs::path> aside = engine::DataFolder::MoveAside(file_, "corrupt", error);
    if (!aside) {
        engine::Debug::LogError(std::string(kLogPrefix) + file_.string() + " is unreadable (" +
                                reason + ") and could not be moved aside: " + error);
        return;
    }
    // SQLite finds these side files by the database's name, so they follow it; left behind, they
    // could be matched with the new file. Rename errors are ignored.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (engine::DataFolder::KindOf(file_.string() + suffix) ==
            engine::DataFolder::EntryKind::File)
            fs::rename(file_.string() + suffix, aside->string() + suffix, ignored);
    }
    engine::Debug::LogError(std::string(kLogPrefix) + file_.string() + " is unreadable (" + reason +
                            "); kept as " + aside->string() + ", starting a new one");
}

// One transaction covers the batch, so either all its records are stored or none. Preparing the
// statement first means a failure there leaves no transaction open.
bool EventStore::WriteBatch(const std::vector<EventRecord>& batch) {
    engine::SqliteStatement insert(
        db_, "INSERT INTO events (time_ms, kind, name, parameters) VALUES (?, ?, ?, ?)");
    if (!insert.IsValid() || !Exec(db_, "BEGIN")) {
        engine::Debug::LogError(std::string(kLogPrefix) + "cannot write: " + sqlite3_errmsg(db_));
        return false;
    }
    for (const EventRecord& record : batch) {
        sqlite3_bind_int64(insert.Handle(), 1, record.timeMs);
        insert.BindText(2, record.kind);
        insert.BindText(3, record.name);
        insert.BindText(4, ParametersText(record.parameters));
        int code = insert.Step();
        // Reset before the check, so the statement is no longer active when ROLLBACK runs and is
        // ready for the next record.
        insert.Reset();
        if (code != SQLITE_DONE) {
            engine::Debug::LogError(std::string(kLogPrefix) + "cannot write " +
                                    std::to_string(batch.size()) +
                                    " records: " + sqlite3_errmsg(db_));
            Exec(db_, "ROLLBACK");
            return false;
        }
    }
    if (Exec(db_, "COMMIT")) return true;
    engine::Debug::LogError(std::string(kLogPrefix) + "cannot commit: " + sqlite3_errmsg(db_));
    Exec(db_, "ROLLBACK");
    return false;
}

// Clearing the handle makes repeated calls harmless and lets Open use null to mean that opening
// failed.
void EventStore::Close() {
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace services
