#pragma once
// Writes a composed canvas as a still PNG that any decoder reads as the advert's frame.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/promo/ImageMetaData.h"

namespace promo {

class PngFrameFile {
public:
    // Signature, IHDR, PLTE and tRNS are the same for every frame, so they are built once.
    explicit PngFrameFile(const ImageMetaData& meta);

    // The canvas is whole-image scanlines; the file gets them as one IDAT and an IEND.
    std::vector<uint8_t> Encode(std::span<const uint8_t> canvas) const;

    static void AppendChunk(std::vector<uint8_t>& out, std::string_view type,
                            std::span<const uint8_t> data);

private:
    std::vector<uint8_t> prefix_;
};

}  // namespace promo
