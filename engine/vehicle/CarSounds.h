#pragma once
// The sounds of a car, on the object with its controller: the engine as three
// looping layers (idle, mid range, near the redline) that cross-fade with the
// revolutions, rise in pitch with them and grow louder with the throttle; the
// tyres skidding as their treads slide; a knock or a crash by impact speed;
// the clunk of each gear change. A car whose controller is off (parked,
// traffic) or that is far from the listener is silent. The clips come from
// the named clip registry ("engineIdle", "engineMid", "engineHigh",
// "tyreSkid", "crashLight", "crashHeavy", "gearShift").
#include <array>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class AudioSource;
class RCC_CarControllerV3;

class CarSounds : public Component {
public:
    float volume = 1;          // all of this car's sounds
    float maxDistance = 80;    // m from the listener where it fades out
    float skidFrom = 1.5f;     // m/s of tread sliding before the tyres are heard
    float crashFrom = 2.0f;    // m/s of impact speed before a knock is heard
    float heavyCrashFrom = 9;  // m/s: a crash, not a knock

    // What plays, for the curious (and the tests).
    std::array<Ref<AudioSource>, 3> engineLayers;  // idle, mid, high
    Ref<AudioSource> skid, impacts, gearbox;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    AudioSource* addSource(bool loop);
    void loadClips();
    float distanceFade();
    void runEngine(const RCC_CarControllerV3& car, float gain);
    void runSkid(const RCC_CarControllerV3& car, float gain);
    void silence();

    Ref<RCC_CarControllerV3> car_;
    bool clipsLoaded_ = false;
    bool wasShifting_ = false;
    float sinceImpact_ = 1e9f;
};

}  // namespace engine
