// What happens when prefs.db cannot be used: nothing is lost, nothing crashes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/engine/store/StoreFiles.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

using store_files::ReadFile;
using store_files::RunSql;
using store_files::WriteFile;

// Lists the files that a recovery has renamed, recognised by the prefix of their new name.
std::vector<fs::path> AsideFiles(const fs::path& folder) {
    return store_files::FilesStartingWith(folder, "prefs.db.corrupt-");
}

// A real store file whose second page is overwritten, so the header still looks right.
void DamagePages(const fs::path& folder) {
    {
        SettingsStore store(folder.string());
        // 400 rows make the file longer than the two 4096-byte blocks needed below, which the size
        // check confirms.
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), "value");
        store.Save();
    }
    std::string bytes = ReadFile(folder / "prefs.db");
    ASSERT_GT(bytes.size(), 8192u);
    // Leaves bytes 0 to 4095, with the header, as they are. The cast keeps the low byte of i * 37,
    // so the block starts with 0, 37, 74 and so on, which is varied but the same on every run.
    for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(i * 37);
    WriteFile(folder / "prefs.db", bytes);
}

// One way to spoil prefs.db; make is called on an empty folder before the store opens.
struct BrokenFile {
    const char* name;
    std::function<void(const fs::path& folder)> make;
};

TEST(SettingsStoreRecoveryTest, UnreadableFileIsMovedAsideUntouchedAndANewStoreStarts) {
    // Covers files that are no database at all, valid databases with other tables, and a store
    // that is damaged behind a good header. All must be handled alike.
    const std::vector<BrokenFile> cases = {
        {"garbage bytes",
         [](const fs::path& f) { WriteFile(f / "prefs.db", std::string(3000, '\x5a') + "junk"); }},
        {"one byte", [](const fs::path& f) { WriteFile(f / "prefs.db", "x"); }},
        {"a database header cut short",
         [](const fs::path& f) {
             // The explicit length keeps the zero byte that ends the 16-byte header text; without
             // it the string would stop at 15.
             WriteFile(f / "prefs.db", std::string("SQLite format 3\0", 16));
         }},
        {"wrong schema",
         [](const fs::path& f) { RunSql(f / "prefs.db", "CREATE TABLE prefs (name TEXT);"); }},
        {"foreign database",
         [](const fs::path& f) { RunSql(f / "prefs.db", "CREATE TABLE scores (v INTEGER);"); }},
        {"damaged pages", DamagePages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir folder;
        c.make(folder.fsPath());
        // Read before the store opens, to compare with the moved-aside file later.
        const std::string original = ReadFile(folder.fsPath() / "prefs.db");

        LogCapture log;
        {
            SettingsStore store(folder.path());
            EXPECT_TRUE(store.IsPersistent());
            // The damaged store did contain key1, so this shows that the new store starts empty
            // and does not salvage part of the old one.
            EXPECT_FALSE(store.HasKey("key1"));
            store.SetInt("fresh", 5);
            EXPECT_TRUE(store.Save());
        }
        auto aside = AsideFiles(folder.fsPath());
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE, so a mismatch prints the message and not the bytes of both
        // files.
        EXPECT_TRUE(ReadFile(aside[0]) == original) << "the moved-aside file was changed";
        EXPECT_TRUE(log.containsPart("moved it aside to " + aside[0].string()));
        EXPECT_TRUE(log.containsPart("cannot read " + (folder.fsPath() / "prefs.db").string()));
        EXPECT_EQ(log.lines().at(0).level, LogLevel::Error);
        EXPECT_EQ(SettingsStore(folder.path()).GetInt("fresh"), 5);
    }
}

TEST(SettingsStoreRecoveryTest, SecondRecoveryDoesNotReplaceTheFirstMovedAsideFile) {
    testing_support::TempDir folder;
    WriteFile(folder.fsPath() / "prefs.db", "first garbage, long enough to be a header or not");
    { SettingsStore store(folder.path()); }
    WriteFile(folder.fsPath() / "prefs.db", "second garbage, equally not a database at all..");
    { SettingsStore store(folder.path()); }
    // The recoveries run back to back, so a name made only from a coarse clock could repeat, and
    // the second rename would then replace the first file.
    EXPECT_EQ(AsideFiles(folder.fsPath()).size(), 2u);
}

TEST(SettingsStoreRecoveryTest, UnreadableRowIsSkippedWithAnErrorAndTheRestLoads) {
    testing_support::TempDir folder;
    {
        SettingsStore store(folder.path());
        store.SetInt("good", 3);
        store.Save();
    }
    // Type 9 is none the store knows, and "mixed" is marked as an int but holds a text.
    RunSql(folder.fsPath() / "prefs.db",
           "INSERT INTO prefs (key, type, value) VALUES ('bad', 9, 'x'), ('mixed', 1, 'text');");
    LogCapture log;
    SettingsStore store(folder.path());
    EXPECT_EQ(store.GetInt("good"), 3);
    EXPECT_FALSE(store.HasKey("bad"));
    EXPECT_EQ(store.GetInt("mixed"), 0);
    EXPECT_TRUE(log.containsPart("ignoring the unreadable value of key \"bad\""));
    // Bad rows alone do not condemn the file: it stays in place and the good row is loaded from
    // it.
    EXPECT_TRUE(AsideFiles(folder.fsPath()).empty());
}

TEST(SettingsStoreRecoveryTest, UnusableFolderKeepsSettingsInMemoryWithALoggedError) {
    testing_support::TempDir folder;
    WriteFile(folder.fsPath() / "not-a-folder", "x");
    // Lies below a regular file, so the directory cannot be created whatever rights the user has.
    const std::string dataDir = (folder.fsPath() / "not-a-folder" / "data").string();
    LogCapture log;
    SettingsStore store(dataDir);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.containsPart("settings are kept in memory only"));
    store.SetInt("coins", 4);
    EXPECT_EQ(store.GetInt("coins"), 4);
    // Values can be set and read as usual, and only the false from Save tells the caller that they
    // will not last.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadFile(folder.fsPath() / "not-a-folder"), "x");
}

}  // namespace
}  // namespace engine
