/*
 * Turns the lifting of the first finger into a click on a carousel card or on a part of one.
 * LateUpdate drops the touch while a swipe runs or when UI lies under it, then casts a ray from
 * the main camera to find the collider hit. Start fills menu and _swipeHandler from the same
 * object when unset; without a menu no touch is handled, while a missing swipe handler just skips
 * that test.
 */
#include "game/menus/TouchHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuItem.h"
#include "game/menus/SubMenuItem.h"
#include "game/menus/SwipeHandler.h"

void TouchHandler::Start() {
    if (!menu) menu = GetComponent<Menu>();
    if (!_swipeHandler) _swipeHandler = GetComponent<SwipeHandler>();
}

void TouchHandler::LateUpdate() {
    if (!handleTouches || !menu) return;
    if (_swipeHandler && _swipeHandler->swipeInProgress()) return;
    if (engine::Input::touchCount() == 0) return;
    engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Ended) return;
    auto* ui = world().GetSystem<engine::ui::EventSystem>();
    if (ui && ui->IsPointerOverUi(touch.position)) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Ray ray = camera->ScreenPointToRay(touch.position);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit) || !hit.collider) return;
    engine::GameObject& hitObject = hit.collider->gameObject();
    // Parts are tested before cards, and the return holds even when the owner is not centred, so a
    // tap on a part does not go on to the card code.
    if (auto* part = hitObject.GetComponent<SubMenuItem>()) {
        if (part->OwnerMenu && menu->MenuCentred(*part->OwnerMenu)) part->Click();
        return;
    }
    if (!hitObject.CompareTag("MenuItem")) return;
    auto* card = hitObject.GetComponent<MenuItem>();
    if (!card) return;
    if (!menu->MenuCentred(*card) && requireMenuItemToBeCentredForSelectiion) return;
    card->Click();
    for (const auto& other : menu->menuItems)
        if (other && other.get() != card) other->OtherMenuClick();
}
