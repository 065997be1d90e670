#pragma once
// Every loaded advert image, indexed by texture id in IAS_Manager::advertTextures.
#include <memory>
#include <string>
#include <vector>

#include "game/promo/AdvertTexture.h"

namespace promo {

struct IASAnimatedFrameData {
    std::shared_ptr<AdvertTexture> texture;
    float timeUntilFrameChange = 0.0f;
};

struct IASTextureData {
    std::shared_ptr<AdvertTexture> staticTexture;  // the still image or first frame
    std::vector<IASAnimatedFrameData> animatedTextureFrames;
    int animationFrames = 0;
};

struct AnimatedTextureQueueData {
    int adTextureId = -1;
    std::string fileName;  // "IAS_" + the advert's file name
};

}  // namespace promo
