#pragma once
// The lamps of a car: headlamps always lit, tail lamps dim, and bright while
// the driver brakes. Cars share the two tail-lamp materials, so braking cars
// still draw together.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

namespace content {

class CarLamps : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> body;
    engine::Ref<engine::RCC_CarControllerV3> car;
    int tailLampSlot = 3;

    static engine::MaterialPtr HeadlampMaterial();
    static engine::MaterialPtr TailLampMaterial();
    static engine::MaterialPtr BrakeLampMaterial();

    // Braking: the pedal or the handbrake of a car someone drives.
    bool braking() const;
    void LateUpdate() override;
};

}  // namespace content
