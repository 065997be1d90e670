/*
 * Puts the object's Rigidbody to sleep at Start; without one nothing happens.
 */
#include "content/city/LooseProp.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace city {

void LooseProp::Start() {
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->Sleep();
}

}  // namespace city
