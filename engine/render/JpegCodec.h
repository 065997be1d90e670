#pragma once
// JPEG pictures, read into the same top-down RGBA rows as PNG ones (adverts come as both).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/PngCodec.h"

namespace engine {

bool LooksLikeJpeg(const std::uint8_t* data, std::size_t size);
// False with a reason in `error` when the bytes are not a readable JPEG.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error);

}  // namespace engine
