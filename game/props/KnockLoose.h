#pragma once
// Lets the player's vehicle knock its prop loose: driving into the prop (a
// trigger while it stands) gives it a body of its own, makes it solid, sends
// it off with the vehicle's speed and wakes its AwakeFreeze, which puts it
// back in its place a few seconds later.
#include "engine/core/Component.h"

class KnockLoose : public engine::Component {
public:
    float mass = 6;  // kg of the loose prop
    // Times the vehicle's velocity the prop flies off with: a light thing hit by a
    // heavy one leaves faster than it, or the car would catch it up at once.
    float carried = 1.6f;
    float lift = 3;  // m/s upward on top

    void OnTriggerEnter(engine::Collider& other) override;
};
