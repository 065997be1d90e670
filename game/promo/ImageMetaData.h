#pragma once
// What IHDR, PLTE and tRNS of an animated advert say about every frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace promo {

struct ImageMetaData {
    int width = 0;
    int height = 0;
    uint8_t bitDepth = 0;
    uint8_t colorType = 0;
    uint8_t compressionMethod = 0;
    uint8_t filterMethod = 0;
    uint8_t interlaceMethod = 0;
    // tRNS by colour type: 3 one alpha per palette entry, 2 the red/green/blue key, 0 the grey key.
    std::vector<int> chromaKeyValues;
    std::vector<uint8_t> colorPaletteBytes;
    std::vector<uint8_t> transparencyInfoBytes;
};

// Samples are 8-bit, so a pixel is one byte per channel.
inline int BytesPerPixel(uint8_t colorType) {
    switch (colorType) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        default:
            return 1;
    }
}

// Bytes of a run of rows, each a filter-type byte followed by the pixels.
inline size_t ScanlineBytes(uint8_t colorType, int width, int height) {
    return static_cast<size_t>(height) *
           (1 + static_cast<size_t>(width) * static_cast<size_t>(BytesPerPixel(colorType)));
}

// Grey, RGB and palette frames are composed in RGBA: what a dispose clears, or a palette
// pixel blends to, may not exist in their own colours. The frame files go back to the
// image's colour type wherever every pixel fits it.
inline uint8_t CanvasColorType(uint8_t colorType) {
    return colorType == 0 || colorType == 2 || colorType == 3 ? 6 : colorType;
}

// PNG allows tRNS only where the colour type has no alpha channel of its own.
inline bool ColorTypeAllowsTransparencyChunk(uint8_t colorType) {
    return colorType == 0 || colorType == 2 || colorType == 3;
}

}  // namespace promo
