/*
 * Decodes PNGs with libpng into plain RGBA buffers, compares two such buffers pixel by pixel, and
 * runs the command-line tools apngdis and apngasm through the shell. ApngdisFrames puts each
 * picture the tool extracts through DecodeRgba, so its frames have the layout that CompareRgba
 * walks. A PNG that libpng refuses or a tool that exits with an error comes back as nullopt or
 * false, while the directory and copy calls made without an error_code throw.
 */
#include "tests/game/promo/PngOracle.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

namespace promo::test {

std::optional<RgbaImage> DecodeRgba(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // Set after the begin call, which fills in the file's own format, and before PNG_IMAGE_SIZE,
    // which depends on it: a 3x2 picture then needs 3 * 2 * 4 = 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

std::string CompareRgba(const RgbaImage& ours, const RgbaImage& reference) {
    if (ours.width != reference.width || ours.height != reference.height)
        return "size " + std::to_string(ours.width) + "x" + std::to_string(ours.height) + " vs " +
               std::to_string(reference.width) + "x" + std::to_string(reference.height);
    for (size_t i = 0; i < ours.pixels.size(); i += 4) {
        const uint8_t* a = ours.pixels.data() + i;
        const uint8_t* b = reference.pixels.data() + i;
        // Colour under zero alpha cannot be seen, so (255,0,0,0) matches (0,0,0,0), but (0,0,0,1)
        // against (0,0,0,0) is a difference.
        if (a[3] == 0 && b[3] == 0) continue;
        if (std::equal(a, a + 4, b)) continue;
        size_t pixel = i / 4;
        auto show = [](const uint8_t* p) {
            return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," +
                   std::to_string(p[2]) + "," + std::to_string(p[3]) + ")";
        };
        // With a width of 4, byte offset 24 is pixel 6, reported as (2,1).
        return "pixel (" + std::to_string(pixel % ours.width) + "," +
               std::to_string(pixel / ours.width) + "): ours " + show(a) + " reference " + show(b);
    }
    return "";
}

bool HaveTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The <= lets an empty last entry be tried too; joined with the name it is a relative path, so
    // it means the current directory.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, end - start)) / name;
        // With an error_code, a missing or unreadable directory counts as "not here" instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return true;
        start = end + 1;
    }
    return false;
}

static std::string Quote(const std::filesystem::path& p) {
    std::string s = p.string(), out = "'";
    // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
    // quote added and the string reopened: it's becomes 'it'\''s'.
    for (char c : s) out += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::optional<std::vector<RgbaImage>> ApngdisFrames(const std::filesystem::path& apng,
                                                    const std::filesystem::path& workDir) {
    std::filesystem::create_directories(workDir);
    std::filesystem::copy_file(apng, workDir / "anim.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::string command = "cd " + Quote(workDir) + " && apngdis anim.png oracle >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::vector<std::pair<int, std::filesystem::path>> numbered;
    std::regex name("oracle([0-9]+)\\.png");
    for (const auto& entry : std::filesystem::directory_iterator(workDir)) {
        std::smatch m;
        std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name)) numbered.emplace_back(std::stoi(m[1]), entry.path());
    }
    // Directory order is unspecified, and sorting by file name would put oracle10 before oracle2,
    // so the parsed number is the key.
    std::sort(numbered.begin(), numbered.end());
    std::vector<RgbaImage> frames;
    for (const auto& [index, path] : numbered) {
        auto image = DecodeRgba(path);
        // One unreadable frame voids the whole result, so a caller never gets a list with a gap in
        // it.
        if (!image) return std::nullopt;
        frames.push_back(std::move(*image));
    }
    return frames;
}

bool RunApngasm(const std::filesystem::path& output,
                const std::vector<std::filesystem::path>& frames, const std::string& options) {
    std::string command = "apngasm " + Quote(output);
    for (const auto& f : frames) command += " " + Quote(f);
    // The options go in unquoted, so the shell splits them into separate arguments; the paths are
    // quoted and stay whole.
    command += " " + options + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace promo::test
