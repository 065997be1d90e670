#pragma once
// What the native library reports about the screen. The window owns the real
// figures; until it hands a provider over, a 1280x720 screen at 96 dpi with no
// cut-outs is reported.
#include <functional>

namespace services {

struct DisplayFacts {
    int width = 1280;
    int height = 720;
    // The safe area in pixels: x, y, width, height.
    int safeX = 0, safeY = 0, safeWidth = 1280, safeHeight = 720;
    int densityDpi = 96;
    float xdpi = 96.0f;
    float ydpi = 96.0f;
    bool hasNotch = false;
};

class DisplayInfo {
public:
    // Called on each query; nullptr returns to the defaults.
    static void SetProvider(std::function<DisplayFacts()> provider);
    static DisplayFacts Current();
};

}  // namespace services
