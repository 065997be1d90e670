/*
 * Turns SDL events into InputSystem calls. Handle switches on the event type: key codes become
 * names through KeyName, mouse and finger positions become drawable pixels from the bottom left,
 * and window events go to a switch of their own. Mouse motion, left-button and finger events are
 * then repeated to the pointer listener, after the InputSystem call for the same event. The touch
 * ids in fingers_ are kept between events, from a finger's first event to its release.
 */
#include "engine/input/SdlInputAdapter.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

struct WindowScale {
    float scale = 1;       // drawable pixels per window point
    float pixelWidth = 0;  // drawable size
    float pixelHeight = 0;
};

// An id that matches no window keeps the defaults: scale 1 and a size of zero.
WindowScale ScaleOf(std::uint32_t windowId) {
    WindowScale out;
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return out;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    out.pixelWidth = static_cast<float>(pw);
    out.pixelHeight = static_cast<float>(ph);
    // The test avoids dividing by a zero width. A window 800 points wide with 1600 pixels gives 2,
    // and this one ratio serves both axes.
    if (w > 0) out.scale = static_cast<float>(pw) / static_cast<float>(w);
    return out;
}

// Window points (top-left origin) to pixels from the bottom left.
Vec2 ToScreen(std::uint32_t windowId, int x, int y) {
    // SDL's y grows downward, so it is scaled first and then taken from the height: at scale 2 in
    // a window 1200 pixels high, point (100, 50) becomes (200, 1100).
    WindowScale s = ScaleOf(windowId);
    return {x * s.scale, s.pixelHeight - y * s.scale};
}

// SDL numbers the middle button before the right one, so the codes are mapped one by one. Other
// buttons give -1, which Handle drops.
int UnityMouseButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

std::string Lowercase(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes outside ASCII can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string SdlInputAdapter::KeyName(std::int32_t keycode) {
    switch (keycode) {
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_LGUI:
            return "left cmd";
        case SDLK_RGUI:
            return "right cmd";
        default:
            break;
    }
    // SDL's keypad codes run from 1 to 9 with 0 after them, so 0 needs its own test. SDLK_KP_7
    // gives "[7]".
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
        return "[" + std::to_string(keycode - SDLK_KP_1 + 1) + "]";
    if (keycode == SDLK_KP_0) return "[0]";
    // SDL's names, lowercased, are the original's for letters, digits, arrows,
    // "space", "escape", "return", "tab", "backspace", "left shift", "left ctrl", "f1"...
    return Lowercase(SDL_GetKeyName(keycode));
}

bool SdlInputAdapter::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // This comes before the repeat check, so a held backspace keeps deleting in a text
            // field while the key state below sees a single press.
            if (event.type == SDL_KEYDOWN && textListener_) {
                SDL_Keycode k = event.key.keysym.sym;
                if (k == SDLK_BACKSPACE) textListener_(TextEdit::Backspace, {});
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER) textListener_(TextEdit::Submit, {});
            }
            if (event.key.repeat) return true;
            std::string name = KeyName(event.key.keysym.sym);
            if (name.empty()) return true;
            if (event.type == SDL_KEYDOWN)
                input_.KeyDown(name);
            else
                input_.KeyUp(name);
            return true;
        }
        case SDL_TEXTINPUT:
            if (textListener_) textListener_(TextEdit::Type, event.text.text);
            return true;
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            Vec2 p = ToScreen(event.motion.windowID, event.motion.x, event.motion.y);
            input_.MouseMove(p.x, p.y);
            tellPointer(PointerPhase::Move, p);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            int button = UnityMouseButton(event.button.button);
            if (button < 0) return true;
            Vec2 p = ToScreen(event.button.windowID, event.button.x, event.button.y);
            // The position goes in before the button, so the press lands where the click happened
            // even if no motion event came first.
            input_.MouseMove(p.x, p.y);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                input_.MouseButtonDown(button);
            else
                input_.MouseButtonUp(button);
            if (button == 0)
                tellPointer(
                    event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, p);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return handleFinger(event);
        case SDL_WINDOWEVENT:
            return handleWindowEvent(event);
        case SDL_APP_WILLENTERBACKGROUND:
            input_.SetMinimised(true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            input_.SetMinimised(false);
            return true;
        case SDL_APP_LOWMEMORY:
            input_.ReportLowMemory();
            return true;
        default:
            return false;
    }
}

bool SdlInputAdapter::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            input_.SetFocus(true);
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.SetFocus(false);
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            input_.SetMinimised(true);
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            input_.SetMinimised(false);
            return true;
        default:
            return false;
    }
}

// Returns the id already given to this finger, or reserves a new one that it keeps until
// handleFinger erases it on release.
int SdlInputAdapter::fingerSlot(std::int64_t sdlFinger) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    // Smallest free id from 1 up: 0 belongs to the mouse.
    int id = 1;
    // With ids 1 and 3 in use, 1 is taken and 2 is returned.
    for (bool taken = true; taken;) {
        taken = std::any_of(fingers_.begin(), fingers_.end(),
                            [&](const auto& f) { return f.second == id; });
        if (taken) ++id;
    }
    fingers_[sdlFinger] = id;
    return id;
}

bool SdlInputAdapter::handleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    WindowScale s = ScaleOf(f.windowID);
    // SDL gives finger positions as fractions of the window, so they are multiplied by the pixel
    // size and not by the scale: (0.5, 0.25) in 1000 by 800 pixels becomes (500, 600).
    float x = f.x * s.pixelWidth, y = (1 - f.y) * s.pixelHeight;
    int id = fingerSlot(f.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        input_.PointerDown(id, x, y);
        tellPointer(PointerPhase::Down, {x, y});
    } else if (event.type == SDL_FINGERMOTION) {
        input_.PointerMove(id, x, y);
        tellPointer(PointerPhase::Move, {x, y});
    } else {
        input_.PointerUp(id, x, y);
        // The id is freed only after PointerUp has used it; the next new finger may get the same
        // number.
        fingers_.erase(f.fingerId);
        tellPointer(PointerPhase::Up, {x, y});
    }
    return true;
}

}  // namespace engine
