/*
 * Keeps named axis values and button states in a registry held by the running world, and answers
 * reads from it before falling back to Input. Setters create a missing entry, so a write may come
 * before registration; from then on that name hides the real axis or button until it is
 * unregistered or cleared. Button edges are stored as frame numbers rather than flags, so nothing
 * has to reset them at the end of a frame.
 */
#include "engine/input/CrossPlatformInputManager.h"

#include <cstdint>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Frames start at 1, so 0 means "never".
struct VirtualButton {
    bool pressed = false;
    std::uint64_t pressedFrame = 0;
    std::uint64_t releasedFrame = 0;
};

// The on-screen controls registered with the running world (a new world starts with none).
struct VirtualInputRegistry {
    std::map<std::string, float, std::less<>> axes;
    std::map<std::string, VirtualButton, std::less<>> buttons;
};

// Looked up on every call rather than cached, because the state belongs to whichever world is
// current.
VirtualInputRegistry& registry() {
    return World::current().state<VirtualInputRegistry>();
}

// A press or release stamped with the frame it happened in counts during the next one.
bool HappenedLastFrame(std::uint64_t frame) {
    // A press stamped in frame 10 is reported only while the frame count is 11.
    return frame != 0 && frame + 1 == Time::frameCount();
}

// The returned reference stays valid while other buttons are added, since map nodes do not move;
// erasing this button ends it.
VirtualButton& ButtonNamed(std::string_view name) {
    auto& buttons = registry().buttons;
    auto it = buttons.find(name);
    if (it == buttons.end()) it = buttons.emplace(std::string(name), VirtualButton{}).first;
    return it->second;
}

}  // namespace

bool CrossPlatformInputManager::RegisterVirtualAxis(std::string_view name) {
    // emplace leaves an existing entry alone, so a refused registration keeps the value already
    // there.
    if (!registry().axes.emplace(std::string(name), 0.f).second) {
        Debug::LogError("There is already a virtual axis named " + std::string(name) +
                        " registered.");
        return false;
    }
    return true;
}

bool CrossPlatformInputManager::RegisterVirtualButton(std::string_view name) {
    if (!registry().buttons.emplace(std::string(name), VirtualButton{}).second) {
        Debug::LogError("There is already a virtual button named " + std::string(name) +
                        " registered.");
        return false;
    }
    return true;
}

void CrossPlatformInputManager::UnRegisterVirtualAxis(std::string_view name) {
    auto& axes = registry().axes;
    // find accepts the string_view through std::less<>, and erasing by iterator avoids building a
    // std::string key.
    if (auto it = axes.find(name); it != axes.end()) axes.erase(it);
}

void CrossPlatformInputManager::UnRegisterVirtualButton(std::string_view name) {
    auto& buttons = registry().buttons;
    if (auto it = buttons.find(name); it != buttons.end()) buttons.erase(it);
}

bool CrossPlatformInputManager::AxisExists(std::string_view name) {
    return registry().axes.find(name) != registry().axes.end();
}

bool CrossPlatformInputManager::ButtonExists(std::string_view name) {
    return registry().buttons.find(name) != registry().buttons.end();
}

// The value is stored unclamped and stays until the next write; nothing here pulls it back to
// zero.
void CrossPlatformInputManager::SetAxis(std::string_view name, float value) {
    auto& axes = registry().axes;
    if (auto it = axes.find(name); it != axes.end())
        it->second = value;
    else
        axes.emplace(std::string(name), value);
}

void CrossPlatformInputManager::SetButtonDown(std::string_view name) {
    VirtualButton& b = ButtonNamed(name);
    // A repeated press while held keeps the first stamp, so GetButtonDown does not fire again.
    if (b.pressed) return;
    b.pressed = true;
    b.pressedFrame = Time::frameCount();
}

void CrossPlatformInputManager::SetButtonUp(std::string_view name) {
    VirtualButton& b = ButtonNamed(name);
    b.pressed = false;
    b.releasedFrame = Time::frameCount();
}

float CrossPlatformInputManager::GetAxis(std::string_view name) {
    auto& axes = registry().axes;
    if (auto it = axes.find(name); it != axes.end()) return it->second;
    return Input::GetAxis(name);
}

// A virtual axis has one unsmoothed value, so this and GetAxis return the same number for it.
float CrossPlatformInputManager::GetAxisRaw(std::string_view name) {
    auto& axes = registry().axes;
    if (auto it = axes.find(name); it != axes.end()) return it->second;
    return Input::GetAxisRaw(name);
}

// This follows the press at once: pressed in frame 10, it reads true in frame 10, while
// GetButtonDown waits for frame 11.
bool CrossPlatformInputManager::GetButton(std::string_view name) {
    auto& buttons = registry().buttons;
    if (auto it = buttons.find(name); it != buttons.end()) return it->second.pressed;
    return Input::GetButton(name);
}

bool CrossPlatformInputManager::GetButtonDown(std::string_view name) {
    auto& buttons = registry().buttons;
    if (auto it = buttons.find(name); it != buttons.end())
        return HappenedLastFrame(it->second.pressedFrame);
    return Input::GetButtonDown(name);
}

bool CrossPlatformInputManager::GetButtonUp(std::string_view name) {
    auto& buttons = registry().buttons;
    if (auto it = buttons.find(name); it != buttons.end())
        return HappenedLastFrame(it->second.releasedFrame);
    return Input::GetButtonUp(name);
}

void CrossPlatformInputManager::Clear() {
    registry().axes.clear();
    registry().buttons.clear();
}

}  // namespace engine
