#include "game/menus/WheelCamGarage.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/Config.h"

void WheelCamGarage::OnEnable() {
    int car = Config::car;
    if (car < 0 || car >= static_cast<int>(camPos.size())) {
        // A car without a listed place (a unique vehicle): the camera stays where it is.
        if (!camPos.empty())
            engine::Debug::LogWarning("WheelCamGarage: no wheel view for car " +
                                      std::to_string(car));
        return;
    }
    transform().setPosition(camPos[static_cast<std::size_t>(car)]);
    if (car < static_cast<int>(lookAt.size()))
        transform().LookAt(lookAt[static_cast<std::size_t>(car)]);
}
