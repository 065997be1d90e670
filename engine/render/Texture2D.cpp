/*
 * Keeps a picture's pixels on the CPU and brings the GL copy up to date on demand. Writers change
 * the pixels and grow `written_`; Apply raises the version and moves that rectangle into
 * `uploadRegion_`; glTexture compares versions and sends either the pending rectangle or the whole
 * picture. A write with no Apply after it therefore schedules no upload. Writers pass their
 * colours through clampAlpha, which keeps RGB24 pictures opaque.
 */
#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"
#include "engine/render/JpegCodec.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {
std::uint8_t ToByte(float v) {
    // Clamped first, so values outside 0..1 saturate instead of wrapping round. 0.5 gives 127.5,
    // which rounds to 128.
    return std::uint8_t(std::lround(Clamp01(v) * 255.0f));
}
}  // namespace

Color32 ToColor32(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
Color ToColor(Color32 c) {
    // Dividing by 255 mirrors ToByte, so a byte turned into a float and back keeps its value.
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

namespace {
RectInt Union(RectInt a, RectInt b) {
    // An empty rectangle counts as nothing; treated as a point at (0, 0) it would stretch the
    // union to the origin.
    if (a.empty()) return b;
    if (b.empty()) return a;
    // The result also covers what lies between the two: single pixels at (2, 3) and (10, 5) give a
    // 9 x 3 rectangle at (2, 3).
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool) : format_(format) {
    Reinitialize(width, height);
}

void Texture2D::Reinitialize(int width, int height) {
    // At least one pixel each way, because GetPixel clamps to `width_ - 1` and `height_ - 1`,
    // which must not be negative.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    Color32 blank = format_ == TextureFormat::RGB24 ? Color32{0, 0, 0, 255} : Color32{0, 0, 0, 0};
    pixels_.assign(std::size_t(width_) * height_, blank);
    touchAll();
    Apply();
}

void Texture2D::touch(RectInt r) {
    written_ = Union(written_, r);
}

void Texture2D::Apply() {
    // The version rises even when nothing was written; glTexture then finds an empty rectangle and
    // sends nothing, unless the GPU copy is compressed and goes up whole.
    ++version_;
    // Joined, not replaced: several Apply calls may pass between two draws, and the writes of each
    // must still go up.
    uploadRegion_ = Union(uploadRegion_, written_);
    written_ = {};
}

Color32 Texture2D::clampAlpha(Color32 c) const {
    // Pixels are stored with four channels in both formats, so RGB24 pins the alpha it doesn't
    // have to 255.
    if (format_ == TextureFormat::RGB24) c.a = 255;
    return c;
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return ToColor(pixels_[std::size_t(y) * width_ + x]);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Pixel centres lie at half coordinates: in a picture 4 wide, u = 0.375 gives fx = 1, exactly
    // pixel 1. At u = 0, fx is -0.5, so the neighbours are -1 and 0, and GetPixel clamps both to
    // pixel 0.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto mix = [](Color a, Color b, float t) {
        return Color{Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
    };
    Color bottom = mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color top = mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return mix(bottom, top, ty);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    // Writes outside the picture are dropped, whereas GetPixel clamps; clamping here would smear
    // shapes along the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[std::size_t(y) * width_ + x] = clampAlpha(ToColor32(c));
    touch({x, y, 1, 1});
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out(pixels_.size());
    std::transform(pixels_.begin(), pixels_.end(), out.begin(), ToColor);
    return out;
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) {
    // Tested before the first write, so a refused call leaves the pixels and the pending rectangle
    // alone.
    if (colors.size() != pixels_.size()) {
        Debug::LogError("Texture2D.SetPixels: wrong number of colours for the texture size");
        return false;
    }
    for (std::size_t i = 0; i < colors.size(); ++i) pixels_[i] = clampAlpha(ToColor32(colors[i]));
    touchAll();
    return true;
}

bool Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight,
                          const std::vector<Color>& colors) {
    // The converted block has as many entries as `colors`, so SetPixels32 can check the count as
    // well as the position.
    std::vector<Color32> block(colors.size());
    std::transform(colors.begin(), colors.end(), block.begin(), ToColor32);
    return SetPixels32(x, y, blockWidth, blockHeight, block);
}

bool Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight,
                            const std::vector<Color32>& colors) {
    // These tests come before the count check, so the product there is of positive numbers.
    if (blockWidth <= 0 || blockHeight <= 0 || x < 0 || y < 0 || x + blockWidth > width_ ||
        y + blockHeight > height_) {
        Debug::LogError("Texture2D.SetPixels: the block " + std::to_string(blockWidth) + " x " +
                        std::to_string(blockHeight) + " at " + std::to_string(x) + ", " +
                        std::to_string(y) + " is not inside the " + std::to_string(width_) + " x " +
                        std::to_string(height_) + " texture");
        return false;
    }
    if (colors.size() != std::size_t(blockWidth) * std::size_t(blockHeight)) {
        Debug::LogError("Texture2D.SetPixels: wrong number of colours for the block size");
        return false;
    }
    // The block is read by its own width and written by the picture's: for a block 2 wide at (3,
    // 1) in a picture 8 wide, colour 2 is row 1, column 0 and lands at index 2 * 8 + 3 = 19.
    for (int row = 0; row < blockHeight; ++row)
        for (int col = 0; col < blockWidth; ++col)
            pixels_[std::size_t(y + row) * width_ + std::size_t(x + col)] =
                clampAlpha(colors[std::size_t(row) * blockWidth + col]);
    touch({x, y, blockWidth, blockHeight});
    return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != pixels_.size()) {
        Debug::LogError("Texture2D.SetPixels32: wrong number of colours for the texture size");
        return false;
    }
    for (std::size_t i = 0; i < colors.size(); ++i) pixels_[i] = clampAlpha(colors[i]);
    touchAll();
    return true;
}

