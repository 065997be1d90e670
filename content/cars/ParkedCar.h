#pragma once
// A car left at the kerb: nobody drives it, its brakes are on, and its body
// is a real one that sleeps until something hits it, then gets pushed, slides
// on its locked wheels and comes to rest again.
//
// Parked cars stand inside a holder object (what the driver's door trigger
// knows); once a pushed car rests, the holder moves to where it came to rest,
// so getting in starts from there.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace content {

// Controller off, brakes held, a dynamic body left to settle and sleep.
void ParkCar(engine::GameObject& car, engine::Transform* holder = nullptr);

class ParkedCarRest : public engine::Component {
public:
    // The object whose pose stands for the parked car (the car sits under it,
    // turned by what lies between them but not moved).
    engine::Ref<engine::GameObject> holder;
    float restDistance = 0.05f;  // m moved before the holder follows

    void LateUpdate() override;
};

}  // namespace content
