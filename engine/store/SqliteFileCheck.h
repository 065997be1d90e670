#pragma once
// What is looked at before a SQLite file of the data folder is opened, so that
// opening never follows a link out of the folder and never quietly turns
// somebody else's file into an empty database. Links, devices and pipes under
// the database's name or the names of its companion files (-wal, -shm,
// -journal) are moved aside with a logged error; a link's target is left alone.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class SqliteFileState {
    Missing,       // nothing there: opening creates a new database
    Database,      // a plain file that starts as a SQLite database does (or is empty)
    NotADatabase,  // a plain file that is not a SQLite database: `reason` says why
    Blocked,       // a folder, or something foreign that could not be moved aside: do not
                   // open it (`reason`)
};

struct SqliteFileCheck {
    SqliteFileState state = SqliteFileState::Missing;
    std::string reason;
};

// `logPrefix` starts the logged lines ("Settings store: ").
SqliteFileCheck CheckSqliteFile(const std::filesystem::path& file, std::string_view logPrefix);

}  // namespace engine
