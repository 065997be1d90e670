// The key names a script may use: exactly the names the keyboard adapter gives
// the input system, so a script can press whatever a player's keyboard can.
#include <SDL_keyboard.h>

#include <set>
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

}  // namespace InputScript
