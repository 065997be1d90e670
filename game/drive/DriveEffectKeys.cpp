/*
 * Each frame turns key presses and releases into calls on the slow-motion, rewind and nitro
 * components; one that is not set is skipped.
 */
#include "game/drive/DriveEffectKeys.h"

#include "engine/input/Input.h"
#include "game/drive/RewindManager.h"
#include "game/drive/SelectCar.h"
#include "game/drive/nitro.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/stoptime.h"

void DriveEffectKeys::Update() {
    using engine::Input;
    bool canPress = spawner && spawner->inCar && !pauseMenu::isPause;
    if (slowMotion) {
        if (canPress && Input::GetKeyDown(kSlowMotionKey)) slowMotion->EnterStop();
        if (Input::GetKeyUp(kSlowMotionKey)) slowMotion->ExitStop();
    }
    if (rewind) {
        if (canPress && Input::GetKeyDown(kRewindKey)) rewind->rewindOn();
        // rewindOff switches traffic and slow motion back on, so a release whose press was refused
        // must not reach it.
        if (Input::GetKeyUp(kRewindKey) && rewind->isRewinding()) rewind->rewindOff();
    }
    if (tank) {
        if (canPress && Input::GetKeyDown(kNitroKey)) tank->ClickNitro();
        if (Input::GetKeyUp(kNitroKey)) tank->ExitNitro();
    }
}
