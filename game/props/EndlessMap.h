#pragma once
// A map without an edge: a vehicle that drives past ±MaxRange on x or z is
// mirrored to the other side (−x, y, −z), and the camera keeps its place
// behind it. One excursion wraps once: it wraps again only after the vehicle
// has been back inside the range.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class EndlessMap : public engine::Component {
public:
    engine::Ref<engine::GameObject> vehicle, cam;
    engine::Vec3 pos;
    engine::Vec3 camPos;
    float MaxRange = 2000;
    bool already = false;

    void Update() override;
};
