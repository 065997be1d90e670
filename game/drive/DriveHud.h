#pragma once
// The speed and coin read-outs of the driving screen.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}
class SelectCar;

class DriveHud : public engine::Component {
public:
    engine::Ref<SelectCar> spawner;
    engine::Ref<engine::ui::Text> speedText;
    engine::Ref<engine::ui::Text> coinsText;
    void Update() override;
};
