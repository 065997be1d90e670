/*
 * Runs a tank between 0 and 1 that is spent as push and refilled from two sources. link ties it to
 * one car and to the drift scorer; the button handlers switch GO, which FixedUpdate turns into
 * force and GONITRO into drain, flames and bars. Other code refills by setting addingNitro, which
 * AddNitro lets flow into the tank over time. Update drains before it refills, so the bar shows a
 * refill one frame later.
 */
#include "game/drive/nitro.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Config.h"
#include "game/drive/DriftAmount.h"
#include "game/drive/SelectCar.h"

namespace {
constexpr float kFlameFade = 2.5f;    // alpha a second
constexpr float kAirRefillTime = 20;  // s of air time for a full tank
constexpr float kBumpRefillMin = 0.05f, kBumpRefillMax = 0.08f;

engine::ParticleSystem* flameAt(engine::Transform& car, const char* path) {
    engine::Transform* t = car.Find(path);
    return t ? t->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
}
}  // namespace

void nitro::InstallBumpRefill() {
    // One handler serves all cars, so it captures nothing and finds the tank through the car it is
    // given.
    engine::RCC_CarControllerV3::collisionHandler = [](engine::RCC_CarControllerV3& car,
                                                       const engine::Collision& hit) {
        // The player's car: no opponent driver; movable: the other side has a body.
        if (!Config::freeRide || car.AiCar || !hit.rigidbody) return;
        // The cast gives null when the car carries another kind of nitrous. The drawn amount
        // replaces a pending refill and is not added to it.
        if (auto* tank = dynamic_cast<nitro*>(car.nitrous.get()))
            tank->addingNitro = engine::Random::Range(kBumpRefillMin, kBumpRefillMax);
    };
}

void nitro::Awake() {
    InstallBumpRefill();
}

void nitro::FindNitro() {
    link(moveOn ? moveOn->car.get() : nullptr);
}

void nitro::Setup(engine::Rigidbody* body) {
    link(body);
}

void nitro::link(engine::Rigidbody* body) {
    // The previous car gives up its pointer to this tank, but only when the car really changes and
    // the pointer is still this one.
    if (carControl &&
        carControl.get() != (body ? body->GetComponent<engine::RCC_CarControllerV3>() : nullptr))
        if (carControl->nitrous.get() == this) carControl->nitrous = nullptr;
    rigid = body;
    if (engine::GameObject* scorer = engine::GameObject::Find("Drifting"))
        if (auto* drift = scorer->GetComponent<DriftAmount>()) drift->nitrous = this;
    // Cleared before the early return, so linking a null body leaves no flames or controller of
    // the old car behind.
    nitro1 = nitro2 = nullptr;
    carControl = nullptr;
    if (!body) return;
    engine::Transform& car = body->transform();
    const char* root = car.Find("Chassis") ? "Chassis" : "ChassisJoint(Clone)";
    nitro1 = flameAt(car, (std::string(root) + "/Nitro/nitro1").c_str());
    nitro2 = flameAt(car, (std::string(root) + "/Nitro/nitro2").c_str());
    carControl = body->GetComponent<engine::RCC_CarControllerV3>();
    if (carControl) carControl->nitrous = this;
}

bool nitro::airborne() const {
    return carControl && carControl->groundedAll;
}

void nitro::Update() {
    float dt = engine::Time::deltaTime();
    if (NitroSound) NitroSound->setVolume(0.5f * Config::volume);
    GONITRO(dt);
    AddNitro(dt);
}

void nitro::GONITRO(float dt) {
    // Without a car (a mode without nitro) the tank has nothing to show.
    if (nitroUI && nitroUI->activeSelf() != bool(rigid)) nitroUI->SetActive(bool(rigid));
    if (NITROBUTTON) NITROBUTTON->setEnabled(nitroAmount > 0);
    if (GO) {
        if (NitroColor.a < 1) NitroColor.a = std::min(1.0f, NitroColor.a + kFlameFade * dt);
        if (nitroAmount > 0) {
            // At the default 0.25 a second a full tank lasts 4 s. The clamp to 0 lets the next
            // frame end the firing.
            nitroAmount = std::max(0.0f, nitroAmount - dt * minusSpeed);
        } else {
            GO = false;
            if (NitroSound) NitroSound->Stop();
        }
    } else if (NitroColor.a > 0) {
        NitroColor.a = std::max(0.0f, NitroColor.a - kFlameFade * dt);
    }
    if (fillNitro) fillNitro->fillAmount = nitroAmount;
    if (fillNitroAdd) fillNitroAdd->fillAmount = AddAmount;
    for (auto* flame : {nitro1.get(), nitro2.get()}) {
        if (!flame) continue;
        flame->main.startColor = NitroColor;
        // Nothing to draw once the flame has faded out.
        bool burning = NitroColor.a > 0;
        if (burning && !flame->isPlaying()) flame->Play();
        if (!burning && flame->isPlaying()) flame->Stop();
    }
}

void nitro::AddNitro(float dt) {
    if (addingNitro > 0) {
        if (nitroAmount < 1) {
            // The last step takes only what is left, so a pending amount adds itself.
            float flow = std::min(dt * addSpeed, addingNitro);
            nitroAmount += flow;
            addingNitro -= flow;
        }
        // A full tank drops what is still pending: with 0.75 in the tank and 1 pending, about 0.25
        // flows in and the rest is discarded.
        if (nitroAmount >= 1) {
            nitroAmount = 1;
            addingNitro = 0;
        }
    }
    // Runs down once; the passive refill below waits for it, while the pending refill above does
    // not.
    if (firstWait > 0) {
        firstWait -= dt;
    } else if (!cantReset && airborne()) {
        nitroAmount = std::min(1.0f, nitroAmount + dt / kAirRefillTime);
    }
}

void nitro::FixedUpdate() {
    if (!GO || !rigid) return;
    engine::Vec3 push =
        airborne() ? engine::Vec3::forward() - engine::Vec3::up() : engine::Vec3::forward();
    // The vector is not normalised: forward and down together push about 1.41 times as hard as
    // forward alone.
    rigid->AddRelativeForce(push * force);
}

void nitro::ClickNitro() {
    // A repeated press leaves the running sound alone, and an empty tank cannot start.
    if (GO || nitroAmount <= 0) return;
    GO = true;
    if (NitroSound) NitroSound->Play();
}

void nitro::ExitNitro() {
    GO = false;
    if (NitroSound) NitroSound->Stop();
}
