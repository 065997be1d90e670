#pragma once
// The image an advert shows, decoded to RGBA in memory. It stands in for the renderer's
// texture until that exists; the calls mirror what the game does with a texture.
#include <cstdint>
#include <span>
#include <vector>

namespace promo {

class AdvertTexture {
public:
    // A new texture is 2x2, as the engine's are before an image is loaded into them.
    AdvertTexture() : width_(2), height_(2), pixels_(16, 0) {}

    // Replaces size and pixels from PNG bytes; false (texture unchanged) when they do not decode.
    bool LoadImage(std::span<const uint8_t> pngBytes);
    void Compress() { compressed_ = true; }
    bool IsPowerOfTwoSize() const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool compressed() const { return compressed_; }
    bool readable = true;
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    bool compressed_ = false;
};

}  // namespace promo
