#pragma once
// A car's level of detail by its distance to the main camera: the full body,
// tyres and rims near it, a coarse body and tyres without rims farther away,
// nothing past the far distance. Switching back in waits a few metres, so a
// car at the boundary does not flicker between the two.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace content {

class CarDetail : public engine::Component {
public:
    enum class Level { Full, Coarse, Hidden };

    float coarseFrom = 45;  // m
    float hiddenFrom = 420;
    float hysteresis = 4;

    struct Part {
        engine::Ref<engine::MeshFilter> filter;
        engine::MeshDataPtr full, coarse;  // coarse null: the part is not drawn when coarse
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
