/*
 * Recognises JPEG data by its first bytes and decodes it with TurboJPEG into tightly packed RGBA.
 * DecodeJpeg reads the header, checks the size, then decodes into a local buffer, and touches the
 * output only on success.
 */
#include "engine/render/JpegCodec.h"

#include <turbojpeg.h>

#include <memory>

namespace engine {
namespace {

// The same bound as for PNG pictures.
constexpr int kMaxSide = 16384;

// Lets unique_ptr close the decoder on every return path.
struct Free {
    void operator()(void* handle) const { tjDestroy(handle); }
};

}  // namespace

bool LooksLikeJpeg(const std::uint8_t* data, std::size_t size) {
    // The length is tested first, so shorter data is never indexed.
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error) {
    std::unique_ptr<void, Free> decoder(tjInitDecompress());
    if (!decoder) {
        error = "the JPEG decoder could not start";
        return false;
    }
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder.get(), data, static_cast<unsigned long>(size), &width, &height,
                            &subsampling, &colorspace) != 0) {
        error = std::string("not a JPEG: ") + tjGetErrorStr2(decoder.get());
        return false;
    }
    // Checked before allocating, since the header alone sets the buffer's size: the largest
    // accepted picture already takes 16384 * 16384 * 4 bytes, 1 GiB.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "JPEG size " + std::to_string(width) + "x" + std::to_string(height) +
                " is outside 1.." + std::to_string(kMaxSide);
        return false;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    // A pitch of 0 means rows of width * 4 bytes without padding. Stopping on warnings makes
    // damaged data fail instead of giving a partly decoded picture.
    if (tjDecompress2(decoder.get(), data, static_cast<unsigned long>(size), rgba.data(), width, 0,
                      height, TJPF_RGBA, TJFLAG_ACCURATEDCT | TJFLAG_STOPONWARNING) != 0) {
        error = std::string("the JPEG does not decode: ") + tjGetErrorStr2(decoder.get());
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba = std::move(rgba);
    return true;
}

}  // namespace engine
