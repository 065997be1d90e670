/*
 * Checks how DataFolder accepts names, writes, reads, lists and deletes files, and how it finds
 * its root. The fixture puts a folder on a temporary directory, so a test can act through the
 * folder and then check the same directory with std::filesystem, or plant entries there behind the
 * folder's back. Failures come back as false or nullopt, and many tests also capture the log to
 * check the message. The later tests cover entries that are not the folder's own files, leftovers
 * of interrupted writes and the choice of root from option and environment.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    // Declared before the folder because members are built in this order and the folder takes its
    // path from here.
    testing_support::TempDir temp;
    DataFolder folder{temp.fsPath()};
};

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
    struct Case {
        std::string name;
        bool allowed;
    };
    // Dots inside a name are harmless, so "a..b" and "..." pass, while "x/../y" is refused
    // although it would resolve to a place inside the folder. The name with a zero byte needs its
    // explicit length of 3; built from the literal alone it would end up as "a", which is allowed.
    const std::vector<Case> cases = {
        {"ok.png", true},  {"ias_1.png", true}, {".hidden", true},
        {"a..b", true},    {"...", true},       {"a/b", false},
        {"..", false},     {"../x", false},     {"/abs", false},
        {"", false},       {".", false},        {"a\\b", false},
        {"x/../y", false}, {"dir/", false},     {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(DataFolder::IsPlainName(c.name), c.allowed);
        // The order matters: the write creates the file that the read and Exists must find, and
        // Delete then clears it. For a refused name each call must fail on its own.
        EXPECT_EQ(folder.WriteText(c.name, "data"), c.allowed);
        EXPECT_EQ(folder.ReadText(c.name).has_value(), c.allowed);
        EXPECT_EQ(folder.Exists(c.name), c.allowed);
        EXPECT_EQ(folder.Delete(c.name), c.allowed);
        EXPECT_EQ(log.containsPart("refused the file name"), !c.allowed);
    }
    // This is where "../x" would have landed had the write gone through.
    EXPECT_FALSE(fs::exists(temp.fsPath().parent_path() / "x"));
}

TEST_F(DataFolderTest, WritesReadsAndDeletes) {
    // Zero bytes at the start and end show that the content is not treated as a C string and cut
    // short.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0};
    ASSERT_TRUE(folder.WriteBytes("blob.bin", bytes));
    EXPECT_EQ(folder.ReadBytes("blob.bin"), bytes);
    ASSERT_TRUE(folder.WriteText("blob.bin", "replaced"));
    EXPECT_EQ(folder.ReadText("blob.bin"), "replaced");
    EXPECT_TRUE(folder.Exists("blob.bin"));
    EXPECT_TRUE(folder.Delete("blob.bin"));
    EXPECT_FALSE(folder.Exists("blob.bin"));
    EXPECT_EQ(folder.ReadBytes("blob.bin"), std::nullopt);
    // Deleting a file that is already gone succeeds: the result says that the file is absent, not
    // that it was there before.
    EXPECT_TRUE(folder.Delete("blob.bin"));
}

TEST_F(DataFolderTest, AtomicWritesLeaveNoTemporaryFiles) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(folder.WriteText("a.txt", std::string(i * 1000, 'q')));
    std::vector<std::string> present;
    // The iterator also returns names that start with a dot, so a hidden temporary file left by
    // any of the five writes would show up here.
    for (const auto& entry : fs::directory_iterator(temp.fsPath()))
        present.push_back(entry.path().filename().string());
    EXPECT_EQ(present, std::vector<std::string>{"a.txt"});
}

TEST_F(DataFolderTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(folder.WriteText("keep.txt", "old"));
    // A file cannot replace a directory, so the write fails whatever rights the user running the
    // test has, which removing permissions would not ensure for root.
    fs::create_directory(temp.fsPath() / "taken");  // a folder where the file should go
    LogCapture log;
    EXPECT_FALSE(folder.WriteText("taken", "new"));
    EXPECT_TRUE(log.containsPart("cannot write"));
    std::vector<std::string> present;
    for (const auto& entry : fs::directory_iterator(temp.fsPath()))
        present.push_back(entry.path().filename().string());
    // The order of directory_iterator is unspecified, so the names are sorted before comparing.
    std::sort(present.begin(), present.end());
    EXPECT_EQ(present, (std::vector<std::string>{"keep.txt", "taken"}));
    EXPECT_EQ(folder.ReadText("keep.txt"), "old");
}

TEST_F(DataFolderTest, ListsFilesMatchingAPattern) {
    for (const char* name : {"ias_2.png", "ias_1.png", "ias_1.txt", "other.png", ".ias_x.png"})
        ASSERT_TRUE(folder.WriteText(name, "x"));
    fs::create_directory(temp.fsPath() / "ias_dir.png");
    // The result is sorted, as ias_2.png was written first. The directory is left out although its
    // name matches, and so is .ias_x.png, because the pattern has to match from the first
    // character.
    EXPECT_EQ(folder.List("ias_*.png"), (std::vector<std::string>{"ias_1.png", "ias_2.png"}));
    EXPECT_EQ(folder.List("*.txt"), std::vector<std::string>{"ias_1.txt"});
    EXPECT_EQ(folder.List("none*"), std::vector<std::string>{});
    // A pattern that leaves the folder gives nullopt, which a caller can tell from the empty list
    // of a pattern without matches.
    EXPECT_EQ(folder.List("../*"), std::nullopt);
}

TEST_F(DataFolderTest, WithoutARootEveryOperationFails) {
    DataFolder none;
    LogCapture log;
    EXPECT_FALSE(none.WriteText("a.txt", "x"));
    EXPECT_EQ(none.ReadText("a.txt"), std::nullopt);
    EXPECT_EQ(none.List("*"), std::nullopt);
    EXPECT_TRUE(log.containsPart("no data folder is set"));
}

TEST_F(DataFolderTest, CurrentFolderIsTheOneSet) {
    DataFolder::SetCurrent(temp.fsPath());
    EXPECT_EQ(DataFolder::Current().Root(), temp.fsPath());
    EXPECT_TRUE(DataFolder::Current().WriteText("c.txt", "1"));
    EXPECT_TRUE(folder.Exists("c.txt"));
    // The current folder is static state, so it is reset rather than left pointing into a
    // temporary directory that is about to go.
    DataFolder::SetCurrent({});
}

// Saves the named environment variables and puts them back when it goes out of scope, so they are
// also restored when a failed ASSERT leaves the test early.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::vector<const char*> names) : names_(std::move(names)) {
        for (const char* name : names_) {
            const char* value = getenv(name);
            // nullopt marks a variable that was not set, so the destructor can unset it again
            // instead of leaving it set but empty.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~EnvironmentGuard() {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (saved_[i])
                setenv(names_[i], saved_[i]->c_str(), 1);
            else
                unsetenv(names_[i]);
        }
    }

private:
    // Only the pointers are kept, so the names must outlive the guard, as string literals do.
    std::vector<const char*> names_;
    // Parallel to names_: the value at index i belongs to the name at index i.
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DataFolderTest, ResolvesTheFolderInOrderOfPrecedenceAndCreatesIt) {
    EnvironmentGuard guard({"CITYDRIVE_DATA_DIR", "XDG_DATA_HOME", "HOME"});
    const fs::path root = temp.fsPath();
    struct Case {
        const char* name;
        std::string option, env, xdg, home;
        fs::path expected;
    };
    // Sources ranked below the expected one are filled in as well, so a wrong order would pick a
    // visibly different folder. The option and CITYDRIVE_DATA_DIR are used as given, while
    // "citydrive" is added below XDG_DATA_HOME and ".local/share/citydrive" below HOME. A relative
    // XDG_DATA_HOME is skipped in favour of HOME, since it would make the folder depend on the
    // working directory.
    const std::vector<Case> cases = {
        {"option wins", (root / "opt").string(), (root / "env").string(), "/x", "/h", root / "opt"},
        {"env", "", (root / "env").string(), (root / "xdg").string(), "/h", root / "env"},
        {"xdg", "", "", (root / "xdg").string(), "/h", root / "xdg" / "citydrive"},
        {"relative xdg ignored", "", "", "rel", root.string(),
         root / ".local" / "share" / "citydrive"},
        {"home", "", "", "", (root / "h").string(), root / "h" / ".local" / "share" / "citydrive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("CITYDRIVE_DATA_DIR", c.env.c_str(), 1);
        setenv("XDG_DATA_HOME", c.xdg.c_str(), 1);
        setenv("HOME", c.home.c_str(), 1);
        auto resolved = DataFolder::Resolve(c.option);
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(resolved->Root(), c.expected);
        // Missing parents are created too: in the "home" case not even "h" exists beforehand.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(DataFolderTest, FolderThatCannotBeCreatedIsReported) {
    ASSERT_TRUE(folder.WriteText("file", "x"));
    LogCapture log;
    // "file" is a regular file, so no directory can be made below it.
    EXPECT_EQ(DataFolder::Resolve((temp.fsPath() / "file" / "sub").string()), std::nullopt);
    EXPECT_TRUE(log.containsPart("cannot create"));
}

TEST_F(DataFolderTest, ForeignEntriesAreNeverFollowedReadOrOverwritten) {
    struct Case {
        const char* name;
        // Plants the foreign entry at the first path; the second is a directory outside the data
        // folder for link targets.
        std::function<void(const fs::path& at, const fs::path& outside)> make;
    };
    const std::vector<Case> cases = {
        {"link to a file outside",
         [](const fs::path& at, const fs::path& outside) {
             std::ofstream(outside / "secret") << "outside";
             fs::create_symlink(outside / "secret", at);
         }},
        {"dangling link",
         [](const fs::path& at, const fs::path& outside) {
             fs::create_symlink(outside / "nothing", at);
         }},
        {"pipe",
         [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir outside;
        const fs::path at = temp.fsPath() / "installation_id";
        c.make(at, outside.fsPath());
        LogCapture log;
        EXPECT_EQ(folder.ReadText("installation_id"), std::nullopt);  // and no wait on the pipe
        // Reading only reports the entry. Exists and List treat it as absent, and it stays where
        // it is until a write needs the name.
        EXPECT_TRUE(log.containsPart("not the game's own file; it is left alone"));
        EXPECT_FALSE(folder.Exists("installation_id"));
        EXPECT_EQ(folder.List("install*"), std::vector<std::string>{});

        // The write moves the entry to a name starting with "installation_id.foreign-" and then
        // creates a regular file, so nothing goes through the link or into the pipe.
        EXPECT_TRUE(folder.WriteText("installation_id", "mine"));
        EXPECT_TRUE(log.containsPart("moved it aside to"));
        EXPECT_EQ(folder.ReadText("installation_id"), "mine");
        // Nothing outside was created or changed.
        EXPECT_FALSE(fs::exists(outside.fsPath() / "nothing"));
        // Only the first case creates this file, so the others skip the check.
        if (fs::exists(outside.fsPath() / "secret")) {
            std::ifstream in(outside.fsPath() / "secret");
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text, "outside");
        }
        for (const auto& entry : fs::directory_iterator(temp.fsPath()))
            if (entry.path().filename().string().starts_with("installation_id.foreign-"))
                fs::remove(entry.path());
        // The name must be free again, because symlink and mkfifo fail on an existing entry.
        fs::remove(at);
    }
}

TEST_F(DataFolderTest, LeftoversOfInterruptedWritesAreRemovedAndNothingElse) {
    testing_support::TempDir outside;
    std::ofstream(outside.fsPath() / "target") << "kept";
    // A leftover is recognised by a leading dot and ".tmp-" followed by six characters. The first
    // two names fit; "short" and "12345" have five characters, and "notes" lacks the dot.
    for (const char* name : {".installation_id.tmp-Ab12Cd", ".messaging_token.tmp-zz99YY",
                             ".installation_id.tmp-short", "installation_id", "notes.tmp-abcdef",
                             ".ias_1.png.tmp-12345"})
        std::ofstream(temp.fsPath() / name) << "x";
    // The third leftover: the link itself is removed, but the file it points to must stay.
    fs::create_symlink(outside.fsPath() / "target", temp.fsPath() / ".link.tmp-aaaaaa");
    // The name fits, but directories are not removed.
    fs::create_directory(temp.fsPath() / ".folder.tmp-bbbbbb");

    LogCapture log;
    EXPECT_EQ(folder.RemoveLeftoverTempFiles(), 3);
    std::vector<std::string> present;
    for (const auto& entry : fs::directory_iterator(temp.fsPath()))
        present.push_back(entry.path().filename().string());
    std::sort(present.begin(), present.end());
    EXPECT_EQ(present, (std::vector<std::string>{".folder.tmp-bbbbbb", ".ias_1.png.tmp-12345",
                                                 ".installation_id.tmp-short", "installation_id",
                                                 "notes.tmp-abcdef"}));
    EXPECT_TRUE(fs::exists(outside.fsPath() / "target"));
    EXPECT_TRUE(
        log.contains("Data folder: removed 3 leftover temporary files of interrupted writes"));
}

TEST_F(DataFolderTest, LocatingDoesNotCreateTheFolder) {
    const fs::path wanted = temp.fsPath() / "not" / "there";
    auto located = DataFolder::Locate(wanted.string());
    ASSERT_TRUE(located);
    EXPECT_EQ(located->Root(), wanted);
    // Not even the parent was created, so Locate can be used just to ask where the folder would
    // be.
    EXPECT_FALSE(fs::exists(temp.fsPath() / "not"));
}

TEST(DataFolderOptionTest, FindsTheDataDirOption) {
    const char* spaced[] = {"citydrive", "--quiet", "--data-dir", "/tmp/d"};
    const char* joined[] = {"citydrive", "--data-dir=/tmp/e"};
    // The option comes last with no value after it, which counts as not given and must not read
    // past the end of the array.
    const char* dangling[] = {"citydrive", "--data-dir"};
    // Starts with the same letters as the option but is a different one, so matching the prefix
    // alone would be wrong.
    const char* none[] = {"citydrive", "--data-directory", "x"};
    EXPECT_EQ(DataFolder::DataDirOption(spaced), "/tmp/d");
    EXPECT_EQ(DataFolder::DataDirOption(joined), "/tmp/e");
    EXPECT_EQ(DataFolder::DataDirOption(dangling), std::nullopt);
    EXPECT_EQ(DataFolder::DataDirOption(none), std::nullopt);
}

}  // namespace
}  // namespace engine
