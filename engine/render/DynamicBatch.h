#pragma once
// Triangles built on the CPU every frame (UI, text, particles, sprites) and
// drawn with the unlit sprite shader, one draw per run of the same texture.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct BatchVertex {
    Vec3 position;
    Vec2 uv;
    Color32 color;
};

class DynamicBatch {
public:
    DynamicBatch() = default;
    ~DynamicBatch();
    DynamicBatch(const DynamicBatch&) = delete;
    DynamicBatch& operator=(const DynamicBatch&) = delete;

    // Null texture draws plain white (vertex colour only).
    void SetTexture(const Texture* texture);
    // Corners in order round the quad.
    void AddQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
                 const BatchVertex& d);
    void AddTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
    bool empty() const { return vertices_.empty(); }
    std::size_t vertexCount() const { return vertices_.size(); }
    // Draws everything gathered (the sprite shader must be in use) and empties the batch.
    void Flush(unsigned whiteTexture);
    void Clear();

private:
    struct Run {
        const Texture* texture;
        std::uint32_t firstIndex, indexCount;
    };
    void ensureRun();

    std::vector<BatchVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Run> runs_;
    const Texture* texture_ = nullptr;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
};

}  // namespace engine
