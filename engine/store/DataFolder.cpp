/*
 * Reads, writes, lists and deletes files directly under one root folder, which is chosen from the
 * command line or the environment. Methods that take a name first turn it into a path through
 * PathOf, which refuses an unset root or a name that could leave the folder. Reading checks the
 * opened descriptor, while writing moves foreign entries aside, fills a hidden temporary file and
 * renames it over the target. Failures are logged here and returned as nullopt or false, so
 * callers need not log them again. One process-wide folder is kept for SetCurrent and Current.
 */
#include "engine/store/DataFolder.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kLogPrefix = "Data folder: ";
// mkstemp's six random characters after the temporary file's suffix.
constexpr const char* kTempPattern = ".*.tmp-??????";

// Built on first use, with no root until SetCurrent replaces it, so PathOf refuses every name
// before that.
DataFolder& CurrentFolder() {
    static DataFolder folder;
    return folder;
}

// An unset variable and an empty one look the same to the caller, so both fall through to the next
// candidate.
std::string EnvValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The first non-empty candidate wins, even if that folder turns out to be unusable: Resolve then
// fails instead of trying the next. Nothing on disk is touched here.
std::optional<fs::path> ChooseFolder(std::string_view dataDirOption) {
    if (!dataDirOption.empty()) return fs::path(dataDirOption);
    if (std::string dir = EnvValue(DataFolder::kEnvVariable); !dir.empty()) return fs::path(dir);
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
    if (std::string xdg = EnvValue("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return fs::path(xdg) / "citydrive";
    if (std::string home = EnvValue("HOME"); !home.empty())
        return fs::path(home) / ".local" / "share" / "citydrive";
    return std::nullopt;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// write may take fewer bytes than asked, so the loop moves on by what was accepted. An interrupted
// call is retried; a result of zero counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Local time to the second, so two calls within one second give the same text; MoveAside adds a
// number in that case.
std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// SQLite names a database's write-ahead log with "-wal" after the file name. A name with such a
// log beside it counts as taken, so a file moved there is not paired with another database's log.
bool NameTaken(const fs::path& path) {
    return DataFolder::KindOf(path) != DataFolder::EntryKind::Missing ||
           DataFolder::KindOf(path.string() + "-wal") != DataFolder::EntryKind::Missing;
}

const char* KindText(DataFolder::EntryKind kind) {
    return kind == DataFolder::EntryKind::Link ? "a symbolic link" : "not a plain file";
}

// Makes the rename itself durable.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<DataFolder> DataFolder::Locate(std::string_view dataDirOption) {
    std::optional<fs::path> folder = ChooseFolder(dataDirOption);
    if (!folder) {
        Debug::LogError(std::string(kLogPrefix) +
                        "no data folder: give --data-dir or set CITYDRIVE_DATA_DIR or HOME");
        return std::nullopt;
    }
    return DataFolder(*folder);
}

std::optional<DataFolder> DataFolder::Resolve(std::string_view dataDirOption) {
    std::optional<DataFolder> located = Locate(dataDirOption);
    if (!located) return std::nullopt;
    const fs::path& folder = located->root_;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories accepts a folder that already exists. When ec is clear at this point, the
    // path exists but is something else, hence the second error text.
    if (ec || !fs::is_directory(folder, ec)) {
        Debug::LogError(std::string(kLogPrefix) + "cannot create " + folder.string() + " (" +
                        (ec ? ec.message() : std::string("not a folder")) + ")");
        return std::nullopt;
    }
    return located;
}

// The first match wins. "--data-dir" as the last argument is no match, "--data-dir=" gives an
// empty string that ChooseFolder treats as not given, and "--data-directory" is passed over
// because the next character must be '='.
std::optional<std::string> DataFolder::DataDirOption(std::span<const char* const> args) {
    constexpr std::string_view kOption = "--data-dir";
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i] ? args[i] : "";
        if (arg == kOption && i + 1 < args.size() && args[i + 1]) return args[i + 1];
        if (arg.starts_with(kOption) && arg.size() > kOption.size() && arg[kOption.size()] == '=')
            return std::string(arg.substr(kOption.size() + 1));
    }
    return std::nullopt;
}

