/*
 * Exercises a key-value settings store through its public calls: typed reads with defaults,
 * deletion, enumeration, and what a second store finds in the same folder after the first has
 * saved. The stores of a test share nothing but that temporary folder. The persistence tests keep
 * one order: write, save or destroy the store, then open another on the same path and read. One of
 * them writes in a forked child that is killed, to show that a finished save does not depend on a
 * clean shutdown.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    // A fixture member outlives the locals of the test body, so the folder is still there when a
    // store's destructor writes to it.
    testing_support::TempDir folder;
};

// One row: what is written under "k", and what each getter then returns without an explicit
// default. A value of another type is not converted: the string "12" reads as 0 through GetInt.
struct TypedRead {
    const char* name;
    std::function<void(SettingsStore&)> write;  // what the key holds (nothing = missing)
    int expectedInt;
    float expectedFloat;
    std::string expectedString;
};

TEST_F(SettingsStoreTest, ReadsDefaultsForMissingKeysAndOtherTypes) {
    const std::vector<TypedRead> cases = {
        {"missing", [](SettingsStore&) {}, 0, 0.0f, ""},
        {"int", [](SettingsStore& s) { s.SetInt("k", 7); }, 7, 0.0f, ""},
        {"float", [](SettingsStore& s) { s.SetFloat("k", 2.5f); }, 0, 2.5f, ""},
        {"string", [](SettingsStore& s) { s.SetString("k", "12"); }, 0, 0.0f, "12"},
        {"empty string", [](SettingsStore& s) { s.SetString("k", ""); }, 0, 0.0f, ""},
        {"int then float",
         [](SettingsStore& s) {
             // The second write replaces the type along with the value, so GetInt then gives 0 and
             // neither 3 nor a rounded 1.5.
             s.SetInt("k", 3);
             s.SetFloat("k", 1.5f);
         },
         0, 1.5f, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row uses the same key and a store saves when destroyed, so a shared folder would
        // let one row read what the row before it left behind.
        testing_support::TempDir caseFolder;
        SettingsStore store(caseFolder.path());
        c.write(store);
        EXPECT_EQ(store.GetInt("k"), c.expectedInt);
        EXPECT_EQ(store.GetFloat("k"), c.expectedFloat);
        EXPECT_EQ(store.GetString("k"), c.expectedString);
    }
}

TEST_F(SettingsStoreTest, ExplicitDefaultsOnlyApplyWhenTheTypeIsMissing) {
    SettingsStore store(folder.path());
    // A stored 0 is a value like any other, so the default 9 must not replace it. The float and
    // string reads find an int under the key and do fall back to their defaults.
    store.SetInt("i", 0);
    EXPECT_EQ(store.GetInt("i", 9), 0);
    EXPECT_EQ(store.GetFloat("i", 1.25f), 1.25f);
    EXPECT_EQ(store.GetString("i", "none"), "none");
    EXPECT_EQ(store.GetInt("absent", -4), -4);
}

TEST_F(SettingsStoreTest, HasDeleteAndDeleteAll) {
    SettingsStore store(folder.path());
    store.SetInt("a", 1);
    store.SetString("b", "x");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a"), 0);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    // The store must stay usable after DeleteAll: a later write is kept and not swept away with
    // the old keys.
    store.SetInt("after", 2);
    EXPECT_EQ(store.GetInt("after"), 2);
}

TEST_F(SettingsStoreTest, ForEachListsTheLiveKeysWithTheirTypedValues) {
    SettingsStore store(folder.path());
    store.SetInt("coins", 5);
    store.SetFloat("volume", 0.5f);
    store.SetString("name", "kid");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    std::map<std::string, PrefValue> seen;
    // The key arrives as a view, so it is copied into a string that outlives the callback.
    // Collecting into a map makes the comparison independent of the order in which ForEach visits
    // the keys.
    store.ForEach([&](std::string_view key, const PrefValue& v) { seen[std::string(key)] = v; });
    std::map<std::string, PrefValue> expected{
        {"coins", 5}, {"volume", 0.5f}, {"name", std::string("kid")}};
    EXPECT_EQ(seen, expected);
}

TEST_F(SettingsStoreTest, SavedValuesSurviveReopeningWithTheirTypes) {
    // Quotes, a semicolon, an SQL comment mark, a newline and a two-byte UTF-8 letter: pasted into
    // a statement unescaped, this key would break it.
    const std::string oddKey = "it's \"odd\"; DROP TABLE prefs; --\n\xc3\xa9";
    // The explicit length keeps all three bytes; built from the bare literal, the string would end
    // at the zero byte and hold just "a".
    const std::string binary("a\0b", 3);
    {
        SettingsStore store(folder.path());
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("coins", -123456);
        store.SetFloat("volume", 0.3f);
        store.SetString(oddKey, binary);
        store.SetInt("gone", 1);
        ASSERT_TRUE(store.Save());
        // The first save has already put both keys on disk, so the second one has to remove a
        // stored key and overwrite a stored value, not just add new ones.
        store.DeleteKey("gone");
        store.SetInt("coins", 50);
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    SettingsStore reopened(folder.path());
    EXPECT_EQ(reopened.GetInt("coins"), 50);
    // 0.3f has no exact binary form, so exact equality holds only if the float comes back from the
    // file without any rounding.
    EXPECT_EQ(reopened.GetFloat("volume"), 0.3f);
    EXPECT_EQ(reopened.GetString(oddKey), binary);
    EXPECT_EQ(reopened.GetFloat("coins"), 0.0f);
    EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST_F(SettingsStoreTest, DeleteAllThenSaveClearsTheFileButKeepsLaterWrites) {
    {
        SettingsStore store(folder.path());
        store.SetInt("old", 1);
        store.Save();
        // "old" is on disk by now and "new" is not yet written, so the next save must carry out
        // the wipe first and the write after it.
        store.DeleteAll();
        store.SetInt("new", 2);
        store.Save();
    }
    SettingsStore reopened(folder.path());
    EXPECT_FALSE(reopened.HasKey("old"));
    EXPECT_EQ(reopened.GetInt("new"), 2);
}

TEST_F(SettingsStoreTest, SavedValuesSurviveTheProcessBeingKilledRightAfterSave) {
    // The child reports through this pipe that Save has returned; without it the parent could kill
    // the child before anything was saved.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        SettingsStore store(folder.path());
        store.SetInt("coins", 777);
        store.SetFloat("speed", 88.5f);
        store.SetString("car3", "painted");
        char ok = store.Save() ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        pause();  // killed here, with the store still open
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0, which fails the test, where it would otherwise wait for ever.
    close(ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so the store's destructor gets no chance to save; what is read
    // below comes from the Save call alone.
    kill(child, SIGKILL);
    int status = 0;
    // Waiting ensures that the child has gone before its files are opened again, and the status
    // shows that the signal ended it, not a normal exit.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(ok, 'y');

    SettingsStore reopened(folder.path());
    EXPECT_EQ(reopened.GetInt("coins"), 777);
    EXPECT_EQ(reopened.GetFloat("speed"), 88.5f);
    EXPECT_EQ(reopened.GetString("car3"), "painted");
}

TEST_F(SettingsStoreTest, DestroyingTheStoreSavesPendingChanges) {
    { SettingsStore(folder.path()).SetInt("quit", 1); }
    // The temporary store above is destroyed at the end of its own statement, so this one opens
    // after that save. No Save call is made.
    EXPECT_EQ(SettingsStore(folder.path()).GetInt("quit"), 1);
}

}  // namespace
}  // namespace engine
