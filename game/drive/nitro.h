#pragma once
// The nitro tank of the player's car, shown as a filling bar with a button.
// Held, it pushes the car along its nose (and down as well in the air), the
// flames fade in and the tank drains. It refills slowly by itself in the air,
// and quickly through a pending refill that banked drifts, nitro pickups and,
// in free ride, bumps against movable objects hand to it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class RCC_CarControllerV3;
class Rigidbody;
}  // namespace engine
namespace engine::ui {
class Image;
}
class SelectCar;

class nitro : public engine::Component {
public:
    engine::Ref<SelectCar> moveOn;
    bool GO = false;  // firing
    engine::Ref<engine::Rigidbody> rigid;
    float force = 9000;                              // N while firing
    engine::Color NitroColor{0.45f, 0.7f, 1.0f, 0};  // flame colour; its alpha fades
    engine::Ref<engine::ParticleSystem> nitro1, nitro2;
    engine::Ref<engine::AudioSource> NitroSound;
    float nitroAmount = 1;  // 0..1
    engine::Ref<engine::ui::Image> fillNitro, fillNitroAdd;
    float minusSpeed = 0.25f;  // tank a second while firing
    float AddAmount = 1;       // fill of the second display
    float addingNitro = 0;     // pending refill, in tanks
    float addSpeed = 0.5f;     // tank a second a pending refill flows in at
    float firstWait = 0.3f;    // s before the refill in the air may start
    engine::Ref<engine::RCC_CarControllerV3> carControl;
    engine::Ref<engine::ui::Image> NITROBUTTON;  // enabled only while the tank is not empty
    bool cantReset = false;                      // no refill in the air
    engine::Ref<engine::GameObject> nitroUI;     // bar and button: shown while a car is linked

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // Links the spawner's car: body, flames, drift scorer, controller.
    void FindNitro();
    // The same for a body the spawner hands over (its car, or the one the driver takes).
    void Setup(engine::Rigidbody* body);
    // Nitro button pressed and released.
    void ClickNitro();
    void ExitNitro();
    void AddNitroValue(float nitroValue) { addingNitro = nitroValue; }

    // Bumps of the player's car against movable objects refill the tank in free
    // ride: the vehicle package calls this from its collision handling.
    static void InstallBumpRefill();

private:
    void GONITRO(float dt);
    void AddNitro(float dt);
    bool airborne() const;
    void link(engine::Rigidbody* body);
};