void DataFolder::SetCurrent(fs::path root) {
    // The object is assigned in place, so a reference obtained earlier from Current() sees the new
    // root.
    CurrentFolder() = DataFolder(std::move(root));
}

const DataFolder& DataFolder::Current() {
    return CurrentFolder();
}

bool DataFolder::IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the set. A name with a NUL inside would otherwise
    // pass and be cut short by the C calls that take the path.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<fs::path> DataFolder::PathOf(std::string_view name) const {
    if (root_.empty()) {
        Debug::LogError(std::string(kLogPrefix) + "no data folder is set; cannot use \"" +
                        std::string(name) + "\"");
        return std::nullopt;
    }
    if (!IsPlainName(name)) {
        Debug::LogError(std::string(kLogPrefix) + "refused the file name \"" + std::string(name) +
                        "\": only plain names inside the data folder are allowed");
        return std::nullopt;
    }
    // Appending an absolute path would replace the root; the name has no slash by now, so the
    // result stays directly under it.
    return root_ / fs::path(name);
}

std::optional<std::vector<std::uint8_t>> DataFolder::ReadBytes(std::string_view name) const {
    auto path = PathOf(name);
    if (!path) return std::nullopt;
    // No following of links, and no waiting on a pipe someone put under the name.
    int fd = ::open(path->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;  // a missing file is an ordinary answer
        // A link ends up here because O_NOFOLLOW makes open fail on it. A pipe or a folder can be
        // opened, and is turned away by the fstat check below.
        EntryKind kind = KindOf(*path);
        if (kind == EntryKind::Link || kind == EntryKind::Other)
            Debug::LogError(std::string(kLogPrefix) + path->string() + " is " + KindText(kind) +
                            ", not the game's own file; it is left alone");
        else
            Debug::LogError(std::string(kLogPrefix) + "cannot read " + path->string() + " (" +
                            ErrnoText() + ")");
        return std::nullopt;
    }
    struct stat info {};
    // Checks the descriptor and not the path, so the file examined is the very one read, even if
    // the name is replaced in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Debug::LogError(std::string(kLogPrefix) + path->string() + " is " +
                        KindText(EntryKind::Other) + ", not the game's own file; it is left alone");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    // The size is only a hint for the allocation; the loop reads until end of file, so a file that
    // grows or shrinks meanwhile is still handled.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Taken before close, which may overwrite errno.
            std::string error = ErrnoText();
            ::close(fd);
            Debug::LogError(std::string(kLogPrefix) + "cannot read " + path->string() + " (" +
                            error + ")");
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> DataFolder::ReadText(std::string_view name) const {
    auto bytes = ReadBytes(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool DataFolder::WriteBytes(std::string_view name, std::span<const std::uint8_t> data) const {
    return WriteRaw(name, data.data(), data.size());
}

bool DataFolder::WriteText(std::string_view name, std::string_view text) const {
    return WriteRaw(name, text.data(), text.size());
}

// The order matters: the data is synced before the rename, or a crash could leave the final name
// on incomplete contents. The temporary file sits in the same folder because rename cannot cross
// file systems, and it replaces the old file in one step.
bool DataFolder::WriteRaw(std::string_view name, const void* data, size_t size) const {
    auto path = PathOf(name);
    if (!path || !MoveAsideForeign(*path)) return false;
    // The temporary file is hidden (leading '.') so List never reports a half-written file.
    std::string tempName(".");
    // For "a.txt" this gives ".a.txt.tmp-XXXXXX", the shape kTempPattern matches, so
    // RemoveLeftoverTempFiles can find it after a crash.
    tempName.append(name).append(".tmp-XXXXXX");
    std::string temp = (root_ / tempName).string();
    // mkstemp replaces the six X's in the string itself, so temp holds the real name afterwards.
    // It creates the file readable by its owner alone, hence the wider mode set next.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Debug::LogError(std::string(kLogPrefix) + "cannot write " + path->string() + " (" +
                        ErrnoText() + ")");
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = WriteAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    std::string error = ok ? "" : ErrnoText();
    // close stands first in the expression so that the descriptor is released even when the write
    // has already failed.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), path->c_str()) != 0) {
        ok = false;
        error = ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Debug::LogError(std::string(kLogPrefix) + "cannot write " + path->string() + " (" + error +
                        ")");
        return false;
    }
    SyncFolder(root_);
    return true;
}

