/*
 * Follows the driven car and keeps only its pitch or roll in this object's local rotation,
 * measured from the heading it had when last on the ground. In the air that heading is frozen, so
 * the turn is read against the take-off direction.
 */
#include "game/stunts/ForwardSpinPos.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/drive/SelectCar.h"

engine::Quat ForwardSpinPos::Kept(engine::Quat r, bool forward, engine::Quat previous) {
    float a = forward ? r.x : r.z;
    float length = std::sqrt(a * a + r.w * r.w);
    if (length < 1e-3f) return previous;  // half a turn off about the other axis: no pitch to read
    // Rescaled to a unit quaternion, as two parts are dropped: x 0.3 and w 0.4 have length 0.5 and
    // become 0.6 and 0.8.
    a /= length;
    float w = r.w / length;
    return forward ? engine::Quat{a, 0, 0, w} : engine::Quat{0, 0, a, w};
}

void ForwardSpinPos::Update() {
    engine::GameObject* carObject = select && select->car ? &select->car->gameObject() : nullptr;
    if (!carObject) return;
    if (copy.get() != carObject) {
        copy = carObject;
        controller_ = carObject->GetComponent<engine::RCC_CarControllerV3>();
        heading_ = {};
    }
    engine::Transform* car = &carObject->transform();
    engine::Quat rotation = car->rotation();
    if (!controller_ || !controller_->groundedAll) {
        // On the ground: the heading is where the nose points, flat.
        engine::Vec3 nose = rotation * engine::Vec3::forward();
        // A nose pointing straight up has no flat direction, so the last heading stays.
        if (std::fabs(nose.x) + std::fabs(nose.z) > 1e-3f)
            heading_ = engine::Quat::AngleAxis(std::atan2(nose.x, nose.z) * engine::kRad2Deg,
                                               engine::Vec3::up());
    }
    if (frame) frame->transform().SetPositionAndRotation(car->position(), heading_);
    // Takes the heading out: a car turned 90 degrees and pitched 30 leaves 30 of pitch.
    engine::Quat local = heading_.inverse() * rotation;
    transform().setLocalRotation(Kept(local, forward, transform().localRotation()));
}
