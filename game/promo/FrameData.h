#pragma once
// One animation frame as its fcTL and image data describe it.
#include <array>
#include <cstdint>
#include <vector>

namespace promo {

enum DisposeOperation : uint8_t { DisposeNone = 0, DisposeBackground = 1, DisposePrevious = 2 };
enum BlendOperation : uint8_t { BlendSource = 0, BlendOver = 1 };

struct FrameData {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    float frameTime = 0.0f;
    uint8_t clearFlag = DisposeNone;
    uint8_t blendOperation = BlendSource;
    std::array<uint8_t, 2> zlibHeaderData{};
    // The frame's filtered scanlines; after composition, the composed canvas.
    std::vector<uint8_t> decompressedImageData;
};

}  // namespace promo
