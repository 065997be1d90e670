#pragma once
// Development export: when it starts, writes the main texture of each child's
// renderer as "<child name>.png" into the folder "SAVED COMBINED TEXTURES"
// under the working directory (made if missing).
#include "engine/core/Component.h"

class SaveCombinedTextures : public engine::Component {
public:
    void Start() override;
};
