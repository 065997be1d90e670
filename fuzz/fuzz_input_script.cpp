// Feeds arbitrary text to the input-script parser. Whatever it accepts must be
// playable: times and durations finite and not negative, events in time order,
// every point inside the canvas, every key one the check accepted, every line
// number one of the text's lines.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/InputScript.h"
#include "engine/ui/Canvas.h"

namespace {

// The fuzzer has no keyboard: a few names stand for the keyboard's.
bool IsTestKeyName(std::string_view name) {
    return name == "a" || name == "space" || name == "left shift" || name == "[1]";
}

bool InCanvas(engine::Vec2 p) {
    using engine::ui::Canvas;
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.x <= Canvas::kReferenceWidth &&
           p.y >= 0 && p.y <= Canvas::kReferenceHeight;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto events = InputScript::Parse(text, error, IsTestKeyName);
    if (!events) {
        if (!error.starts_with("line ")) __builtin_trap();
        return 0;
    }
    if (!error.empty()) __builtin_trap();
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    double previous = 0;
    for (const InputEvent& e : *events) {
        if (!std::isfinite(e.time) || e.time < 0 || e.time < previous) __builtin_trap();
        previous = e.time;
        if (e.line < 1 || e.line > lines) __builtin_trap();
        switch (e.kind) {
            case InputEvent::Kind::KeyDown:
            case InputEvent::Kind::KeyUp:
                if (!IsTestKeyName(e.name)) __builtin_trap();
                break;
            case InputEvent::Kind::TapName:
                if (e.name.empty()) __builtin_trap();
                break;
            case InputEvent::Kind::TapPoint:
                if (!InCanvas(e.from)) __builtin_trap();
                break;
            case InputEvent::Kind::Swipe:
                if (!InCanvas(e.from) || !InCanvas(e.to) || !std::isfinite(e.duration) ||
                    e.duration < 0)
                    __builtin_trap();
                break;
        }
    }
    return 0;
}
