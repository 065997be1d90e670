#pragma once
// PNG reading and writing through libpng, on 8-bit RGBA pixels with the first
// row at the top of the picture.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
};

// False with a reason in `error` when the bytes are not a readable PNG.
bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error);

// rgba holds width * height * 4 bytes, top row first; withAlpha false writes 24-bit RGB.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgba,
                                    bool withAlpha);

}  // namespace engine
