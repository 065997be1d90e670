#pragma once
// The toast and the text overlay the native library shows. On the desktop they
// are kept here as data; the engine UI draws them from State() (or from the
// listener, called after every change).
#include <chrono>
#include <functional>
#include <string>

namespace services {

struct ScreenMessagesState {
    std::string toastText;  // empty: no toast
    std::chrono::steady_clock::time_point toastExpiry{};
    bool toastLong = false;

    bool overlayVisible = false;
    std::string overlayText;
    int overlayFontSize = 0;
    int overlayAlpha = 0;  // background, 0..255
    // Where the overlay sits, as fractions of the screen (its centre).
    float overlayX = 0.5f, overlayY = 0.1f;
};

class ScreenMessages {
public:
    // The platform's short and long toast durations.
    static constexpr std::chrono::milliseconds kShortToast{2000};
    static constexpr std::chrono::milliseconds kLongToast{3500};

    static void ShowToast(const std::string& text, bool longShowTime);
    static void HideToast();
    static void ShowTextOverlay(const std::string& text, int fontSize, int alpha);
    static void HideTextOverlay();

    // What is on screen now (a toast past its expiry reads as gone).
    static ScreenMessagesState State();
    static void SetListener(std::function<void(const ScreenMessagesState&)> listener);
    static void Reset();
};

}  // namespace services