void Texture2D::Fill(Color c) {
    std::fill(pixels_.begin(), pixels_.end(), clampAlpha(ToColor32(c)));
    touchAll();
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& pngBytes) {
    return LoadImage(pngBytes.data(), pngBytes.size());
}

bool Texture2D::LoadImage(const std::uint8_t* data, std::size_t size) {
    DecodedImage image;
    std::string error;
    // Whatever doesn't look like a JPEG goes to the PNG decoder, so bytes of an unknown kind are
    // reported with that decoder's error.
    bool decoded = LooksLikeJpeg(data, size) ? DecodeJpeg(data, size, image, error)
                                             : DecodePng(data, size, image, error);
    if (!decoded) {
        Debug::LogError("Texture2D.LoadImage: " + error);
        return false;
    }
    width_ = image.width;
    height_ = image.height;
    pixels_.resize(std::size_t(width_) * height_);
    // PNG rows run top-down; ours bottom-up.
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = &image.rgba[std::size_t(height_ - 1 - y) * width_ * 4];
        for (int x = 0; x < width_; ++x) {
            const std::uint8_t* p = row + x * 4;
            pixels_[std::size_t(y) * width_ + x] = clampAlpha({p[0], p[1], p[2], p[3]});
        }
    }
    // Applied here, so a loaded picture needs no Apply from the caller, unlike SetPixels or Fill.
    touchAll();
    Apply();
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    // Rows are copied in reverse to put the top one first. The byte copy relies on Color32 being
    // four bytes in the order r, g, b, a.
    std::vector<std::uint8_t> topDown(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y) {
        const Color32* src = &pixels_[std::size_t(height_ - 1 - y) * width_];
        std::copy_n(reinterpret_cast<const std::uint8_t*>(src), std::size_t(width_) * 4,
                    &topDown[std::size_t(y) * width_ * 4]);
    }
    return EncodePng(width_, height_, topDown.data(), format_ == TextureFormat::RGBA32);
}

void Texture2D::ReadPixels(const RenderTexture& source, RectInt rect, int destX, int destY) {
    // Reads back the whole picture once, however small the rectangle, and copies from that.
    std::vector<Color32> picture = source.ReadBack();
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            int sx = rect.x + x, sy = rect.y + y, dx = destX + x, dy = destY + y;
            // Pixels outside either picture are skipped, leaving what the destination held there.
            if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height()) continue;
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
            pixels_[std::size_t(dy) * width_ + dx] =
                clampAlpha(picture[std::size_t(sy) * source.width() + sx]);
        }
    }
    // What can have changed: the destination rectangle, cut to the picture.
    int x0 = std::max(destX, 0), y0 = std::max(destY, 0);
    // The rectangle may include pixels skipped for lack of a source, which costs a larger upload
    // but changes no pixel. The caller still has to call Apply.
    int x1 = std::min(destX + rect.width, width_), y1 = std::min(destY + rect.height, height_);
    if (x1 > x0 && y1 > y0) touch({x0, y0, x1 - x0, y1 - y0});
}

