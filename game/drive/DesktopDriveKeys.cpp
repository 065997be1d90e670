/*
 * Routes E and R to the SelectCar spawner and ignores both while paused. On foot, E works only
 * while the door button is visible, so the key follows the same reach rule as the button.
 */
#include "game/drive/DesktopDriveKeys.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/drive/CheckCarDrive.h"
#include "game/drive/SelectCar.h"
#include "game/drive/pauseMenu.h"

void DesktopDriveKeys::Update() {
    SelectCar* s = spawner.get();
    if (!s || pauseMenu::isPause) return;
    if (engine::Input::GetKeyDown("e")) {
        if (s->inCar) {
            s->ExitCar();
        } else if (s->checkCarDrive && s->checkCarDrive->DoorBtn &&
                   s->checkCarDrive->DoorBtn->activeInHierarchy()) {
            s->GoInCar();
        }
    }
    if (engine::Input::GetKeyDown("r") && s->inCar) s->ResetCar();
}
