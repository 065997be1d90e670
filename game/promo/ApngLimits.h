#pragma once
// Bounds on what one advert may make us allocate. Adverts are small menu images, so
// anything near these is a broken or hostile file rather than a real advert.
#include <cstddef>

namespace promo {

struct ApngLimits {
    int maxDimension = 8192;
    size_t maxCanvasBytes = size_t{64} << 20;
    int maxFrames = 1024;
    // All frames are inflated before composition starts; this caps their sum.
    size_t maxTotalFrameBytes = size_t{256} << 20;
};

}  // namespace promo
