/*
 * Matches two buttons to the driver's state on each enable; without a select both are hidden.
 */
#include "game/drive/pauseUI.h"

#include "engine/core/GameObject.h"
#include "game/drive/SelectCar.h"

void pauseUI::OnEnable() {
    bool inCar = select && select->inCar;
    if (stuntMode) stuntMode->SetActive(inCar);
    if (changeControls) changeControls->SetActive(inCar);
}
