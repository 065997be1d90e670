#pragma once
// The control scheme switch of the driving screen: buttons, tilt or the
// steering wheel. It shows the chosen scheme's on-screen set, hides the other
// two, tells the mobile input which steering to read (the mobile input stores
// the choice under "Controls"), and in free ride puts the nitro button where
// the scheme leaves room for it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class RCC_MobileButtons;
namespace ui {
class RectTransform;
}
}  // namespace engine

class changeControls : public engine::Component {
public:
    engine::Ref<engine::GameObject> tiltControls, butControls, wheelControls;
    engine::Ref<engine::RCC_MobileButtons> controls;
    bool controlTilit = false;
    bool controlWheel = false;
    int controlsType = 0;  // 0 buttons, 1 tilt, 2 steering wheel
    // The nitro button, and its places for the buttons or tilt and for the wheel.
    engine::Ref<engine::ui::RectTransform> nitro, pos1, pos2;

    // Shows the scheme the mobile input started with.
    void Start() override;
    // The scheme button: buttons -> tilt -> steering wheel -> buttons.
    void ChangeControls();
    void wheelNitro();    // the nitro button to its steering-wheel place
    void normNitro();     // the nitro button to its usual place
    void wheelNitroGo();  // asked by the mobile input while the wheel steers

private:
    void show(engine::GameObject* shown);
    static void moveTo(engine::ui::RectTransform* button, const engine::ui::RectTransform* place);
};
