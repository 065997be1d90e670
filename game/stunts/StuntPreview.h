#pragma once
// The stunt tutorial: a car on a ramp strip of its own drives at the ramp,
// freezes in the air over the lip with the picture grey and a swipe hint,
// then is thrown into a back flip; past the landing the picture fades to
// black and the game comes back with "Tutorial" saved as done.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
class RCC_CarControllerV3;
class Rigidbody;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
}
class sfxPlay;
class stoptime;

class StuntPreview : public engine::Component {
public:
    static constexpr float kFlipTorque = -500000;  // N m about the camera's right axis
    static constexpr float kFadeSpeed = 1.25f;     // of the black, per second
    static constexpr float kGiveUpAfter = 20;  // s: a run that never reaches the end ends anyway

    engine::Ref<engine::Camera> cam;  // follows the car unless frozen
    engine::Ref<engine::GameObject> camTransform;
    engine::Ref<engine::RCC_CarControllerV3> car;
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<stoptime> stopTime;  // its colour grading is borrowed
    bool firstMoving = false;
    bool inJump = false;
    float waitSwipe = 1.6f;
    bool swipinng = false;
    float FirstWait = 0.6f;
    engine::Vec3 velocity, angVelocity;  // saved at the freeze
    engine::Ref<engine::ui::Image> black;
    bool ends = false;
    float blackColor = 0;
    engine::Color col{0, 0, 0, 0};
    engine::Ref<engine::GameObject> Game;     // the game's root, shown again at the end
    engine::Ref<engine::GameObject> preview;  // the tutorial's root
    engine::Ref<sfxPlay> sfx;
    engine::AudioClipPtr audi;
    engine::Ref<engine::GameObject> swipeDown, swipeGas;
    bool testCheck = false;  // started again from the pause screen
    float startSpeed = 22;   // m/s: the car rolls in at this speed

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The first trigger over the lip: the car stops in the air.
    void jumpStop();
    // The trigger past the landing: the fade to the game begins.
    void endJump() { ends = true; }
    void forwardMoving() {}
    // Saves "Tutorial", brings the game back and removes the tutorial.
    void Finish();

private:
    void setGrading(bool on, float saturation);
    // The game's cameras give the screen (and the cars' detail) to the tutorial's while it plays.
    void takeScreen();
    void giveScreenBack();
    std::vector<engine::Ref<engine::Camera>> gameCameras_;
    float elapsed_ = 0;
    bool frozen_ = false;
    bool following_ = true;
};
