#pragma once
// Rewind: while its button is held the driven car plays its recent motion
// backwards at half speed in grey, with the traffic stopped and the other
// controls blocked; on release the drive goes on from that moment. The time-
// rewind package does the recording and playback; this switches it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RCC_Camera;
class RCC_CarControllerV3;
class Rigidbody;
class TimeRewindManager;
}  // namespace engine
class SelectCar;
class stoptime;

class RewindManager : public engine::Component {
public:
    static constexpr float kPlaybackScale = -0.5f;

    engine::Ref<stoptime> stopTime;
    engine::Ref<engine::Rigidbody> car;
    engine::Ref<engine::Rigidbody> chassisJoint;  // the body of the car's "ChassisJoint(Clone)"
    engine::Ref<SelectCar> moveon;
    engine::Ref<engine::RCC_Camera> cam;
    engine::Ref<engine::Component> traffic;  // switched off while rewinding
    // Set by the slow-motion controller on returnStop: rewind ends and the
    // recording starts again.
    static bool rewindReturn;
    engine::Ref<engine::GameObject> block1, block2;  // overlays over the other controls
    engine::Ref<engine::RCC_CarControllerV3> carControl;

    // As at the start of a run (RunState::Reset).
    static void ResetClassState() { rewindReturn = false; }

    void Update() override;

    // Rewind button pressed and released.
    void rewindOn();
    void rewindOff();

    bool isRewinding() const { return rewinding_; }

private:
    void findCar();
    engine::TimeRewindManager* timeManager();
    void restartRecording();

    engine::Ref<engine::TimeRewindManager> manager_;
    bool rewinding_ = false;
};
