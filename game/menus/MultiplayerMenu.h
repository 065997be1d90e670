#pragma once
// The panels of the two-player lobby: host or join, the lobby map, the player's
// name and the waiting screens. There is no connection behind it: hosting and
// joining switch panels and start timers, and a join that finds nobody within
// 25 s returns to the join panel.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

class MultiplayerMenu : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    static constexpr float kConnectTime = 25;  // s a join looks for a host

    ObjectRef mainUI, hostUI, typeHost, waitingConectUI, joinUI, SetNameUI;
    engine::Ref<engine::ui::InputField> nameField;
    ObjectRef all, loadingMultyplayer;
    ObjectRef connectBTN, tryingConnect;
    bool isFreeRideHost = false;
    engine::Ref<engine::ui::Text> vsText;
    float preWaitGo = 1;
    bool joined = false;
    bool goingWaitConect = false, goingWaitForConect = false;
    float waitForConectTime = 0;
    int loadLevel = 0;
    float waitTimVS = 0.7f;
    // The lobby as a whole and the menu it was opened from (Escape on the first panel goes back).
    ObjectRef lobby, menu;

    void Update() override;

    void openTypeHost();
    void backTypeHost();
    void selectLevelHost();
    void clickCreate();
    void freeRideMulti();
    void selectMap(int n);
    void startServer();
    void clickWaiting();
    void backWaiting();
    void clickLoadingBluetooth();
    void enemyLoading();
    void BrakeConnect();
    void openName();
    void closeName();
    void applyName();
    // Without a connection these do nothing.
    void StartLoading() {}
    void join() {}
    void startClient() {}
    void backJoin() {}
    void clickJoin() {}
    void backCreate() {}
    void waitingConect() {}
    void hostCheck() {}

    // Escape: back one panel, and from the first one out of the lobby.
    void Back();
    void closeLobby();

private:
    void waitAndHost();
};
