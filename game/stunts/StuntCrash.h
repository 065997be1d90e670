#pragma once
// Rides on the player's car for the trick scorer: a hard hit while every wheel
// is off the ground and the car is on its roof or side is a crash,
// and the flight's unpaid trick points are lost.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class tricks;

class StuntCrash : public engine::Component {
public:
    // A hit of less (N s, as the crash sound reckons it) is a scrape, not a crash.
    static constexpr float kCrashImpulse = 2500;
    // A hit with the car's up axis above the horizon is a landing the springs
    // can still right (nose or tail first); past its side it is a crash.
    static constexpr float kMostUpright = 0.0f;

    engine::Ref<tricks> scorer;

    void OnCollisionEnter(const engine::Collision& collision) override;
};
