/*
 * Builds and checks the names that tie frame files to their advert. FrameFileName and
 * FrameFilePattern share the same stem, so the pattern finds what the other names.
 */
#include "game/promo/FrameFileNames.h"

namespace promo {

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

std::string NameWithoutExtension(std::string_view fileName) {
    // Only the last dot counts: "a.b.png" gives "a.b", and a name without a dot is returned whole.
    size_t dot = fileName.rfind('.');
    return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

std::string FrameFileName(std::string_view advertFileName, int frameNumber) {
    return NameWithoutExtension(advertFileName) + "_frame_" + std::to_string(frameNumber) + ".png";
}

std::string EscapeFilePattern(std::string_view name) {
    std::string escaped;
    // A bracket holding one character matches just that character; the data folder
    // refuses backslashes, so they cannot escape.
    for (char c : name) {
        // "a[1]" becomes "a[[]1]".
        if (c == '*' || c == '?' || c == '[')
            escaped += std::string("[") + c + "]";
        else
            escaped += c;
    }
    return escaped;
}

std::string FrameFilePattern(std::string_view advertFileName) {
    // Without an extension the pattern also matches names such as "x_frame_1.png.partial".
    return EscapeFilePattern(NameWithoutExtension(advertFileName)) + "_frame_*";
}

}  // namespace promo
