// Files in the data folder that are not the store's own: links are never
// followed, out-of-range rows are read as missing, and nothing is rewritten.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/StoreFiles.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

using store_files::FilesStartingWith;
using store_files::ReadFile;
using store_files::RunSql;

// Returns the first column of the first row as text, or "(none)" if the file cannot be opened, the
// statement is not valid or there is no row. The file is opened read-only, so that looking at it
// cannot change what the test is about to check.
std::string QueryOne(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out = "(none)";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &row, nullptr);
        if (row && sqlite3_step(row) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // Must come before sqlite3_close, which refuses to close a connection that still has a
        // statement. The column text belongs to the statement too, so it is copied into the result
        // first.
        sqlite3_finalize(row);
    }
    // Runs after a failed open as well, because SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return out;
}

// One foreign link to plant in an otherwise empty data folder, either in place of the database or
// of its write-ahead log.
struct LinkCase {
    const char* name;
    const char* linkName;  // which name in the data folder is the link
    // Makes the link's target (outside the data folder) and returns it.
    std::function<fs::path(const fs::path& outside)> target;
};

TEST(SettingsStoreForeignFileTest, LinksAreMovedAsideAndTheirTargetsLeftAlone) {
    const std::vector<LinkCase> cases = {
        {"link to a file outside", "prefs.db",
         [](const fs::path& outside) {
             std::ofstream(outside / "precious.txt") << "do not touch";
             return outside / "precious.txt";
         }},
        {"link to a database outside", "prefs.db",
         [](const fs::path& outside) {
             // A valid store table with a "coins" row, so a store that followed the link would
             // find the key and fail the HasKey check below.
             RunSql(outside / "other.db",
                    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                    "value); INSERT INTO prefs VALUES ('coins', 1, 77);");
             return outside / "other.db";
         }},
        {"dangling link", "prefs.db", [](const fs::path& outside) { return outside / "nothing"; }},
        {"link to /dev/null", "prefs.db", [](const fs::path&) { return fs::path("/dev/null"); }},
        {"write-ahead log linked outside", "prefs.db-wal",
         [](const fs::path& outside) {
             // SQLite derives the log's name from the database's, so a link under that name could
             // lead its writes outside even though prefs.db itself is fine.
             std::ofstream(outside / "log.txt") << "not a log";
             return outside / "log.txt";
         }},
    };
    // Other programs may have left such files on the machine, so their absence is checked at the
    // end only if neither was there at the start.
    const bool devNullJournalBefore =
        fs::exists("/dev/null-journal") || fs::exists("/dev/null-wal");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir folder, outside;
        fs::path target = c.target(outside.fsPath());
        // Noted before the store opens. For the dangling link it is false and must stay false,
        // since opening a database through the link could create the target.
        const bool targetExisted = fs::exists(target);
        const std::string targetBytes = targetExisted ? ReadFile(target) : "";
        fs::create_symlink(target, folder.fsPath() / c.linkName);

        LogCapture log;
        {
            // The inner scope closes the store before the files are checked. Reading the 5 back
            // with a second store further down shows that it reached the new file and not just
            // memory.
            SettingsStore store(folder.path());
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_FALSE(store.HasKey("coins")) << "read through the link";
            store.SetInt("coins", 5);
            EXPECT_TRUE(store.Save());
        }
        EXPECT_TRUE(log.containsPart(std::string(c.linkName) + " is a symbolic link"));
        EXPECT_EQ(fs::exists(target), targetExisted);
        if (targetExisted && target != "/dev/null") {
            EXPECT_EQ(ReadFile(target), targetBytes);
        }
        // symlink_status looks at the entry itself; with fs::status a link to a regular file would
        // pass too.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.fsPath() / "prefs.db")));
        auto aside = FilesStartingWith(folder.fsPath(), std::string(c.linkName) + ".foreign-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::read_symlink(aside[0]), target) << "the link itself is kept as it was";
        EXPECT_EQ(SettingsStore(folder.path()).GetInt("coins"), 5);
    }
    if (!devNullJournalBefore) {
        EXPECT_FALSE(fs::exists("/dev/null-journal"));
        EXPECT_FALSE(fs::exists("/dev/null-wal"));
    }
}

TEST(SettingsStoreForeignFileTest, ValuesBeyondTheirTypeReadAsMissingAndStayInTheFile) {
    struct Case {
        const char* key;
        const char* row;  // type and value, as SQL
        const char* logged;
    };
    // The first value is the largest 64-bit integer, and the second is one below the smallest
    // 32-bit int, -2147483648. 1e39 is a normal double but beyond the largest float, about 3.4e38,
    // and -9e999 exceeds even a double, so SQLite reads it as minus infinity.
    const std::vector<Case> cases = {
        {"coins", "1, 9223372036854775807", "9223372036854775807 does not fit a 32-bit int"},
        {"stars", "1, -2147483649", "-2147483649 does not fit a 32-bit int"},
        {"fuel", "2, 1e39", "is not a finite float"},
        {"highscore", "2, -9e999", "is not a finite float"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        testing_support::TempDir folder;
        {
            // This store creates the table that the row is inserted into, and its two good values
            // show later that one bad row does not spoil the others. It is closed before the SQL
            // runs.
            SettingsStore store(folder.path());
            store.SetInt("w1count", 3);
            store.SetFloat("volume", 0.5f);
            store.Save();
        }
        fs::path file = folder.fsPath() / "prefs.db";
        RunSql(file, std::string("INSERT INTO prefs VALUES ('") + c.key + "', " + c.row + ");");
        LogCapture log;
        {
            // Closed before the row is counted, so a rewrite on closing would be noticed as well.
            SettingsStore store(folder.path());
            EXPECT_FALSE(store.HasKey(c.key));
            EXPECT_EQ(store.GetInt("w1count"), 3);
            EXPECT_EQ(store.GetFloat("volume"), 0.5f);
        }
        EXPECT_TRUE(log.containsPart(std::string("ignoring the value of key \"") + c.key + "\""));
        EXPECT_TRUE(log.containsPart(c.logged));
        // Reading changed nothing: the row is as it was, for whoever wants to look at it.
        EXPECT_EQ(
            QueryOne(file, std::string("SELECT count(*) FROM prefs WHERE key = '") + c.key + "'"),
            "1");
    }
}

}  // namespace
}  // namespace engine
