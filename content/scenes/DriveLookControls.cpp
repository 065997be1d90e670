// The chase camera's own controls on the driving screen: the look gesture over
// the free part of the screen, and the car camera's draw distances by layer.
#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "engine/ui/Image.h"
#include "game/camera/CameraMove.h"
#include "game/camera/LimitRenderDistance.h"
#include "game/hud/LookGesture.h"

using engine::GameObject;

namespace scenes {

void BuildDriveLookControls(const DriveScene& s) {
    // Behind everything of the car's screen: a button over it takes its own touches.
    GameObject* area = uikit::Panel(s.driving.carUI->transform(), "LookArea", {0, 0, 0, 0});
    area->transform().SetAsFirstSibling();
    area->GetComponent<engine::ui::Image>()->raycastTarget = true;
    engine::Ref<CameraMove> views = s.cameras.views;
    area->AddComponent<LookGesture>([&](LookGesture& look) {
        look.turnView = [views](engine::Vec3 turn) {
            if (views) views->setRotate(turn);
        };
        look.returnView = [views](bool back) {
            if (views) views->setResetView(back);
        };
    });
    // Traffic cars are not drawn past 600 m: specks there, and many of them.
    s.cameras.carCamera->AddComponent<LimitRenderDistance>([](LimitRenderDistance& limit) {
        limit.RenderLimitData = {{.LayerName = "Traffic", .RenderDistance = 600}};
        limit.renderDist = {600};
    });
}

}  // namespace scenes
