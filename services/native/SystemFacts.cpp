/*
 * Reads facts about the machine and this process straight from Linux: /proc, sysinfo, statx, the
 * boot clock, the host name and the machine id files. No result is kept, so calls can come in any
 * order and each one asks the system again. Where a failure is checked, the answer is 0 or an
 * empty string.
 */
#include "services/native/SystemFacts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace services {
namespace {

struct sysinfo Info() {
    struct sysinfo info {};
    sysinfo(&info);
    return info;
}

}  // namespace

std::int64_t SystemFacts::UsedMemory() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    if (!(statm >> pages >> resident)) return 0;
    // The file counts pages, not bytes: 2560 resident pages of 4096 bytes give 10485760.
    return static_cast<std::int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

std::int64_t SystemFacts::TotalMemory() {
    struct sysinfo info = Info();
    return static_cast<std::int64_t>(info.totalram) * info.mem_unit;
}

std::int64_t SystemFacts::MaxMemory() {
    return TotalMemory();
}

std::int64_t SystemFacts::FreeMemory() {
    struct sysinfo info = Info();
    return static_cast<std::int64_t>(info.freeram) * info.mem_unit;
}

std::int64_t SystemFacts::MillisecondsSinceBoot() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // 12 s and 345678901 ns give 12345; the rest of the last millisecond is cut off.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::int64_t SystemFacts::InstallTimestamp(const std::string& dataDir) {
    struct statx info {};
    if (statx(AT_FDCWD, dataDir.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return 0;
    // Not every file system records a birth time; the folder's last change is the next best.
    const struct statx_timestamp& t =
        (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::string SystemFacts::DeviceName() {
    // The call is told one byte less than the array holds, so a zero always ends the name.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::string SystemFacts::AppScopedDeviceId(const std::string& appIdentifier) {
    std::string machine;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        if (in >> machine && !machine.empty()) break;
    }
    if (machine.empty()) return "";
    // FNV-1a over the machine id and the app id: stable, and different for each app.
    std::uint64_t hash = 14695981039346656037ull;
    // The slash keeps the two ids apart: "ab" with "c" and "a" with "bc" hash different text.
    for (char c : machine + "/" + appIdentifier) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // 16 digits and the closing zero; the format pads small hashes with leading zeros.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

}  // namespace services
