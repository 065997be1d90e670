#pragma once
// The local record of everything the app sent to the app services: the file
// events.db (SQLite, write-ahead log) in the data folder. Append never touches
// the disk: a writer thread takes whatever has piled up and commits it in one
// transaction, so no frame waits for the file. A killed process loses at most
// the batch that was being written; committed rows stay and the file stays whole.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "services/appservices/EventRecord.h"

struct sqlite3;

namespace services {

class EventStore {
public:
    static constexpr const char* kFileName = "events.db";

    explicit EventStore(std::filesystem::path file);
    // Commits what is still pending before it returns.
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    void Append(EventRecord record);
    // Waits until every record appended before the call is committed (or refused, logged);
    // false when some could not be written.
    bool Flush();
    const std::filesystem::path& File() const { return file_; }

    // The parameters column: a JSON object (name -> text or number).
    static std::string ParametersText(const std::vector<EventParameter>& parameters);

private:
    void Run();
    bool Open();
    bool OpenOnce(std::string& reason, bool& unreadable);
    void MoveAside(const std::string& reason);
    bool WriteBatch(const std::vector<EventRecord>& batch);
    void Close();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable committed_;
    std::vector<EventRecord> pending_;
    std::uint64_t appended_ = 0;
    std::uint64_t handled_ = 0;
    bool lastBatchFailed_ = false;
    bool stop_ = false;
    std::thread writer_;
};

}  // namespace services
