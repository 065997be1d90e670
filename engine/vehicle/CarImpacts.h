#pragma once
// What a hit does besides the crash sound (CarSounds plays that): the chase
// cameras that follow this car shake by the hit's impulse, and sparks fly
// from the contact, more of them the harder the hit. Only a car someone
// drives reacts; what it hits (a parked car) takes the push.
#include "engine/core/Component.h"

namespace engine {

class ParticleSystem;

class CarImpacts : public Component {
public:
    // Impulses (N s) of the hit: below the first nothing shows; at the second
    // and over, the shake is full and the sparks are most.
    float impulseFrom = 2500;
    float fullImpulse = 45000;
    int mostSparks = 48;

    // The strength 0..1 of a hit of this impulse.
    float StrengthOf(float impulse) const;
    // The hit's impulse: the speed into the surface times the mass the hit
    // stops (both bodies' reduced mass; the car's own against the world).
    static float ImpulseOf(const Collision& collision, float ownMass);
    ParticleSystem* sparks() const;
    float lastStrength() const { return lastStrength_; }

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Ref<ParticleSystem> sparks_;
    float lastStrength_ = 0;
};

}  // namespace engine
