/*
 * Turns raw pixels into complete PNG and APNG byte streams for the tests: rows are filtered,
 * deflated, wrapped in checksummed chunks and appended behind the PNG signature. BuildApng and
 * BuildStillPng share that path, and BuildApng also numbers its fcTL and fdAT chunks from one
 * running counter. Sizes are not checked, so a caller has to pass pixel buffers that match the
 * width, height and colour type it names. The remaining helpers produce repeatable pixel values
 * and move bytes to and from disk.
 */
#include "tests/game/promo/ApngTestFiles.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "game/promo/ImageMetaData.h"

namespace promo::test {

// Most significant byte first, as PNG stores its integers: 258 becomes 0, 0, 1, 2.
Bytes Uint32BE(uint32_t v) {
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

static Bytes Uint16BE(uint16_t v) {
    return {uint8_t(v >> 8), uint8_t(v)};
}

static void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// The length field counts the data alone, while the CRC covers type and data. The type must have
// exactly four characters, because the whole string is written but four bytes are summed.
Bytes Chunk(const std::string& type, const Bytes& data) {
    Bytes out = Uint32BE(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    Append(out, data);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
    // zlib treats a null buffer as a request for the initial value, so skip empty data.
    if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    Append(out, Uint32BE(static_cast<uint32_t>(crc)));
    return out;
}

// Picks whichever of left (a), up (b) and upper left (c) lies nearest to a + b - c; ties go to a,
// then b, as decoders expect. With 10, 20 and 15 the estimate is 15, so c wins.
static uint8_t Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>((pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c));
}

Bytes FilterRows(const Bytes& pixels, int width, int height, int bpp) {
    size_t rowBytes = static_cast<size_t>(width) * bpp;
    Bytes out;
    Bytes zero(rowBytes, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels.data() + y * rowBytes;
        // The first row has nothing above it, and row - rowBytes would point before the buffer, so
        // a row of zeros stands in.
        const uint8_t* up = y == 0 ? zero.data() : row - rowBytes;
        // An image needs at least five rows to reach all the filters.
        uint8_t filter = static_cast<uint8_t>(y % 5);
        out.push_back(filter);
        for (size_t i = 0; i < rowBytes; ++i) {
            // The left neighbour is the same channel of the previous pixel, bpp bytes back; the
            // first pixel of a row has none and counts as 0.
            int left = i >= size_t(bpp) ? row[i - bpp] : 0;
            int upLeft = i >= size_t(bpp) ? up[i - bpp] : 0;
            int predictor = filter == 0   ? 0
                            : filter == 1 ? left
                            : filter == 2 ? up[i]
                            : filter == 3 ? (left + up[i]) / 2
                                          : Paeth(left, up[i], upLeft);
            // The difference wraps modulo 256 and the decoder's addition wraps back: 5 predicted
            // as 10 is stored as 251.
            out.push_back(static_cast<uint8_t>(row[i] - predictor));
        }
    }
    return out;
}

Bytes ZlibCompress(const Bytes& raw) {
    uLongf size = compressBound(raw.size());
    Bytes out(size);
    if (compress2(out.data(), &size, raw.data(), raw.size(), 9) != Z_OK)
        throw std::runtime_error("compress2 failed");
    // compressBound gives only an upper limit; compress2 has put the real length in size, and
    // without the cut spare zeros would end up in the chunk.
    out.resize(size);
    return out;
}

Bytes HeaderChunk(int width, int height, uint8_t colorType, uint8_t bitDepth, uint8_t interlace) {
    Bytes data = Uint32BE(width);
    Append(data, Uint32BE(height));
    Append(data, {bitDepth, colorType, 0, 0, interlace});
    return Chunk("IHDR", data);
}

Bytes FrameControl(uint32_t sequence, const TestFrame& f) {
    Bytes data = Uint32BE(sequence);
    Append(data, Uint32BE(f.width));
    Append(data, Uint32BE(f.height));
    Append(data, Uint32BE(f.x));
    Append(data, Uint32BE(f.y));
    Append(data, Uint16BE(f.delayNumerator));
    Append(data, Uint16BE(f.delayDenominator));
    Append(data, {f.dispose, f.blend});
    return Chunk("fcTL", data);
}

static Bytes CompressedFrame(const TestImage& image, const Bytes& pixels, int width, int height) {
    return ZlibCompress(FilterRows(pixels, width, height, promo::BytesPerPixel(image.colorType)));
}

Bytes BuildApng(const TestImage& image) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Append(out, HeaderChunk(image.width, image.height, image.colorType));
    Bytes actl = Uint32BE(static_cast<uint32_t>(image.frames.size()));
    // A play count of zero means the animation loops forever.
    Append(actl, Uint32BE(0));
    Append(out, Chunk("acTL", actl));
    // PNG wants the palette before tRNS, and both before the first IDAT.
    if (!image.palette.empty()) Append(out, Chunk("PLTE", image.palette));
    if (image.hasTrns) Append(out, Chunk("tRNS", image.trns));
    // Without a default image two frames are numbered fcTL 0, fcTL 1, fdAT 2, since IDAT carries
    // no number; with one they run fcTL 0, fdAT 1, fcTL 2, fdAT 3.
    uint32_t sequence = 0;
    if (image.hasDefaultImage)
        Append(out, Chunk("IDAT",
                          CompressedFrame(image, image.defaultPixels, image.width, image.height)));
    for (size_t i = 0; i < image.frames.size(); ++i) {
        const TestFrame& f = image.frames[i];
        Append(out, FrameControl(sequence++, f));
        Bytes compressed = CompressedFrame(image, f.pixels, f.width, f.height);
        if (i == 0 && !image.hasDefaultImage) {
            // Split over two IDATs so joining a run is exercised.
            size_t half = compressed.size() / 2;
            Append(out, Chunk("IDAT", Bytes(compressed.begin(), compressed.begin() + half)));
            Append(out, Chunk("IDAT", Bytes(compressed.begin() + half, compressed.end())));
        } else {
            Bytes data = Uint32BE(sequence++);
            Append(data, compressed);
            Append(out, Chunk("fdAT", data));
        }
    }
    Append(out, Chunk("IEND", {}));
    return out;
}

Bytes BuildStillPng(int width, int height, uint8_t colorType, const Bytes& pixels,
                    const Bytes& palette, const Bytes& trns) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Append(out, HeaderChunk(width, height, colorType));
    if (!palette.empty()) Append(out, Chunk("PLTE", palette));
    if (!trns.empty()) Append(out, Chunk("tRNS", trns));
    Append(out, Chunk("IDAT", ZlibCompress(FilterRows(pixels, width, height,
                                                      promo::BytesPerPixel(colorType)))));
    Append(out, Chunk("IEND", {}));
    return out;
}

// The same seed gives the same bytes on each run, as unsigned arithmetic wraps in a defined way.
// The upper half of the state is used because the low bits of such a generator repeat quickly.
// valueModulo must not be zero; 2 yields only 0 and 1.
Bytes PatternPixels(int width, int height, int bpp, uint32_t seed, int valueModulo) {
    Bytes out(static_cast<size_t>(width) * height * bpp);
    uint32_t state = seed * 2654435761u + 12345u;
    for (auto& b : out) {
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>((state >> 16) % valueModulo);
    }
    return out;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty vector, so callers notice it through the size or
// a failed parse.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace promo::test
