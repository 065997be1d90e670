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
    // Signature, IHDR, PLTE and tRNS are the same for every frame that fits the image's own
    // colour type, so they are built once.
    explicit PngFrameFile(const ImageMetaData& meta);

    // The canvas is whole-image scanlines (RGBA for grey, RGB and palette images); the file
    // gets them as one IDAT and an IEND. A frame in the image's own colour type keeps its
    // chunks; transparency it cannot show gets a tRNS key or a palette entry of its own, and
    // colours it has no way to hold make the frame RGBA.
    std::vector<uint8_t> Encode(std::span<const uint8_t> canvas) const;

    static void AppendChunk(std::vector<uint8_t>& out, std::string_view type,
                            std::span<const uint8_t> data);

private:
    static std::vector<uint8_t> Prefix(const ImageMetaData& meta);
    std::vector<uint8_t> EncodeAs(const std::vector<uint8_t>& prefix,
                                  std::span<const uint8_t> scanlines) const;
    std::vector<uint8_t> EncodeKeyed(std::span<const uint8_t> rgba) const;

    const ImageMetaData& meta_;
    std::vector<uint8_t> prefix_;
};

}  // namespace promo
