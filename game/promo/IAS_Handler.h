#pragma once
// A cross-promotion picture of a menu: shows the advert the catalogue chose for its shape
// and position, plays it when animated, reports one impression per advert per run, and on
// a tap reports the click and opens the advertised game's store page.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/promo/IASAdData.h"

namespace engine::ui {
class Button;
class RawImage;
}  // namespace engine::ui

namespace promo {

class IAS_Handler : public engine::Component {
public:
    IASAdSize adSize = IASAdSize::Square;
    int adOffset = 0;
    int activeId = -1;
    int activeAdTextureId = -1;
    std::string activeUrl;
    bool isTextureAssigned = false;
    bool isActiveTextureAnimated = false;
    int activeFrameIndex = 0;
    float timeSinceLastFrame = 0;
    float timeUntilNextFrame = 0;
    engine::Ref<engine::ui::Button> selfButton;
    engine::Ref<engine::ui::RawImage> selfImage;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetupAdvert();
    void OnMouseUp();

private:
    void OnImageDownloaded(IASAdSize shape);
    void OnForceChange(IASAdSize shape);
    void OnForceReset();
    void OnAnimatedTexturesReady(int textureId);
    bool ShowFrame(int index);
    void ClearPicture();

    int listeners_[4] = {};
};

}  // namespace promo
