#pragma once
// A picture cameras draw into (targetTexture), read back into a Texture2D
// with ReadPixels. Without a GL context it keeps a CPU picture of the clear
// colour, so code that bakes one still runs (and reads a blank picture).
#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace engine {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24) {
        return std::make_shared<RenderTexture>(width, height, depthBits);
    }

    // The render target ReadPixels reads from when no source is given; null = none.
    static RenderTexture* active;

    unsigned glTexture() const override;
    // Binds it as the draw target (creating the GL objects on first use).
    void BindForDrawing();
    // Reads the GPU picture back (bottom row first); CPU copy when there is no context.
    std::vector<Color32> ReadBack() const;
    // Used when no GL context exists: what a camera "draws" is its clear colour.
    void FillCpu(Color c);
    void Release();
    // Whether a camera has drawn into it yet (a run without a renderer never does).
    bool everDrawn() const { return drawn_; }

private:
    void createGl();

    int depthBits_;
    mutable unsigned fbo_ = 0;
    mutable unsigned depth_ = 0;
    std::vector<Color32> cpu_;
    bool drawn_ = false;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
