// A script as the program reads it: from a file, with the key names the
// keyboard adapter gives the input system (so a script can press whatever a
// player's keyboard can). Kept apart from the parser, which needs neither.
#include <SDL_keyboard.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/InputScript.h"
#include "engine/input/SdlInputAdapter.h"

namespace InputScript {
namespace {

const std::set<std::string, std::less<>>& KeyNames() {
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> all;
        auto add = [&](SDL_Keycode key) {
            if (std::string name = engine::SdlInputAdapter::KeyName(key); !name.empty())
                all.insert(std::move(name));
        };
        // Character keys are their ASCII code; every other key is its scancode with a mark.
        for (SDL_Keycode key = 8; key < 128; ++key) add(key);
        for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode)
            add(SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(scancode)));
        return all;
    }();
    return names;
}

}  // namespace

bool IsKeyName(std::string_view name) {
    return KeyNames().contains(name);
}

std::optional<std::vector<InputEvent>> Parse(std::string_view text, std::string& error) {
    return Parse(text, error, &IsKeyName);
}

std::optional<std::vector<InputEvent>> Load(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open() || std::filesystem::is_directory(path, ec)) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    auto events = Parse(text.str(), error);
    if (!events) error = path.string() + ": " + error;
    return events;
}

}  // namespace InputScript
