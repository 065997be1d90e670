#include "game/promo/FrameFileNames.h"

namespace promo {

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

std::string NameWithoutExtension(std::string_view fileName) {
    size_t dot = fileName.rfind('.');
    return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

std::string FrameFileName(std::string_view advertFileName, int frameNumber) {
    return NameWithoutExtension(advertFileName) + "_frame_" + std::to_string(frameNumber) + ".png";
}

std::string FrameFilePattern(std::string_view advertFileName) {
    return NameWithoutExtension(advertFileName) + "_frame_*";
}

bool MatchesFilePattern(std::string_view name, std::string_view pattern) {
    // Greedy match with backtracking to the last star: linear enough for file names.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace promo