// A link or a folder under the name gives false, even when the link points at a regular file.
bool DataFolder::Exists(std::string_view name) const {
    auto path = PathOf(name);
    return path && KindOf(*path) == EntryKind::File;
}

bool DataFolder::Delete(std::string_view name) const {
    auto path = PathOf(name);
    if (!path) return false;
    std::error_code ec;
    // A missing path sets no error, and a link is removed without touching its target.
    fs::remove(*path, ec);
    if (ec) {
        Debug::LogError(std::string(kLogPrefix) + "cannot delete " + path->string() + " (" +
                        ec.message() + ")");
        return false;
    }
    return true;
}

std::optional<std::vector<std::string>> DataFolder::List(std::string_view pattern) const {
    if (!PathOf(pattern)) return std::nullopt;
    std::string glob(pattern);
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms do not throw on a file system error; a failed step ends the loop and
    // leaves ec set for the check after it.
    for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read is skipped without ending the listing, as typeError
        // is separate from ec.
        if (it->symlink_status(typeError).type() != fs::file_type::regular) continue;
        std::string name = it->path().filename().string();
        if (::fnmatch(glob.c_str(), name.c_str(), FNM_PERIOD) == 0) names.push_back(name);
    }
    if (ec) {
        Debug::LogError(std::string(kLogPrefix) + "cannot list " + root_.string() + " (" +
                        ec.message() + ")");
        return std::nullopt;
    }
    // Directory iteration has no defined order.
    std::sort(names.begin(), names.end());
    return names;
}

// Run it only while no write is in progress: it cannot tell a live temporary file from a leftover
// one, and a write that loses its file fails at the rename.
int DataFolder::RemoveLeftoverTempFiles() const {
    if (root_.empty()) return 0;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (::fnmatch(kTempPattern, name.c_str(), 0) != 0 ||
            KindOf(it->path()) == EntryKind::Folder)
            continue;
        // unlink removes a link itself, never what it points at.
        if (::unlink(it->path().c_str()) == 0)
            ++removed;
        else
            Debug::LogError(std::string(kLogPrefix) + "cannot remove the leftover " +
                            it->path().string() + " (" + ErrnoText() + ")");
    }
    if (removed > 0)
        Debug::Log(std::string(kLogPrefix) + "removed " + std::to_string(removed) +
                   " leftover temporary file" + (removed == 1 ? "" : "s") +
                   " of interrupted writes");
    return removed;
}

DataFolder::EntryKind DataFolder::KindOf(const fs::path& path) {
    struct stat info {};
    // Any lstat failure counts as Missing, not only an absent path.
    if (::lstat(path.c_str(), &info) != 0) return EntryKind::Missing;
    if (S_ISLNK(info.st_mode)) return EntryKind::Link;
    if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
    return S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::Other;
}

std::optional<fs::path> DataFolder::MoveAside(const fs::path& path, std::string_view tag,
                                              std::string& error) {
    std::string base = path.string() + "." + std::string(tag) + "-" + Timestamp();
    fs::path aside = base;
    // Tries base, then base-2, base-3 and so on until a name is free.
    for (int n = 2; NameTaken(aside); ++n) aside = base + "-" + std::to_string(n);
    // rename moves a link itself; what it points at is never touched.
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        error = ErrnoText();
        return std::nullopt;
    }
    return aside;
}

// True means the write may go on. A folder passes too and stays in place; the later rename onto it
// fails and WriteRaw logs that.
bool DataFolder::MoveAsideForeign(const fs::path& path) const {
    EntryKind kind = KindOf(path);
    if (kind != EntryKind::Link && kind != EntryKind::Other) return true;
    std::string error;
    if (auto aside = MoveAside(path, "foreign", error)) {
        Debug::LogError(std::string(kLogPrefix) + path.string() + " was " + KindText(kind) +
                        ", not the game's own file; moved it aside to " + aside->string() +
                        " (a link's target is left alone)");
        return true;
    }
    Debug::LogError(std::string(kLogPrefix) + path.string() + " is " + KindText(kind) +
                    " and cannot be moved aside (" + error + "); it is not written");
    return false;
}

}  // namespace engine
