#pragma once
// Translates SDL events into InputSystem calls: keys by the original engine's
// names ("space", "escape", "left shift", "a"...), the mouse as touch 0 and
// mouse buttons 0 left, 1 right, 2 middle, screen fingers as touches 1, 2, ...,
// positions in drawable pixels from the bottom left, window focus and
// minimising, and the platform's low-memory warning. SDL's own mouse events
// synthesised from fingers are skipped, so a finger is never counted twice.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/input/InputSystem.h"

union SDL_Event;

namespace engine {

class SdlInputAdapter {
public:
    explicit SdlInputAdapter(InputSystem& input) : input_(input) {}

    // True when the event was meant for input (keys, pointer, focus).
    bool Handle(const SDL_Event& event);

    // Also told of every press, move and release of the left mouse button or a
    // finger, at the same bottom-left pixel positions (the UI's pointer).
    enum class PointerPhase { Down, Move, Up };
    using PointerListener = std::function<void(PointerPhase, Vec2)>;
    void SetPointerListener(PointerListener listener) { pointerListener_ = std::move(listener); }

    // Also told of typed text and of the editing keys, for the UI's text fields.
    enum class TextEdit { Type, Backspace, Submit };
    using TextListener = std::function<void(TextEdit, const std::string&)>;
    void SetTextListener(TextListener listener) { textListener_ = std::move(listener); }

    // The original engine's name for an SDL key code ("" for keys it has no name for).
    static std::string KeyName(std::int32_t sdlKeycode);

private:
    bool handleWindowEvent(const SDL_Event& event);
    bool handleFinger(const SDL_Event& event);
    int fingerSlot(std::int64_t sdlFinger);

    void tellPointer(PointerPhase phase, Vec2 p) {
        if (pointerListener_) pointerListener_(phase, p);
    }

    InputSystem& input_;
    std::map<std::int64_t, int> fingers_;
    PointerListener pointerListener_;
    TextListener textListener_;
};

}  // namespace engine
