#pragma once
// The crash sensor of a two-wheeler, a collider round the rider's upper body:
// when it hits something the rider is thrown off as a ragdoll and the vehicle
// loses its control; once the vehicle stands upright again (3 s on, or after
// VehicleResset put it back) the rider is back on, and 3 s later the sensor
// can throw them again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine
class BikeController;
class BikeRider;
class RiderRagdoll;

class CrashChecker : public engine::Component {
public:
    engine::Ref<BikeRider> driver;
    engine::Ref<BikeController> vehicle;
    engine::Ref<RiderRagdoll> driverPhysics;
    bool isActive = false;
    std::vector<engine::Ref<engine::MeshRenderer>> renders;
    engine::Ref<engine::Collider> checker;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Recovery: waits while the vehicle lies on its side or roof, then the rider
    // gets back on; ends at once while a crash can be detected.
    engine::Routine Resset();
    engine::Routine WaitAndResset();
    engine::Routine WaitAndActivate();
    // (Re)starts Resset (VehicleResset does after putting the vehicle back up).
    void StartResset();
    // Alpha 1 (true) or 0 of every renderer's shared material colour.
    void MakeTransparent(bool value);

private:
    engine::RoutineHandle resset_, waitAndResset_, waitAndActivate_;
};
