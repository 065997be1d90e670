#pragma once
// A car's level of detail by its distance to the main camera: the full body,
// tyres and rims near it, a coarse body and tyres without rims farther away,
// then a body alone (a few pixels of wheel are not worth their triangles),
// nothing past the far distance. Switching back in waits a few metres, so a
// car at a boundary does not flicker between two levels.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace content {

class CarDetail : public engine::Component {
public:
    enum class Level { Full, Coarse, Far, Hidden };

    float coarseFrom = 45;  // m
    float farFrom = 110;
    float hiddenFrom = 420;
    float hysteresis = 4;

    struct Part {
        engine::Ref<engine::MeshFilter> filter;
        // Null: the part is not drawn at that level.
        engine::MeshDataPtr full, coarse, far;
    };
    std::vector<Part> parts;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;  // all of the car's, for hiding

    Level level() const { return level_; }
    // The level for a camera at this distance, from the current one.
    Level LevelFor(float distance) const;
    void Show(Level level);
    void LateUpdate() override;

private:
    Level level_ = Level::Full;
};

}  // namespace content
