#include "game/menus/WheelCamGarage.h"

#include "engine/core/Transform.h"
#include "game/core/Config.h"

void WheelCamGarage::OnEnable() {
    int car = Config::car;
    if (car < 0 || car >= static_cast<int>(camPos.size())) return;
    transform().setPosition(camPos[static_cast<std::size_t>(car)]);
    if (car < static_cast<int>(lookAt.size()))
        transform().LookAt(lookAt[static_cast<std::size_t>(car)]);
}
