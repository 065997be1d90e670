#pragma once
// A fresh temporary folder for one test, removed with everything in it afterwards
// (kept when CITYDRIVE_KEEP_TEMP is set, to look at what a test wrote).
#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::filesystem::path fsPath() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace testing_support
