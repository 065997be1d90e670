#pragma once
// A picture kept on the CPU (so painting code and its tests need no window),
// uploaded to the GPU the first time it is drawn after Apply(). Only what
// changed goes up: the smallest rectangle around the pixels written since the
// last upload, so touching a corner of a large picture costs that corner.
// Pixel (0, 0) is the bottom-left corner, as in GL.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture;

enum class TextureFormat { RGBA32, RGB24 };

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};
Color32 ToColor32(Color c);
Color ToColor(Color32 c);

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const RectInt&) const = default;
};

class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
              bool mipChain = false);
    static std::shared_ptr<Texture2D> Create(int width, int height,
                                             TextureFormat format = TextureFormat::RGBA32) {
        return std::make_shared<Texture2D>(width, height, format);
    }

    TextureFormat format() const { return format_; }

    // Reads outside the picture are clamped to its edge.
    Color GetPixel(int x, int y) const;
    // Bilinear sample at texture coordinates (0..1 across the picture).
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel(int x, int y, Color c);
    std::vector<Color> GetPixels() const;
    // Needs width * height colours, bottom row first; other sizes are refused with an error.
    bool SetPixels(const std::vector<Color>& colors);
    // A block of blockWidth x blockHeight colours (bottom row first) at (x, y); the block
    // must lie inside the picture and the colours fit it, else it is refused with an error.
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    bool SetPixels32(const std::vector<Color32>& colors);
    bool SetPixels32(int x, int y, int blockWidth, int blockHeight,
                     const std::vector<Color32>& colors);
    void Fill(Color c);
    // Hands what was written since the last Apply to the next draw, which uploads
    // that rectangle (the whole picture after a new size, a load or a Fill).
    void Apply();
    std::uint32_t version() const { return version_; }
    // What the next draw uploads; empty when the GPU copy is current.
    RectInt pendingUpload() const { return uploadRegion_; }
    // Drops the pixels and takes the new size (filled transparent black).
    void Reinitialize(int width, int height);

    // Takes the picture's size and pixels from PNG or JPEG bytes; false (with a logged
    // error) on anything else, leaving the texture as it was.
    bool LoadImage(const std::vector<std::uint8_t>& pngBytes);
    bool LoadImage(const std::uint8_t* data, std::size_t size);
    // PNG of the pixels: RGBA for RGBA32, 24-bit RGB for RGB24.
    std::vector<std::uint8_t> EncodeToPNG() const;

    // Copies a rectangle of a render texture's last picture to (destX, destY).
    void ReadPixels(const RenderTexture& source, RectInt rect, int destX, int destY);
    // The same from the render texture that is active (RenderTexture::active).
    void ReadPixels(RectInt rect, int destX, int destY);

    // Asks for a compressed copy on the GPU (DXT5, where the driver offers S3TC). Without
    // such a format the texture is uploaded as it is, and the log says so once.
    void Compress();
    bool compressRequested() const { return compress_; }
    // True once the GPU holds a compressed copy.
    bool isCompressedOnGpu() const { return compressedOnGpu_; }

    unsigned glTexture() const override;

private:
    Color32 clampAlpha(Color32 c) const;
    // Grows the rectangle written since the last Apply to take in `r`.
    void touch(RectInt r);
    void touchAll() { touch({0, 0, width_, height_}); }

    TextureFormat format_;
    std::vector<Color32> pixels_;
    std::uint32_t version_ = 1;
    mutable std::uint32_t uploadedVersion_ = 0;
    RectInt written_;               // since the last Apply
    mutable RectInt uploadRegion_;  // applied, not yet on the GPU
    mutable int uploadedWidth_ = 0, uploadedHeight_ = 0;
    bool compress_ = false;
    mutable bool compressedOnGpu_ = false;
};

using Texture2DPtr = std::shared_ptr<Texture2D>;

}  // namespace engine
