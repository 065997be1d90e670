#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    testing_support::TempDir temp;
    DataFolder folder{temp.fsPath()};
};

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
    struct Case {
        std::string name;
        bool allowed;
    };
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
        EXPECT_EQ(folder.WriteText(c.name, "data"), c.allowed);
        EXPECT_EQ(folder.ReadText(c.name).has_value(), c.allowed);
        EXPECT_EQ(folder.Exists(c.name), c.allowed);
        EXPECT_EQ(folder.Delete(c.name), c.allowed);
        EXPECT_EQ(log.containsPart("refused the file name"), !c.allowed);
    }
    EXPECT_FALSE(fs::exists(temp.fsPath().parent_path() / "x"));
}

TEST_F(DataFolderTest, WritesReadsAndDeletes) {
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0};
    ASSERT_TRUE(folder.WriteBytes("blob.bin", bytes));
    EXPECT_EQ(folder.ReadBytes("blob.bin"), bytes);
    ASSERT_TRUE(folder.WriteText("blob.bin", "replaced"));
    EXPECT_EQ(folder.ReadText("blob.bin"), "replaced");
    EXPECT_TRUE(folder.Exists("blob.bin"));
    EXPECT_TRUE(folder.Delete("blob.bin"));
    EXPECT_FALSE(folder.Exists("blob.bin"));
    EXPECT_EQ(folder.ReadBytes("blob.bin"), std::nullopt);
    EXPECT_TRUE(folder.Delete("blob.bin"));
}

TEST_F(DataFolderTest, AtomicWritesLeaveNoTemporaryFiles) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(folder.WriteText("a.txt", std::string(i * 1000, 'q')));
    std::vector<std::string> present;
    for (const auto& entry : fs::directory_iterator(temp.fsPath()))
        present.push_back(entry.path().filename().string());
    EXPECT_EQ(present, std::vector<std::string>{"a.txt"});
}

TEST_F(DataFolderTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(folder.WriteText("keep.txt", "old"));
    fs::create_directory(temp.fsPath() / "taken");  // a folder where the file should go
    LogCapture log;
    EXPECT_FALSE(folder.WriteText("taken", "new"));
    EXPECT_TRUE(log.containsPart("cannot write"));
    std::vector<std::string> present;
    for (const auto& entry : fs::directory_iterator(temp.fsPath()))
        present.push_back(entry.path().filename().string());
    std::sort(present.begin(), present.end());
    EXPECT_EQ(present, (std::vector<std::string>{"keep.txt", "taken"}));
    EXPECT_EQ(folder.ReadText("keep.txt"), "old");
}

TEST_F(DataFolderTest, ListsFilesMatchingAPattern) {
    for (const char* name : {"ias_2.png", "ias_1.png", "ias_1.txt", "other.png", ".ias_x.png"})
        ASSERT_TRUE(folder.WriteText(name, "x"));
    fs::create_directory(temp.fsPath() / "ias_dir.png");
    EXPECT_EQ(folder.List("ias_*.png"), (std::vector<std::string>{"ias_1.png", "ias_2.png"}));
    EXPECT_EQ(folder.List("*.txt"), std::vector<std::string>{"ias_1.txt"});
    EXPECT_EQ(folder.List("none*"), std::vector<std::string>{});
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
    DataFolder::SetCurrent({});
}

class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::vector<const char*> names) : names_(std::move(names)) {
        for (const char* name : names_) {
            const char* value = getenv(name);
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
    std::vector<const char*> names_;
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
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(DataFolderTest, FolderThatCannotBeCreatedIsReported) {
    ASSERT_TRUE(folder.WriteText("file", "x"));
    LogCapture log;
    EXPECT_EQ(DataFolder::Resolve((temp.fsPath() / "file" / "sub").string()), std::nullopt);
    EXPECT_TRUE(log.containsPart("cannot create"));
}

TEST(DataFolderOptionTest, FindsTheDataDirOption) {
    const char* spaced[] = {"citydrive", "--quiet", "--data-dir", "/tmp/d"};
    const char* joined[] = {"citydrive", "--data-dir=/tmp/e"};
    const char* dangling[] = {"citydrive", "--data-dir"};
    const char* none[] = {"citydrive", "--data-directory", "x"};
    EXPECT_EQ(DataFolder::DataDirOption(spaced), "/tmp/d");
    EXPECT_EQ(DataFolder::DataDirOption(joined), "/tmp/e");
    EXPECT_EQ(DataFolder::DataDirOption(dangling), std::nullopt);
    EXPECT_EQ(DataFolder::DataDirOption(none), std::nullopt);
}

}  // namespace
}  // namespace engine
