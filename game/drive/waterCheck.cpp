/*
 * Switches the vehicle's controller off at the first trigger contact with water, matched by name
 * or tag. The already flag is set even when there is no controller, so later contacts do nothing.
 */
#include "game/drive/waterCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

void waterCheck::OnTriggerEnter(engine::Collider& other) {
    if (already) return;
    const engine::GameObject& water = other.gameObject();
    if (water.name() != "Water" && water.tag() != "Water") return;
    if (engine::Component* controller = car.get()) {
        controller->setEnabled(false);
        engine::Debug::Log("Water: " + controller->gameObject().name() + " stops in " +
                           water.name());
    }
    already = true;
}
