#pragma once
// Random dressing: a random texture of img on the renderer at start.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

class randomTexture : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> rend;
    std::vector<engine::TexturePtr> img;
    void Start() override;
};
