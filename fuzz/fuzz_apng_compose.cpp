// Builds well-formed APNGs from the fuzzer's bytes (valid zlib streams, any regions,
// operations, filter types and palettes), so composition is reached on almost every run,
// and checks that every frame file written decodes with libpng at the image's size.
#include <fuzzer/FuzzedDataProvider.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/promo/ApngChunkParser.h"
#include "game/promo/ApngFrameBuilder.h"
#include "game/promo/PngBytes.h"
#include "game/promo/PngFrameFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// compressBound gives the worst-case size, so the output always fits. compress2 then overwrites
// size with the real length, which the resize trims to; level 1 is zlib's fastest.
Bytes Deflate(const Bytes& raw) {
    uLongf size = compressBound(raw.size());
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), raw.size(), 1);
    out.resize(size);
    return out;
}

void Chunk(Bytes& out, const char* type, const Bytes& data) {
    promo::PngFrameFile::AppendChunk(out, type, data);
}

// Each choice takes bytes from the provider. Once they run out, ranged picks return their lower
// bound and byte picks come back short, so even an empty input yields a file.
Bytes BuildFile(FuzzedDataProvider& in) {
    using promo::AppendUint32BE;
    const uint8_t colorTypes[] = {0, 2, 3, 4, 6};
    int width = in.ConsumeIntegralInRange(1, 48);
    int height = in.ConsumeIntegralInRange(1, 48);
    uint8_t colorType = colorTypes[in.ConsumeIntegralInRange(0, 4)];
    // Bytes per pixel at 8 bits a channel: RGB 3, grey with alpha 2, RGBA 4, grey or palette index
    // 1.
    int bpp = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendUint32BE(header, width);
    AppendUint32BE(header, height);
    header.insert(header.end(), {8, colorType, 0, 0, 0});
    Chunk(file, "IHDR", header);
    Bytes actl;
    AppendUint32BE(actl, 1);
    AppendUint32BE(actl, 0);
    Chunk(file, "acTL", actl);
    if (colorType == 3) {
        int colours = in.ConsumeIntegralInRange(1, 256);
        Chunk(file, "PLTE", in.ConsumeBytes<uint8_t>(3 * colours));
    }
    if (in.ConsumeBool())
        Chunk(file, "tRNS", in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 300)));
    bool defaultImage = in.ConsumeBool();
    int frames = in.ConsumeIntegralInRange(1, 6);
    uint32_t sequence = 0;
    for (int f = 0; f < frames; ++f) {
        // Without a separate default image, frame 0 is the IDAT itself, and so must cover the
        // whole canvas from 0,0.
        bool asIdat = f == 0 && !defaultImage;
        int x = asIdat ? 0 : in.ConsumeIntegralInRange(0, width - 1);
        int y = asIdat ? 0 : in.ConsumeIntegralInRange(0, height - 1);
        // Half the time the width may reach one pixel past the right edge: with width 10 and x 4
        // the range is 1 to 7 instead of 1 to 6.
        int w =
            asIdat ? width : in.ConsumeIntegralInRange(1, width - x + (in.ConsumeBool() ? 1 : 0));
        int h = asIdat ? height : in.ConsumeIntegralInRange(1, height - y);
        Bytes fctl;
        AppendUint32BE(fctl, sequence++);
        AppendUint32BE(fctl, w);
        AppendUint32BE(fctl, h);
        AppendUint32BE(fctl, x);
        AppendUint32BE(fctl, y);
        // The delay is 1/10 second. Disposal runs to 3 and blending to 2, one past the last value
        // APNG defines for each.
        fctl.insert(fctl.end(), {0, 1, 0, 10, in.ConsumeIntegralInRange<uint8_t>(0, 3),
                                 in.ConsumeIntegralInRange<uint8_t>(0, 2)});
        if (defaultImage && f == 0) {
            // A still image outside the animation, placed before the first fcTL. Each row has a
            // filter byte: 4x2 RGB takes 2 * (1 + 12) = 26 zero bytes.
            Bytes still(static_cast<size_t>(height) * (1 + width * bpp), 0);
            Chunk(file, "IDAT", Deflate(still));
        }
        Chunk(file, "fcTL", fctl);
        // A pick of 0 out of 0 to 8 drops the last row, so the stream inflates to less than the
        // region needs.
        int rows = h + (in.ConsumeIntegralInRange(0, 8) == 0 ? -1 : 0);
        Bytes raw;
        for (int r = 0; r < rows; ++r) {
            // PNG defines filter types 0 to 4; a rare pick widens the range to any byte.
            raw.push_back(in.ConsumeIntegralInRange<uint8_t>(
                0, in.ConsumeIntegralInRange(0, 30) == 0 ? 255 : 4));
            Bytes pixels = in.ConsumeBytes<uint8_t>(static_cast<size_t>(w) * bpp);
            // Padding keeps the row at full length when the input has run out.
            pixels.resize(static_cast<size_t>(w) * bpp, 0x5A);
            raw.insert(raw.end(), pixels.begin(), pixels.end());
        }
        Bytes stream = Deflate(raw);
        if (asIdat) {
            Chunk(file, "IDAT", stream);
        } else {
            Bytes fdat;
            // fcTL and fdAT share one counter, while IDAT takes no number: after an IDAT frame 0,
            // frame 1 uses 1 and 2.
            AppendUint32BE(fdat, sequence++);
            fdat.insert(fdat.end(), stream.begin(), stream.end());
            Chunk(file, "fdAT", fdat);
        }
    }
    Chunk(file, "IEND", {});
    return file;
}

// Uses libpng's simplified reader. The format is set after the header is read and before
// PNG_IMAGE_SIZE, which computes the buffer from it.
void CheckDecodes(const Bytes& file, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) __builtin_trap();
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) __builtin_trap();
    if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height)
        __builtin_trap();
}

}  // namespace

// A rejected parse or a failed composition ends the run quietly; a written frame that libpng
// cannot decode, or of the wrong size, traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Bytes file = BuildFile(in);
    promo::ApngChunkParser parser(file);
    if (parser.RunToEnd() != promo::StepResult::Finished) return 0;
    const promo::ImageMetaData& meta = parser.imageMetaData();
    promo::ApngFrameBuilder builder(meta, parser.frameData());
    for (int i = 0; i < builder.frameCount(); ++i) {
        builder.BeginFrame(i);
        if (builder.ComposeToEnd() == promo::StepResult::Failed) return 0;
        CheckDecodes(builder.EncodeFrameFile(), meta.width, meta.height);
    }
    return 0;
}
