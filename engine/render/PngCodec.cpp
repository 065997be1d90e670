/*
 * Decodes PNG bytes in memory to 8-bit RGBA and encodes RGBA pixels back to PNG bytes, with
 * libpng's file access replaced by callbacks over a ReadCursor and a growing vector. An error
 * while reading or writing goes through RaiseError, which stores the message and jumps back to the
 * setjmp in DecodePng or EncodePng, where the libpng structs are freed. Local vectors and strings
 * are therefore created before setjmp, so the jump skips none of their destructors.
 */
#include "engine/render/PngCodec.h"

#include <png.h>

#include <cstring>

namespace engine {
namespace {

struct ReadCursor {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // png_error does not return, so short data never reaches the copy below.
    if (cursor->offset + count > cursor->size) png_error(png, "the data ends early");
    std::memcpy(out, cursor->data + cursor->offset, count);
    cursor->offset += count;
}

void WriteToVector(png_structp png, png_bytep in, png_size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), in, in + count);
}

void FlushNothing(png_structp) {}

// libpng must not get control back after an error, so this ends in a jump, with the message copied
// out first.
void RaiseError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Every source format ends as 8-bit RGBA.
void AskForRgba8(png_structp png, png_infop info) {
    png_byte colorType = png_get_color_type(png, info);
    png_byte depth = png_get_bit_depth(png, info);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // A 4-bit grey pixel without tRNS becomes one full byte here, three equal channels below and
    // four bytes once the filler is added.
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // tRNS has already become alpha above, so only images with neither it nor an alpha channel get
    // the opaque filler.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

}  // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, RaiseError,
                                             IgnoreWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    ReadCursor cursor{data, size, 0};
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (error.empty()) error = "corrupt PNG data";
        return false;
    }
    png_set_read_fn(png, &cursor, ReadFromMemory);
    // Refuse absurd sizes before allocating for them.
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    AskForRgba8(png, info);
    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    // The row pointers below are spaced for four bytes a pixel, so any other row size has to stop
    // here.
    if (png_get_rowbytes(png, info) != w * 4) png_error(png, "unsupported pixel layout");
    // The size limits cap this at 16384 x 16384 x 4 bytes, 1 GiB.
    pixels.resize(std::size_t(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + std::size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // The result is written only now, so a failed decode leaves the caller's image as it was.
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.rgba = std::move(pixels);
    return true;
}

std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgba,
                                    bool withAlpha) {
    std::vector<std::uint8_t> out;
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, RaiseError,
                                              IgnoreWarning);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    // A failed encode gives an empty vector, not the bytes written so far.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, width, height, 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = rgba + std::size_t(y) * width * 4;
        if (withAlpha) {
            std::memcpy(row.data(), src, row.size());
        } else {
            // Drops alpha while packing: pixel 2 is read at byte 8 and written at byte 6. The row
            // buffer is sized for RGBA, so RGB fills its first three quarters.
            for (int x = 0; x < width; ++x) std::memcpy(&row[x * 3], &src[x * 4], 3);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace engine
