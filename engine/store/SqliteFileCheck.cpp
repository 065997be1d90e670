/*
 * Decides from directory entries first, and leading bytes second, whether a path may be handed to
 * SQLite. CheckSqliteFile clears the database's name and its three companion names, then sorts
 * what is left under the main name: a missing entry or a folder is answered at once, anything else
 * goes to CheckHeader. File contents are only read here, not changed.
 */
#include "engine/store/SqliteFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Every SQLite database file starts with these 16 bytes, and its header is 100 bytes long.
constexpr char kHeader[] = "SQLite format 3";
constexpr std::size_t kHeaderSize = 100;

// Moves a link, device or pipe at `path` aside; false when it is still there.
bool MoveForeignAside(const fs::path& path, std::string_view logPrefix, std::string& reason) {
    DataFolder::EntryKind kind = DataFolder::KindOf(path);
    if (kind != DataFolder::EntryKind::Link && kind != DataFolder::EntryKind::Other) return true;
    const char* what = kind == DataFolder::EntryKind::Link ? "a symbolic link" : "not a plain file";
    std::string error;
    if (auto aside = DataFolder::MoveAside(path, "foreign", error)) {
        Debug::LogError(std::string(logPrefix) + path.string() + " is " + what +
                        ", not the game's own file; moved it aside to " + aside->string() +
                        " (a link's target is left alone) and using a new file under the name");
        return true;
    }
    reason = path.string() + " is " + what + " and cannot be moved aside: " + error;
    return false;
}

SqliteFileCheck CheckHeader(const fs::path& file) {
    // O_NOFOLLOW makes the open fail if a link took the name after the kind check, and O_NONBLOCK
    // keeps it from waiting on a pipe without a writer.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {SqliteFileState::Database, {}};  // opening will say what is wrong
    struct stat info {};
    // 16 bytes: the 15 characters and the terminating zero, which belongs to the signature too.
    char header[sizeof kHeader] = {};
    bool statOk = ::fstat(fd, &info) == 0;
    ssize_t got = statOk && info.st_size > 0 ? ::pread(fd, header, sizeof header, 0) : 0;
    ::close(fd);
    // SQLite takes a zero-length file for a new database, so empty is accepted.
    if (!statOk || info.st_size == 0) return {SqliteFileState::Database, {}};
    // Size is tested before content: 40 bytes starting with the right signature are still refused.
    if (static_cast<std::size_t>(info.st_size) < kHeaderSize)
        return {SqliteFileState::NotADatabase,
                "too short for a database: " + std::to_string(info.st_size) +
                    (info.st_size == 1 ? " byte" : " bytes")};
    if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, kHeader, sizeof header))
        return {SqliteFileState::NotADatabase, "not a SQLite database"};
    return {SqliteFileState::Database, {}};
}

}  // namespace

SqliteFileCheck CheckSqliteFile(const fs::path& file, std::string_view logPrefix) {
    SqliteFileCheck check;
    // The empty suffix is the database itself. The first failure ends the loop, and entries
    // already moved stay moved.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (!MoveForeignAside(file.string() + suffix, logPrefix, check.reason))
            return {SqliteFileState::Blocked, check.reason};
    switch (DataFolder::KindOf(file)) {
        case DataFolder::EntryKind::Missing:
            return check;
        case DataFolder::EntryKind::Folder:
            return {SqliteFileState::Blocked, "a folder has the database's name"};
        default:
            return CheckHeader(file);
    }
}

}  // namespace engine
