#pragma once
// A discovery pickup: driving into it plays a short show from a fixed camera
// with a jingle, and some unlock a car for good. While the show runs the car
// is hidden far below the map and frozen; afterwards it goes back where it was
// (or, for a bribe pickup, to spawnPos). The pickup can be taken again 5 s later.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Collider;
class MeshRenderer;
}  // namespace engine
class DiscoverMusic;
class SelectCar;
class SkipCutscene;

class InfoPickup : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    engine::Ref<SkipCutscene> skipcutscene;  // its info is set to the pickup shown
    ObjectRef all;                           // the driving screen, hidden during the show
    engine::Ref<engine::Camera> infoCam;     // the show's camera
    ObjectRef playerCam;                     // the car camera's object
    ObjectRef player;                        // the car being driven
    engine::Ref<engine::Collider> col;
    engine::Ref<engine::MeshRenderer> rend;
    float waitForReturn = 0;  // s of show left
    float activeWait = 0;     // s until the pickup can be taken again
    bool activated = true;
    bool returned = true;  // no show running
    engine::Ref<SelectCar> selectCar;
    bool bribe = false;  // the car goes to spawnPos afterwards, the pickup stays
    ObjectRef spawnPos;
    engine::Vec3 savepos, saverot;
    bool changeViewDist = false;
    float viewDist = 500;
    engine::Ref<DiscoverMusic> discover;
    int carN = 0;
    bool unlockVehicle = false;

    // How far below the map the car waits while the show runs.
    static constexpr float kHideDepth = 555;
    // Seconds the pickup stays out of reach after a show.
    static constexpr float kRearm = 5;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Ends the show at once (the skip button).
    void Skip() { returnBack(); }

private:
    void returnBack();
    // The fog the scene had before the show, given back after it.
    bool sceneFog_ = false;
    float showLength_ = 0;  // s of play the running show has lasted
};
