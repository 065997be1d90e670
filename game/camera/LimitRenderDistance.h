#pragma once
// Draws a camera's small things only up to a distance of their own: at start
// the camera's per-layer draw distances are set, the layers named by the first
// two entries of RenderLimitData taking renderDist[0] and renderDist[1].
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

struct LayerRenderLimitData {
    std::string LayerName;
    float RenderDistance = 200;
};

class LimitRenderDistance : public engine::Component {
public:
    engine::Ref<engine::Camera> SelfCamera;
    std::vector<float> renderDist;
    std::vector<LayerRenderLimitData> RenderLimitData;

    void Start() override;

    // The game's named layers; -1 for a name it does not have.
    static int LayerFromName(const std::string& name);
};
