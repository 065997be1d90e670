/*
 * Decodes a PNG with libpng into RGBA bytes. The members change only after a full decode, so a
 * failed load keeps the previous image.
 */
#include "game/promo/AdvertTexture.h"

#include <png.h>

namespace promo {
namespace {

bool IsPowerOfTwo(int n) {
    // Clears the lowest set bit: 64 & 63 is 0, but 96 & 95 leaves 64.
    return n > 0 && (n & (n - 1)) == 0;
}

}  // namespace

bool AdvertTexture::LoadImage(std::span<const uint8_t> pngBytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (pngBytes.empty() ||
        !png_image_begin_read_from_memory(&image, pngBytes.data(), pngBytes.size()))
        return false;
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    pixels_ = std::move(pixels);
    return true;
}

bool AdvertTexture::IsPowerOfTwoSize() const {
    return IsPowerOfTwo(width_) && IsPowerOfTwo(height_);
}

}  // namespace promo
