#pragma once
// The in-game controller of a driving scene, on the object "PauseMenu": pause
// and resume, the water respawn, the refuel hand-back, the race finish,
// restart, next level and the way back to the menu or the garage.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RCC_CarControllerV3;
class RCC_Camera;
class AudioClip;
class Rigidbody;
class Behaviour;
}  // namespace engine
class sfxPlay;
class DrowInWater;
class WaterPoints;
class SelectCar;

class pauseMenu : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    static bool isPause;
    ObjectRef controlsUI;
    ObjectRef pauseUI;  // has the children "Respawn" and "Menu"
    ObjectRef UnWater;
    engine::Ref<sfxPlay> sfx;
    std::shared_ptr<const engine::AudioClip> click;
    bool pausoCar = false;
    bool goLoad = false;
    float waitLoad = 0;
    float maxWait = 0.5f;
    float waitRefuelT = 1.5f;
    ObjectRef loadingScreen;
    // allUI: the driving controls, allUI2: the whole driving screen; both shown after a water
    // respawn.
    ObjectRef allUI, allUI2;
    ObjectRef refuel;
    bool waitRefuel = false;
    engine::Ref<engine::RCC_CarControllerV3> car;
    engine::Ref<engine::Rigidbody> carRigid;
    bool waterLoading = false;
    float waterWait = 2;
    float maxWaterWait = 2;
    engine::Ref<DrowInWater> drowWwater;
    engine::Ref<engine::RCC_Camera> camera;
    bool intShowed = false;
    bool finishedRace = false;
    ObjectRef completeRaceUI;
    engine::Ref<engine::GameObject> respBtn, menBtn;
    engine::Ref<WaterPoints> waterPoints;
    // The time-rewind manager: switched off while paused.
    engine::Ref<engine::Component> timewindManager;
    engine::Ref<SelectCar> moveon;
    bool goWaitFinish = false;
    float waitFinishTime = 0;
    ObjectRef playersObj;

    void Start() override;
    void Update() override;

    // Button handlers.
    void pause();
    void resume();
    void pauseCar();
    void Restart();
    void nextLevel();
    void Garage() { leave(true); }
    void Menu() { leave(false); }
    void MenuINIT();

    // Leaves the pause panel for a scene load (restart, reload): click, play pace,
    // slow motion allowed again, panels hidden, live volumes back from the saved pair.
    void LeaveForLoad();

    // Called by the refuel screen (after setting waitRefuel) and the race.
    void afterFuel();
    void PlayerFinishedRace(engine::Component* position);

private:
    void commonExit();
    void leave(bool toGarage);
    void reGo();
    void waterRespawn();
    engine::GameObject* carThatFell() const;
    void restoreVolumes();
    void playClick();
    void showInterstitial();
};
