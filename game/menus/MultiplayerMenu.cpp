/*
 * The active flags of the panels are the lobby's state: the button handlers switch them, and Back
 * reads them to find out where the player is. Update runs two countdowns, both steered by whether
 * connectBTN is shown, and then handles Escape. clickLoadingBluetooth sets both up for a join,
 * while hosting stores its choice in loadLevel and goes through waitAndHost.
 */
#include "game/menus/MultiplayerMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"

namespace {

// A panel that was never assigned counts as hidden, so Back passes over it.
bool Shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeSelf();
}

}  // namespace

void MultiplayerMenu::Update() {
    float dt = engine::Time::deltaTime();
    // The countdown moves only while connectBTN is shown; clickLoadingBluetooth sets it to 1, so
    // the button has to be up for about a second in total.
    if (!joined && Shown(connectBTN)) {
        preWaitGo -= dt;
        if (preWaitGo <= 0) joined = true;
    }
    if (goingWaitForConect) {
        if (Shown(connectBTN)) {
            // A visible connectBTN refills the whole wait: with 10 s left it goes back to 25, and
            // counting resumes once the button is hidden.
            waitForConectTime = kConnectTime;
        } else {
            waitForConectTime -= dt;
            if (waitForConectTime <= 0) {
                Show(connectBTN, false);
                Show(tryingConnect, false);
                Show(joinUI, true);
                // Ends the countdown; otherwise this branch would bring up joinUI again on every
                // later frame.
                goingWaitForConect = false;
            }
        }
    }
    if (engine::Input::GetKeyDown("escape")) Back();
}

void MultiplayerMenu::openTypeHost() {
    Show(typeHost, true);
    Show(mainUI, false);
}
void MultiplayerMenu::backTypeHost() {
    Show(typeHost, false);
    Show(mainUI, true);
}
// Picking a map later through selectMap does not touch isFreeRideHost, so it is cleared here,
// undoing an earlier freeRideMulti.
void MultiplayerMenu::selectLevelHost() {
    isFreeRideHost = false;
    Show(hostUI, true);
    Show(typeHost, false);
}
void MultiplayerMenu::clickCreate() {
    Show(typeHost, false);
    Show(hostUI, true);
}

// Free ride has no map to choose, so it sets loadLevel itself and goes straight to the waiting
// panel.
void MultiplayerMenu::freeRideMulti() {
    isFreeRideHost = true;
    if (vsText) vsText->text = "AND";
    loadLevel = 31;
    waitAndHost();
}

void MultiplayerMenu::selectMap(int n) {
    loadLevel = n;
    waitAndHost();
}

void MultiplayerMenu::waitAndHost() {
    clickWaiting();
    startServer();
}

void MultiplayerMenu::startServer() {
    Show(connectBTN, false);
}

void MultiplayerMenu::clickWaiting() {
    Show(mainUI, false);
    Show(waitingConectUI, true);
    goingWaitConect = true;
}

void MultiplayerMenu::backWaiting() {
    Show(waitingConectUI, false);
    Show(mainUI, true);
}

// Both countdowns are set before Update next runs, so a second attempt does not inherit the time
// left from the first.
void MultiplayerMenu::clickLoadingBluetooth() {
    waitForConectTime = kConnectTime;
    goingWaitForConect = true;
    Show(joinUI, false);
    Show(tryingConnect, true);
    preWaitGo = 1;
}

void MultiplayerMenu::enemyLoading() {
    Show(all, false);
    Show(loadingMultyplayer, true);
}

void MultiplayerMenu::BrakeConnect() {
    waitTimVS = 2;
    Show(all, true);
}

void MultiplayerMenu::openName() {
    Show(mainUI, false);
    Show(SetNameUI, true);
}

void MultiplayerMenu::closeName() {
    Show(mainUI, true);
    Show(SetNameUI, false);
}

void MultiplayerMenu::applyName() {
    if (nameField) engine::PlayerPrefs::SetString(Keys::playername, nameField->text());
    Show(SetNameUI, false);
    Show(mainUI, true);
}

void MultiplayerMenu::closeLobby() {
    Show(lobby, false);
    Show(menu, true);
}

// Tests the panels in a fixed order and returns after the first match, so one Escape press goes
// back one step even when several are active. mainUI comes last because closing it leaves the
// lobby.
void MultiplayerMenu::Back() {
    if (Shown(SetNameUI)) return closeName();
    if (Shown(waitingConectUI)) return backWaiting();
    if (Shown(tryingConnect)) {
        // Without this the countdown would run on and open joinUI over the main panel when it
        // expired.
        goingWaitForConect = false;
        Show(tryingConnect, false);
        Show(mainUI, true);
        return;
    }
    if (Shown(hostUI)) {
        Show(hostUI, false);
        Show(typeHost, true);
        return;
    }
    if (Shown(typeHost)) return backTypeHost();
    if (Shown(joinUI)) {
        Show(joinUI, false);
        Show(mainUI, true);
        return;
    }
    if (Shown(mainUI)) closeLobby();
}
