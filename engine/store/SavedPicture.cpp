// PlayerPrefs::GetPicture: saved paintings are checked by their PNG header before
// anyone decodes them, so a small text cannot make a picture of gigabytes.
#include <cstring>

#include "engine/store/PlayerPrefs.h"
#include "engine/util/Base64.h"

namespace engine {
namespace {

struct PngSize {
    std::uint32_t width = 0, height = 0;
};

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The size in the IHDR chunk, which must come first in a PNG file.
std::optional<PngSize> ReadPngSize(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        BigEndian32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0)
        return std::nullopt;
    PngSize size{BigEndian32(&bytes[16]), BigEndian32(&bytes[20])};
    if (size.width == 0 || size.height == 0) return std::nullopt;
    return size;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> PlayerPrefs::GetPicture(std::string_view key, int maxWidth,
                                                                 int maxHeight) {
    if (!HasKey(key)) return std::nullopt;
    auto bytes = Base64::Decode(GetString(key));
    std::optional<PngSize> size = bytes ? ReadPngSize(*bytes) : std::nullopt;
    if (!size) {
        ReportBadValue(key, "is not a PNG picture in Base64; it reads as missing");
        return std::nullopt;
    }
    if (size->width > std::uint32_t(maxWidth) || size->height > std::uint32_t(maxHeight)) {
        ReportBadValue(key, "is a " + std::to_string(size->width) + " x " +
                                std::to_string(size->height) + " picture, larger than " +
                                std::to_string(maxWidth) + " x " + std::to_string(maxHeight) +
                                "; it reads as missing");
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
