/*
 * Compresses and decompresses raw deflate data in memory with zlib. Both directions set the whole
 * input once, let Pump call zlib while the output grows, and then release the stream.
 */
#include "engine/util/Deflate.h"

#include <zlib.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kRawWindowBits = -15;  // negative: no zlib header or Adler-32 trailer
constexpr size_t kChunk = 8192;

// Runs the zlib stream until it reports the end, collecting the output in chunks.
template <typename Step>
int Pump(z_stream& stream, std::vector<std::uint8_t>& out, Step step) {
    int code = Z_OK;
    while (code == Z_OK) {
        size_t used = out.size();
        out.resize(used + kChunk);
        // Set on every pass, since resize may move the buffer.
        stream.next_out = out.data() + used;
        stream.avail_out = kChunk;
        code = step();
        // Cuts off the part of the chunk that zlib left unused.
        out.resize(used + (kChunk - stream.avail_out));
        // With a full chunk the error only means more room is needed; with room left, it means the
        // input has run out, and the loop ends.
        if (code == Z_BUF_ERROR && stream.avail_out == 0) code = Z_OK;
    }
    return code;
}

}  // namespace

std::vector<std::uint8_t> Deflate::Compress(std::span<const std::uint8_t> bytes) {
    z_stream stream{};
    std::vector<std::uint8_t> out;
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        Debug::LogError("Deflate: cannot start compressing");
        return out;
    }
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    Pump(stream, out, [&] { return deflate(&stream, Z_FINISH); });
    deflateEnd(&stream);
    return out;
}

std::optional<std::vector<std::uint8_t>> Deflate::Decompress(std::span<const std::uint8_t> bytes) {
    z_stream stream{};
    if (inflateInit2(&stream, kRawWindowBits) != Z_OK) {
        Debug::LogError("Deflate: cannot start decompressing");
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::vector<std::uint8_t> out;
    int code = Pump(stream, out, [&] { return inflate(&stream, Z_NO_FLUSH); });
    // zlib sets no message for input that merely stops short, hence the fallback text.
    std::string error = stream.msg ? stream.msg : "the stream ends too early";
    inflateEnd(&stream);
    // Any code but Z_STREAM_END counts as failure, and the partial output is dropped.
    if (code != Z_STREAM_END) {
        Debug::LogError("Deflate: cannot decompress (" + error + ")");
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
