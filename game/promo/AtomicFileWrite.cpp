/*
 * Writes the bytes to a sibling named with ".partial" added, then renames it over the target, so
 * the target changes in a single step. A failed write or rename removes the sibling.
 */
#include "game/promo/AtomicFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace promo {

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                         std::string& error) {
    std::filesystem::path temporary = path;
    temporary += ".partial";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot create " + temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose can overwrite errno, so the value from fwrite is kept first. A failed close counts
    // too, since buffered bytes may be flushed only there.
    int savedErrno = errno;
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write " + temporary.string() + ": " +
                std::strerror(written ? errno : savedErrno);
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace promo
