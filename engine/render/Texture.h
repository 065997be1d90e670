#pragma once
// What materials and sprites show: a picture with a size. Texture2D keeps its
// pixels on the CPU; RenderTexture lives on the GPU and is drawn into by cameras.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    int width() const { return width_; }
    int height() const { return height_; }
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

    // The GL texture to sample, uploading what changed; needs a current context.
    virtual unsigned glTexture() const = 0;

protected:
    int width_ = 0;
    int height_ = 0;
    mutable unsigned glId_ = 0;
    mutable unsigned glGeneration_ = 0;  // the context glId_ was made in
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
