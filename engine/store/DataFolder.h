#pragma once
// Files of the persistent data folder (cached downloads, exported pictures).
// Callers name files by plain names only; anything that could reach outside
// the folder is refused with a logged error. Symbolic links inside the folder
// are never followed: a link (or a device, a pipe) under a file's name is not
// the game's file; reading it fails with a logged error and writing moves it
// aside first (a link's target is never touched). Folders are left where they are.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataFolder {
public:
    // The environment variable that names the folder when --data-dir is not given.
    static constexpr const char* kEnvVariable = "CITYDRIVE_DATA_DIR";

    // A folder with no root: every operation fails with a logged error.
    DataFolder() = default;
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

    // The folder to use: the --data-dir value if given (non-empty), else $CITYDRIVE_DATA_DIR,
    // else $XDG_DATA_HOME/citydrive, else ~/.local/share/citydrive. Creates it if missing;
    // nullopt (logged) when it cannot be found or created.
    static std::optional<DataFolder> Resolve(std::string_view dataDirOption = {});
    // The same folder, found but not created (for commands that only read).
    static std::optional<DataFolder> Locate(std::string_view dataDirOption = {});
    // The value of "--data-dir DIR" or "--data-dir=DIR" in a command line, if any.
    static std::optional<std::string> DataDirOption(std::span<const char* const> args);

    // The folder the engine exposes as the persistent data path.
    static void SetCurrent(std::filesystem::path root);
    static const DataFolder& Current();

    const std::filesystem::path& Root() const { return root_; }
    // The full path of a file in the folder, or nullopt (logged) for a refused name.
    std::optional<std::filesystem::path> PathOf(std::string_view name) const;
    // True for a name that stays inside the folder: not empty, no separators, not "." or "..".
    static bool IsPlainName(std::string_view name);

    std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view name) const;
    std::optional<std::string> ReadText(std::string_view name) const;
    // Atomic: the old file stays whole until the new one is completely on disk.
    bool WriteBytes(std::string_view name, std::span<const std::uint8_t> data) const;
    bool WriteText(std::string_view name, std::string_view text) const;
    bool Exists(std::string_view name) const;
    // True when the file is gone afterwards (also when it did not exist).
    bool Delete(std::string_view name) const;
    // Plain file names matching a glob pattern ("ias_*.png"), sorted; hidden files
    // (leading '.') only match a pattern that starts with '.'. Links are not listed.
    std::optional<std::vector<std::string>> List(std::string_view pattern) const;
    // Removes what interrupted writes left behind (".<name>.tmp-XXXXXX"); the number removed.
    int RemoveLeftoverTempFiles() const;

    // What a path names, looked at without following a link. Other: a device, a pipe, a socket.
    enum class EntryKind { Missing, File, Folder, Link, Other };
    static EntryKind KindOf(const std::filesystem::path& path);
    // Renames `path` (the link itself, for a link) to a free "<path>.<tag>-<time>" name next
    // to it; the new name, or nullopt with `error` set.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                                          std::string_view tag, std::string& error);

private:
    bool MoveAsideForeign(const std::filesystem::path& path) const;
    bool WriteRaw(std::string_view name, const void* data, size_t size) const;

    std::filesystem::path root_;
};

}  // namespace engine
