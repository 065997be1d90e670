#pragma once
// Every loaded advert picture, indexed by texture id in IAS_Manager::advertTextures.
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace promo {

struct IASAnimatedFrameData {
    engine::Texture2DPtr texture;
    float timeUntilFrameChange = 0.0f;
};

struct IASTextureData {
    engine::Texture2DPtr staticTexture;  // the still picture or first frame
    std::vector<IASAnimatedFrameData> animatedTextureFrames;
    int animationFrames = 0;
};

struct AnimatedTextureQueueData {
    int adTextureId = -1;
    std::string fileName;  // "IAS_" + the advert's file name
};

}  // namespace promo
