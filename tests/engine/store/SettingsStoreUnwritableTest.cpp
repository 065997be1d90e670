// A store whose file cannot be written (a read-only folder or file, a full disk)
// keeps what it read in play, says so once, and saves as soon as it can again.
// Each case runs in a child: as a plain user (root may write anything) or under
// a file-size limit that makes every write fail as a full disk does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using testing_support::Privileges;

// Ends the enclosing function with the text of the failed condition, so it fits only functions
// that return a string. The child hands that text back to the parent, where the test reports it.
// The do-while makes the macro a single statement that takes a semicolon.
#define CHECK_THAT(condition)                                        \
    do {                                                             \
        if (!(condition)) return std::string("failed: " #condition); \
    } while (0)

// A data folder with saved progress, owned by the user the child runs as.
void SaveProgress(const testing_support::TempDir& folder) {
    {
        // The inner scope destroys the store before the files are listed, so the change of owner
        // meets the folder as a closed store leaves it.
        SettingsStore store(folder.path());
        store.SetInt("coins", 1500);
        store.SetString("firebase_user_id", "7d1c0b2e-0000-4000-8000-000000000001");
        ASSERT_TRUE(store.Save());
    }
    // The iterator yields what is in the folder but not the folder itself, which is why that gets
    // its own chown below. The child must own both, since a plain user may change the mode only of
    // what it owns.
    for (const auto& entry : fs::recursive_directory_iterator(folder.fsPath()))
        ASSERT_EQ(::chown(entry.path().c_str(), testing_support::UnprivilegedUid(),
                          testing_support::UnprivilegedGid()),
                  0);
    ASSERT_EQ(::chown(folder.path().c_str(), testing_support::UnprivilegedUid(),
                      testing_support::UnprivilegedGid()),
              0);
}

// One way to make saving fail and the way to lift it again. The block step runs before the child
// opens its store, the unblock step after two failed saves.
struct Unwritable {
    const char* name;
    Privileges privileges;
    std::function<void(const fs::path& folder)> block;    // in the child
    std::function<void(const fs::path& folder)> unblock;  // in the child
};

TEST(SettingsStoreUnwritableTest, SavedValuesStayInPlayAndSavingResumes) {
    // Builds a step that applies the given mode. The mode is captured by value because the step
    // runs long after this call has returned.
    auto setMode = [](fs::perms mode) {
        return [mode](const fs::path& folder) { fs::permissions(folder, mode); };
    };
    const auto readWrite = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    // Read and execute without write: the files inside can still be found and read, but none can
    // be created or removed.
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const std::vector<Unwritable> cases = {
        {"read-only folder", Privileges::Drop, setMode(readOnly), setMode(readWrite)},
        {"read-only file", Privileges::Drop,
         [](const fs::path& folder) {
             fs::permissions(folder / "prefs.db", fs::perms::owner_read);
         },
         [](const fs::path& folder) {
             fs::permissions(folder / "prefs.db", fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"read-only file that is then deleted", Privileges::Drop,
         [](const fs::path& folder) {
             fs::permissions(folder / "prefs.db", fs::perms::owner_read);
         },
         [](const fs::path& folder) {
             // The database goes together with its write-ahead log and shared-memory file, so the
             // next save has to start from nothing. Removing a name that does not exist is no
             // error here.
             for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"})
                 fs::remove(folder / name);
         }},
        {"full disk", Privileges::Keep,
         [](const fs::path&) {
             ::signal(SIGXFSZ, SIG_IGN);
             // With a soft limit of 0 a write that would grow a file fails, and ignoring SIGXFSZ
             // turns what would kill the process into an error code. The hard limit stays
             // unlimited so that the soft one can be raised again.
             rlimit none{0, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &none);
         },
         [](const fs::path&) {
             rlimit any{RLIM_INFINITY, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &any);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir folder;
        SaveProgress(folder);
        std::string failure = testing_support::RunInChild(
            [&]() -> std::string {
                c.block(folder.fsPath());
                // Capturing starts before the store opens, so an error logged while opening counts
                // towards the single one allowed below.
                LogCapture log;
                SettingsStore store(folder.path());
                CHECK_THAT(store.GetInt("coins") == 1500);
                CHECK_THAT(store.GetString("firebase_user_id") ==
                           "7d1c0b2e-0000-4000-8000-000000000001");
                store.SetInt("coins", 1600);
                CHECK_THAT(!store.Save());
                store.SetInt("stars", 2);
                // A second failure, with one more change pending, must return false again without
                // logging another error.
                CHECK_THAT(!store.Save());
                CHECK_THAT(store.GetInt("coins") == 1600);
                int errors = 0;
                for (const auto& line : log.lines()) errors += line.level == LogLevel::Error;
                CHECK_THAT(errors == 1);
                CHECK_THAT(log.containsPart("saving will be tried again"));

                c.unblock(folder.fsPath());
                // Nothing is set between the failed saves and this one, so the store itself must
                // have kept both changes pending.
                CHECK_THAT(store.Save());
                CHECK_THAT(log.containsPart("works again"));
                // The first store is still open here, so these values come from its Save and not
                // from its destructor.
                SettingsStore next(folder.path());
                CHECK_THAT(next.GetInt("coins") == 1600);
                CHECK_THAT(next.GetInt("stars") == 2);
                // The child never set this key, it only read it. Where the file was deleted, it
                // can be back only if the store wrote out everything it holds and not just the
                // changed keys.
                CHECK_THAT(next.HasKey("firebase_user_id"));
                return "";
            },
            c.privileges);
        EXPECT_EQ(failure, "");
    }
}

}  // namespace
}  // namespace engine
