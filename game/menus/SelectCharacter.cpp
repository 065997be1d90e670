/*
 * Picks the driver at start, then ties the car trigger, camera and shadow to that object, so all
 * three depend on selected being found.
 */
#include "game/menus/SelectCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/Config.h"
#include "game/core/Show.h"
#include "game/menus/FollowTarget.h"

namespace {
void Follow(const SelectCharacter::ObjectRef& follower, engine::GameObject& target) {
    if (!follower) return;
    // The target is set before the follower is activated, so it does not wake up with an old one.
    if (auto* f = follower->GetComponent<FollowTarget>()) f->target = &target;
    follower->SetActive(true);
}
}  // namespace

void SelectCharacter::Start() {
    selected = Config::isMan ? Man : Girl;
    Show(Config::isMan ? Girl : Man, false);
    engine::GameObject* driver = selected.get();
    // Without a driver the trigger, camera and shadow stay as the scene left them.
    if (!driver) {
        engine::Debug::LogError(std::string("SelectCharacter: the garage has no ") +
                                (Config::isMan ? "man" : "woman") + " to show");
        return;
    }
    if (checkCar) {
        checkCar->transform().SetParent(&driver->transform(), false);
        // Puts the trigger at the driver's own origin, whatever its offset was before.
        checkCar->transform().setLocalPosition({0, 0, 0});
    }
    Follow(cam, *driver);
    driver->SetActive(true);
    Follow(shadow, *driver);
}
