#pragma once
// Builds PNG and APNG files chunk by chunk for the tests, with zlib's own CRC and
// compression so the files do not depend on the code under test.
#include <cstdint>
#include <string>
#include <vector>

namespace promo::test {

using Bytes = std::vector<uint8_t>;

struct TestFrame {
    int x = 0, y = 0, width = 0, height = 0;
    uint8_t dispose = 0, blend = 0;
    uint16_t delayNumerator = 1, delayDenominator = 10;
    Bytes pixels;  // width * height * bytes per pixel, unfiltered
};

struct TestImage {
    int width = 0, height = 0;
    uint8_t colorType = 6;
    Bytes palette;  // PLTE data when not empty
    Bytes trns;     // tRNS data when hasTrns
    bool hasTrns = false;
    // A still image ahead of the first fcTL that is not part of the animation.
    bool hasDefaultImage = false;
    Bytes defaultPixels;
    std::vector<TestFrame> frames;
};

Bytes Chunk(const std::string& type, const Bytes& data);
Bytes Uint32BE(uint32_t value);
// Rows filtered with filter types 0, 1, 2, 3, 4 in turn, so every filter is exercised.
Bytes FilterRows(const Bytes& pixels, int width, int height, int bytesPerPixel);
Bytes ZlibCompress(const Bytes& raw);
Bytes HeaderChunk(int width, int height, uint8_t colorType, uint8_t bitDepth = 8,
                  uint8_t interlace = 0);
Bytes FrameControl(uint32_t sequence, const TestFrame& frame);
Bytes BuildApng(const TestImage& image);
Bytes BuildStillPng(int width, int height, uint8_t colorType, const Bytes& pixels,
                    const Bytes& palette = {}, const Bytes& trns = {});

// Deterministic pixel patterns.
Bytes PatternPixels(int width, int height, int bytesPerPixel, uint32_t seed, int valueModulo = 256);

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

}  // namespace promo::test
