#include "game/promo/PngFrameFile.h"

#include "game/promo/PngBytes.h"
#include "game/promo/PngChecksums.h"
#include "game/promo/PngSignature.h"
#include "game/promo/ZlibStreams.h"

namespace promo {
namespace {

constexpr size_t kChunkOverhead = 12;

std::vector<uint8_t> HeaderData(const ImageMetaData& meta) {
    std::vector<uint8_t> data;
    AppendUint32BE(data, static_cast<uint32_t>(meta.width));
    AppendUint32BE(data, static_cast<uint32_t>(meta.height));
    data.insert(data.end(), {meta.bitDepth, meta.colorType, meta.compressionMethod,
                             meta.filterMethod, meta.interlaceMethod});
    return data;
}

std::span<const uint8_t> TypeBytes(std::string_view type) {
    return {reinterpret_cast<const uint8_t*>(type.data()), type.size()};
}

}  // namespace

void PngFrameFile::AppendChunk(std::vector<uint8_t>& out, std::string_view type,
                               std::span<const uint8_t> data) {
    AppendUint32BE(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    auto crc = CalculateChunkCRC(TypeBytes(type), data);
    out.insert(out.end(), crc.begin(), crc.end());
}

PngFrameFile::PngFrameFile(const ImageMetaData& meta) {
    prefix_.assign(kPngSignature.begin(), kPngSignature.end());
    AppendChunk(prefix_, "IHDR", HeaderData(meta));
    if (!meta.colorPaletteBytes.empty()) AppendChunk(prefix_, "PLTE", meta.colorPaletteBytes);
    // PNG forbids tRNS where pixels carry their own alpha, and an empty one says nothing.
    if (!meta.transparencyInfoBytes.empty() && ColorTypeAllowsTransparencyChunk(meta.colorType))
        AppendChunk(prefix_, "tRNS", meta.transparencyInfoBytes);
}

std::vector<uint8_t> PngFrameFile::Encode(std::span<const uint8_t> canvas) const {
    DeflateOutput deflated = CompressDatastream(canvas);
    auto adler = CalculatezlibChecksum(canvas);
    size_t idatLength = deflated.zlibHeader.size() + deflated.bytes.size() + adler.size();

    std::vector<uint8_t> file;
    file.reserve(prefix_.size() + idatLength + 2 * kChunkOverhead);
    file.insert(file.end(), prefix_.begin(), prefix_.end());
    AppendUint32BE(file, static_cast<uint32_t>(idatLength));
    size_t typeStart = file.size();
    file.insert(file.end(), {'I', 'D', 'A', 'T'});
    file.insert(file.end(), deflated.zlibHeader.begin(), deflated.zlibHeader.end());
    file.insert(file.end(), deflated.bytes.begin(), deflated.bytes.end());
    file.insert(file.end(), adler.begin(), adler.end());
    auto crc = CalculateCRC({file.data() + typeStart, file.size() - typeStart});
    file.insert(file.end(), crc.begin(), crc.end());
    AppendChunk(file, "IEND", {});
    return file;
}

}  // namespace promo
