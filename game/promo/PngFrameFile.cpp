/*
 * Turns a canvas of scanlines, each led by a filter byte, into the bytes of a complete PNG. The
 * constructor builds the leading chunks once. Encode hands a canvas that is already in the image's
 * colour type straight to EncodeAs; any other goes through EncodeKeyed, which tries to rewrite
 * RGBA as the image's own pixels and otherwise writes RGBA. Both ways end in EncodeAs, which
 * compresses the scanlines and adds IDAT and IEND. The object holds the metadata by reference, so
 * the metadata must outlive it.
 */
#include "game/promo/PngFrameFile.h"

#include <array>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "game/promo/PngBytes.h"
#include "game/promo/PngChecksums.h"
#include "game/promo/PngSignature.h"
#include "game/promo/ZlibStreams.h"

namespace promo {
namespace {

// Length, type and CRC take 4 bytes each around a chunk's data.
constexpr size_t kChunkOverhead = 12;

// Gives the 13 bytes of IHDR in the order the format fixes: two 4-byte big-endian sizes, then five
// single bytes.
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

// The length counts the data alone, while the CRC covers type and data. Empty data still gives a
// whole 12-byte chunk, as IEND needs. The data must not lie inside `out`, whose storage may move
// as it grows.
void PngFrameFile::AppendChunk(std::vector<uint8_t>& out, std::string_view type,
                               std::span<const uint8_t> data) {
    AppendUint32BE(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    auto crc = CalculateChunkCRC(TypeBytes(type), data);
    out.insert(out.end(), crc.begin(), crc.end());
}

// The order matters: PNG wants IHDR first and PLTE before tRNS.
std::vector<uint8_t> PngFrameFile::Prefix(const ImageMetaData& meta) {
    std::vector<uint8_t> prefix(kPngSignature.begin(), kPngSignature.end());
    AppendChunk(prefix, "IHDR", HeaderData(meta));
    if (!meta.colorPaletteBytes.empty()) AppendChunk(prefix, "PLTE", meta.colorPaletteBytes);
    // PNG forbids tRNS where pixels carry their own alpha, and an empty one says nothing.
    if (!meta.transparencyInfoBytes.empty() && ColorTypeAllowsTransparencyChunk(meta.colorType))
        AppendChunk(prefix, "tRNS", meta.transparencyInfoBytes);
    return prefix;
}

PngFrameFile::PngFrameFile(const ImageMetaData& meta) : meta_(meta), prefix_(Prefix(meta)) {}

std::vector<uint8_t> PngFrameFile::Encode(std::span<const uint8_t> canvas) const {
    if (CanvasColorType(meta_.colorType) != meta_.colorType) return EncodeKeyed(canvas);
    return EncodeAs(prefix_, canvas);
}

std::vector<uint8_t> PngFrameFile::EncodeAs(const std::vector<uint8_t>& prefix,
                                            std::span<const uint8_t> scanlines) const {
    DeflateOutput deflated = CompressDatastream(scanlines);
    // Adler-32 covers the scanlines before compression, filter bytes included.
    auto adler = CalculatezlibChecksum(scanlines);
    size_t idatLength = deflated.zlibHeader.size() + deflated.bytes.size() + adler.size();

    std::vector<uint8_t> file;
    // This is the exact final size, with one overhead for IDAT and one for IEND, so the inserts
    // below never reallocate.
    file.reserve(prefix.size() + idatLength + 2 * kChunkOverhead);
    file.insert(file.end(), prefix.begin(), prefix.end());
    AppendUint32BE(file, static_cast<uint32_t>(idatLength));
    size_t typeStart = file.size();
    file.insert(file.end(), {'I', 'D', 'A', 'T'});
    file.insert(file.end(), deflated.zlibHeader.begin(), deflated.zlibHeader.end());
    file.insert(file.end(), deflated.bytes.begin(), deflated.bytes.end());
    file.insert(file.end(), adler.begin(), adler.end());
    // The CRC starts at the type and leaves out the 4 length bytes before it, so it can only be
    // taken once all the data is in place.
    auto crc = CalculateCRC({file.data() + typeStart, file.size() - typeStart});
    file.insert(file.end(), crc.begin(), crc.end());
    AppendChunk(file, "IEND", {});
    return file;
}

namespace {

// Packs four bytes into one lookup key, first byte highest: 1, 2, 3, 255 gives 0x010203FF.
uint32_t Pack(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Writes the RGBA canvas as the image's own grey, RGB or palette pixels: false when some
// pixel has no such form. `meta` gets the key or palette entry that transparency needs.
bool ToOwnColorType(std::span<const uint8_t> rgba, ImageMetaData& meta,
                    std::vector<uint8_t>& scanlines) {
    const size_t width = static_cast<size_t>(meta.width);
    // A canvas row is one filter byte and 4 bytes per pixel, so 13 bytes at width 3. The canvas's
    // filter bytes are skipped, never read.
    const size_t stride = 1 + width * 4;
    const size_t pixels = width * static_cast<size_t>(meta.height);
    const int bpp = BytesPerPixel(meta.colorType);
    bool anyTransparent = false;
    std::unordered_set<uint32_t> opaque;  // colours in use, for grey and RGB
    std::unordered_map<uint32_t, uint8_t> paletteIndex;
    int transparentIndex = -1;
    if (meta.colorType == 3) {
        size_t entries = meta.colorPaletteBytes.size() / 3;
        // Running backwards lets the lowest index overwrite later duplicates, and leaves
        // transparentIndex at the lowest fully transparent entry. Entries past the end of the tRNS
        // bytes count as opaque.
        for (size_t i = entries; i-- > 0;) {
            const uint8_t* c = &meta.colorPaletteBytes[i * 3];
            uint8_t alpha =
                i < meta.transparencyInfoBytes.size() ? meta.transparencyInfoBytes[i] : 255;
            uint8_t entry[4] = {c[0], c[1], c[2], alpha};
            paletteIndex[Pack(entry)] = static_cast<uint8_t>(i);  // the first index wins
            if (alpha == 0) transparentIndex = static_cast<int>(i);
        }
    }
    // First pass: does every pixel fit, and which colours are taken?
    for (size_t n = 0; n < pixels; ++n) {
        const uint8_t* p = &rgba[(n / width) * stride + 1 + (n % width) * 4];
        // A fully transparent pixel fits whatever its colour bytes say; how to write it is settled
        // after this pass.
        if (p[3] == 0) {
            anyTransparent = true;
            continue;
        }
        if (meta.colorType == 3) {
            // Partial alpha is fine here as long as some palette entry has exactly this colour and
            // alpha.
            if (!paletteIndex.count(Pack(p))) return false;
            continue;
        }
        if (p[3] != 255 || (meta.colorType == 0 && (p[0] != p[1] || p[1] != p[2]))) return false;
        if (meta.chromaKeyValues.empty()) opaque.insert(Pack(p));
    }
    // Transparency needs a way to be written.
    std::array<uint8_t, 3> key{};
    // With no transparent entry to use, a black one is appended. For 4 colours and 1 alpha byte,
    // the alphas are padded with 255 to 4 and a 0 follows, so index 4 is the transparent one. A
    // palette of 256 has no index left, and the frame cannot keep its type.
    if (anyTransparent && meta.colorType == 3 && transparentIndex < 0) {
        size_t entries = meta.colorPaletteBytes.size() / 3;
        if (entries >= 256) return false;
        meta.colorPaletteBytes.insert(meta.colorPaletteBytes.end(), {0, 0, 0});
        meta.transparencyInfoBytes.resize(entries, 255);
        meta.transparencyInfoBytes.push_back(0);
        transparentIndex = static_cast<int>(entries);
    } else if (anyTransparent && meta.colorType != 3) {
        // An existing key is used again, which leaves the tRNS bytes unchanged.
        if (!meta.chromaKeyValues.empty()) {
            for (size_t c = 0; c < meta.chromaKeyValues.size(); ++c)
                key[c] = static_cast<uint8_t>(meta.chromaKeyValues[c]);
        } else {
            // A colour no opaque pixel uses becomes the key.
            bool found = false;
            // Each opaque colour can rule out only one candidate, so the search ends soon after as
            // many tries as there are colours. A grey image using 0, 1 and 3 gets key 2; one using
            // all 256 greys gets none and returns false.
            for (uint32_t candidate = 0; candidate < (1u << 24) && !found; ++candidate) {
                uint8_t c[4] = {static_cast<uint8_t>(candidate),
                                static_cast<uint8_t>(candidate >> 8),
                                static_cast<uint8_t>(candidate >> 16), 255};
                if (meta.colorType == 0) {
                    if (candidate > 255) break;
                    c[1] = c[2] = c[0];
                }
                if (opaque.count(Pack(c))) continue;
                key = {c[0], c[1], c[2]};
                found = true;
            }
            if (!found) return false;
            meta.transparencyInfoBytes.clear();
            // tRNS holds two bytes per sample, high byte first, so an RGB key of 5, 6, 7 is stored
            // as 0, 5, 0, 6, 0, 7. Grey has a single sample.
            for (int c = 0; c < (meta.colorType == 0 ? 1 : 3); ++c)
                meta.transparencyInfoBytes.insert(meta.transparencyInfoBytes.end(), {0, key[c]});
        }
    }
    // Filling with zero also sets each row's filter byte to 0, meaning no filter, so the loop
    // below writes pixels only.
    scanlines.assign(static_cast<size_t>(meta.height) * (1 + width * bpp), 0);
    for (size_t n = 0; n < pixels; ++n) {
        size_t row = n / width, column = n % width;
        const uint8_t* p = &rgba[row * stride + 1 + column * 4];
        uint8_t* out = &scanlines[row * (1 + width * bpp) + 1 + column * bpp];
        if (meta.colorType == 3) {
            *out = p[3] == 0 ? static_cast<uint8_t>(transparentIndex) : paletteIndex[Pack(p)];
        } else if (p[3] == 0) {
            std::memcpy(out, key.data(), static_cast<size_t>(bpp));
        } else {
            // The first `bpp` bytes of an RGBA pixel are already the grey sample or the RGB
            // triple.
            std::memcpy(out, p, static_cast<size_t>(bpp));
        }
    }
    return true;
}

}  // namespace

std::vector<uint8_t> PngFrameFile::EncodeKeyed(std::span<const uint8_t> rgba) const {
    // Works on a copy, so a key or palette entry added for this frame does not carry over to the
    // next.
    ImageMetaData own = meta_;
    std::vector<uint8_t> scanlines;
    if (ToOwnColorType(rgba, own, scanlines)) {
        // The ready-made prefix holds only while the palette and transparency bytes are untouched;
        // an added key or entry needs a new one.
        bool sameChunks = own.colorPaletteBytes == meta_.colorPaletteBytes &&
                          own.transparencyInfoBytes == meta_.transparencyInfoBytes;
        return EncodeAs(sameChunks ? prefix_ : Prefix(own), scanlines);
    }
    // The canvas is already RGBA scanlines, so it goes out as it is under colour type 6, without
    // the palette and transparency of the original type.
    ImageMetaData rgbaMeta = meta_;
    rgbaMeta.colorType = 6;
    rgbaMeta.colorPaletteBytes.clear();
    rgbaMeta.transparencyInfoBytes.clear();
    return EncodeAs(Prefix(rgbaMeta), rgba);
}

}  // namespace promo