void Texture2D::ReadPixels(RectInt rect, int destX, int destY) {
    if (!RenderTexture::active) {
        Debug::LogError("Texture2D.ReadPixels: no render texture is active");
        return;
    }
    ReadPixels(*RenderTexture::active, rect, destX, destY);
}

void Texture2D::Compress() {
    // A second request must not force another full upload.
    if (compress_) return;
    compress_ = true;
    uploadedWidth_ = 0;  // the next upload makes a new, compressed copy
    touchAll();
    Apply();
}

namespace {

// Whether the current context can hold DXT5 textures, asked once per context.
bool ContextOffersS3tc() {
    static unsigned askedGeneration = 0;
    static bool offered = false;
    static bool told = false;
    // The answer belongs to a context, so a new generation asks again; `told` is kept across
    // contexts, so the message is logged once per process.
    if (askedGeneration != gpu::contextGeneration()) {
        askedGeneration = gpu::contextGeneration();
        offered = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
        if (!offered && !told) {
            told = true;
            Debug::Log(
                "Texture compression: the driver offers no S3TC format; compressed "
                "textures stay uncompressed");
        }
    }
    return offered;
}

}  // namespace

unsigned Texture2D::glTexture() const {
    if (!gpu::contextAlive()) return 0;
    // Shared textures (the font atlas) outlive a window; the next one needs its own copy.
    bool fresh = !glId_ || glGeneration_ != gpu::contextGeneration();
    if (fresh) {
        // An id from an earlier context is replaced, not deleted: in the current context the same
        // number may name another texture.
        glGenTextures(1, &glId_);
        glGeneration_ = gpu::contextGeneration();
    }
    glBindTexture(GL_TEXTURE_2D, glId_);
    if (fresh || uploadedVersion_ != version_) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // glTexSubImage2D writes into existing storage, so it needs a texture made in this context
        // at this very size; otherwise glTexImage2D allocates anew.
        bool sameStorage = !fresh && uploadedWidth_ == width_ && uploadedHeight_ == height_;
        // A compressed copy takes no uncompressed rectangles: it goes up whole again.
        if (sameStorage && !compressedOnGpu_) {
            RectInt r = uploadRegion_;
            if (!r.empty()) {
                // Tells GL that source rows lie `width_` pixels apart although `r.width` of each
                // are read. It goes back to 0 afterwards because the setting belongs to the
                // context and would skew later uploads.
                glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
                glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA,
                                GL_UNSIGNED_BYTE, &pixels_[std::size_t(r.y) * width_ + r.x]);
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
                gpu::countUpload(std::uint64_t(r.width) * std::uint64_t(r.height));
            }
        } else {
            // The driver compresses on upload; blocks are 4x4, so only whole blocks qualify.
            bool compress = compress_ && width_ % 4 == 0 && height_ % 4 == 0 && ContextOffersS3tc();
            GLint internalFormat = compress ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT : GL_RGBA8;
            glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width_, height_, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels_.data());
            // Asks what the driver really stored, since it may decline to compress. The answer
            // decides whether later changes can go up as rectangles.
            GLint compressed = GL_FALSE;
            if (compress)
                glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
            compressedOnGpu_ = compressed == GL_TRUE;
            uploadedWidth_ = width_;
            uploadedHeight_ = height_;
            gpu::countUpload(std::uint64_t(width_) * std::uint64_t(height_));
        }
        uploadedVersion_ = version_;
        // Cleared on both paths, as a full upload covers the pending rectangle too.
        uploadRegion_ = {};
    }
    // Done on each call, not just after an upload: the filter and wrap modes are public fields
    // that can change without a new version. It needs the texture bound above.
    gpu::ApplySampling(int(filterMode), int(wrapMode));
    return glId_;
}

}  // namespace engine
