#pragma once
// Bounds on what one advert may make us allocate. Adverts are small menu images, so
// anything near these is a broken or hostile file rather than a real advert.
#include <cstddef>
#include <cstdint>

namespace promo {

struct ApngLimits {
    int maxDimension = 8192;
    size_t maxCanvasBytes = size_t{64} << 20;
    int maxFrames = 1024;
    // All frames are inflated before composition starts; this caps their sum.
    size_t maxTotalFrameBytes = size_t{256} << 20;
    // Every frame file holds the whole canvas, so this bounds what one conversion writes.
    uint64_t maxTotalOutputPixels = uint64_t{64} << 20;
};

}  // namespace promo
