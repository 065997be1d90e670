/*
 * Forwards each static read to the InputSystem of the current world, which holds all the state.
 * Every call looks the system up again through system(), so a change of world needs no rebinding
 * here. When there is no system, reads return a neutral value: false, zero, an empty touch or a
 * device at rest.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

// World::exists() is tested first so that World::current() is asked for only when there is a
// world.
InputSystem* Input::system() {
    if (!World::exists()) return nullptr;
    return World::current().GetSystem<InputSystem>();
}

bool Input::GetKey(std::string_view name) {
    auto* s = system();
    return s && s->GetKey(name);
}

bool Input::GetKeyDown(std::string_view name) {
    auto* s = system();
    return s && s->GetKeyDown(name);
}

bool Input::GetKeyUp(std::string_view name) {
    auto* s = system();
    return s && s->GetKeyUp(name);
}

bool Input::GetButton(std::string_view name) {
    auto* s = system();
    return s && s->GetButton(name);
}

bool Input::GetButtonDown(std::string_view name) {
    auto* s = system();
    return s && s->GetButtonDown(name);
}

bool Input::GetButtonUp(std::string_view name) {
    auto* s = system();
    return s && s->GetButtonUp(name);
}

float Input::GetAxis(std::string_view name) {
    auto* s = system();
    return s ? s->GetAxis(name) : 0.f;
}

float Input::GetAxisRaw(std::string_view name) {
    auto* s = system();
    return s ? s->GetAxisRaw(name) : 0.f;
}

int Input::touchCount() {
    auto* s = system();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

Touch Input::GetTouch(int i) {
    auto* s = system();
    // The size is cast to int so that the comparison with i stays signed; with two touches, only 0
    // and 1 pass.
    if (!s || i < 0 || i >= static_cast<int>(s->touches().size())) return {};
    return s->touches()[i];
}

Vec3 Input::mousePosition() {
    auto* s = system();
    if (!s) return {};
    return {s->mousePosition().x, s->mousePosition().y, 0};
}

bool Input::GetMouseButton(int button) {
    auto* s = system();
    return s && s->GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    auto* s = system();
    return s && s->GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    auto* s = system();
    return s && s->GetMouseButtonUp(button);
}

Vec3 Input::acceleration() {
    auto* s = system();
    // Without a system, the result is a device lying still, with gravity as -1 along z.
    return s ? s->acceleration() : Vec3{0, 0, -1};
}

}  // namespace engine
