#include "game/promo/ZlibStreams.h"

#include <libdeflate.h>
#include <zlib.h>

#include <climits>
#include <memory>

namespace promo {
namespace {

// Frame files are rebuilt on the device and read once per run, so speed beats size here.
constexpr int kFrameCompressionLevel = 1;
constexpr int kRawDeflateWindowBits = -15;

// CMF 0x78 says DEFLATE with a 32 KiB window, which is what deflateInit2 with 15 bits uses;
// FLEVEL reports the level class, FCHECK makes the pair a multiple of 31.
std::array<uint8_t, 2> ZlibHeaderFor(int level) {
    uint8_t levelClass = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    uint8_t cmf = 0x78;
    uint8_t flg = static_cast<uint8_t>(levelClass << 6);
    flg = static_cast<uint8_t>(flg + (31 - (cmf * 256 + flg) % 31));
    return {cmf, flg};
}

}  // namespace

InflateResult DecompressDatastream(std::span<const uint8_t> deflateBytes, size_t maxBytes) {
    InflateResult result;
    z_stream stream{};
    if (inflateInit2(&stream, kRawDeflateWindowBits) != Z_OK) {
        result.error = "inflate could not start";
        return result;
    }
    // One byte of slack tells a stream that fits apart from one that runs over.
    result.bytes.resize(maxBytes + 1);
    size_t consumed = 0;
    size_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        size_t inChunk = std::min<size_t>(deflateBytes.size() - consumed, UINT_MAX);
        size_t outChunk = std::min<size_t>(result.bytes.size() - produced, UINT_MAX);
        stream.next_in = const_cast<Bytef*>(deflateBytes.data() + consumed);
        stream.avail_in = static_cast<uInt>(inChunk);
        stream.next_out = result.bytes.data() + produced;
        stream.avail_out = static_cast<uInt>(outChunk);
        status = inflate(&stream, Z_NO_FLUSH);
        consumed += inChunk - stream.avail_in;
        produced += outChunk - stream.avail_out;
        if (produced > maxBytes) break;
    }
    inflateEnd(&stream);
    if (produced > maxBytes) {
        result.error = "image data inflates beyond the size of its rows";
    } else if (status != Z_STREAM_END) {
        result.error = (status == Z_BUF_ERROR) ? "image data stream is cut short"
                                               : "image data does not inflate";
    }
    if (!result.error.empty()) {
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(produced);
    return result;
}

// libdeflate writes the same DEFLATE format as zlib, about twice as fast at this level,
// which is what converting a whole animation spends most of its time on.
DeflateOutput CompressDatastream(std::span<const uint8_t> decompressedBytes) {
    struct Free {
        void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
    };
    thread_local std::unique_ptr<libdeflate_compressor, Free> compressor(
        libdeflate_alloc_compressor(kFrameCompressionLevel));
    DeflateOutput output{ZlibHeaderFor(kFrameCompressionLevel), {}};
    output.bytes.resize(
        libdeflate_deflate_compress_bound(compressor.get(), decompressedBytes.size()));
    size_t written = libdeflate_deflate_compress(compressor.get(), decompressedBytes.data(),
                                                 decompressedBytes.size(), output.bytes.data(),
                                                 output.bytes.size());
    output.bytes.resize(written);
    return output;
}

}  // namespace promo
