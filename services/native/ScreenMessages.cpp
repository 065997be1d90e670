/*
 * Holds one toast and one text overlay behind a mutex and tells a single listener about changes.
 * Each show or hide call updates the state under the lock, lets go of it, then calls Changed. A
 * toast that runs out triggers no call to the listener; its end shows only when State is read.
 */
#include "services/native/ScreenMessages.h"

#include <mutex>

#include "engine/core/Log.h"

namespace services {
namespace {

std::mutex g_mutex;
ScreenMessagesState g_state;
std::function<void(const ScreenMessagesState&)> g_listener;

void Changed() {
    ScreenMessagesState state;
    std::function<void(const ScreenMessagesState&)> listener;
    {
        // Changed takes the lock itself, so its callers must have released it. The listener runs
        // on copies outside the lock and may therefore call State or show another message.
        std::lock_guard lock(g_mutex);
        state = g_state;
        listener = g_listener;
    }
    if (listener) listener(state);
}

}  // namespace

void ScreenMessages::ShowToast(const std::string& text, bool longShowTime) {
    {
        std::lock_guard lock(g_mutex);
        g_state.toastText = text;
        g_state.toastLong = longShowTime;
        g_state.toastExpiry =
            std::chrono::steady_clock::now() + (longShowTime ? kLongToast : kShortToast);
    }
    engine::Debug::Log(std::string("Toast (") + (longShowTime ? "long" : "short") + "): " + text);
    Changed();
}

void ScreenMessages::HideToast() {
    {
        std::lock_guard lock(g_mutex);
        // Empty text is what marks a toast as hidden.
        g_state.toastText.clear();
    }
    Changed();
}

void ScreenMessages::ShowTextOverlay(const std::string& text, int fontSize, int alpha) {
    {
        std::lock_guard lock(g_mutex);
        g_state.overlayVisible = true;
        g_state.overlayText = text;
        g_state.overlayFontSize = fontSize;
        g_state.overlayAlpha = alpha;
    }
    Changed();
}

void ScreenMessages::HideTextOverlay() {
    {
        std::lock_guard lock(g_mutex);
        g_state.overlayVisible = false;
    }
    Changed();
}

ScreenMessagesState ScreenMessages::State() {
    std::lock_guard lock(g_mutex);
    ScreenMessagesState state = g_state;
    // Expiry is judged at the time of reading and clears only the copy; g_state keeps the old
    // text.
    if (!state.toastText.empty() && std::chrono::steady_clock::now() >= state.toastExpiry)
        state.toastText.clear();
    return state;
}

void ScreenMessages::SetListener(std::function<void(const ScreenMessagesState&)> listener) {
    std::lock_guard lock(g_mutex);
    g_listener = std::move(listener);
}

void ScreenMessages::Reset() {
    std::lock_guard lock(g_mutex);
    // The listener is dropped without a last call.
    g_state = {};
    g_listener = nullptr;
}

}  // namespace services
