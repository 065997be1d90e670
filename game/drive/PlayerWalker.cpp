/*
 * Turns input into the body's velocity. Update only notes the jump key and FixedUpdate uses the
 * note up, so a press in a frame without a physics step is not lost.
 */
#include "game/drive/PlayerWalker.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

void PlayerWalker::Awake() {
    body_ = GetComponent<engine::Rigidbody>();
}

void PlayerWalker::Update() {
    if (engine::Input::GetKeyDown("space")) jumpRequested_ = true;
}

void PlayerWalker::FixedUpdate() {
    engine::Rigidbody* body = body_.get();
    if (!body) return;
    using engine::Input;
    float x = Input::GetAxisRaw("Horizontal"), z = Input::GetAxisRaw("Vertical");
    float yaw = view ? view->transform().eulerAngles().y : transform().eulerAngles().y;
    engine::Quat heading = engine::Quat::Euler(0, yaw, 0);
    engine::Vec3 move = heading * engine::Vec3{x, 0, z};
    // Forward and right together have length 1.41; cutting that to 1 keeps diagonal walking from
    // being faster.
    if (move.sqrLength() > 1) move = move.normalized();
    float speed = Input::GetKey("left shift") ? runSpeed : walkSpeed;
    engine::Vec3 v = body->velocity();
    engine::Vec3 want = move * speed;
    // The vertical speed is carried over so that falling goes on.
    body->setVelocity({want.x, v.y, want.z});
    if (move.sqrLength() > 0.01f)
        transform().setRotation(engine::Quat::LookRotation({move.x, 0, move.z}));
    if (jumpRequested_) {
        // Cleared even when the ray finds no ground, so a press in mid-air does not jump on
        // landing.
        jumpRequested_ = false;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(transform().position() + engine::Vec3{0, 0.1f, 0},
                                     engine::Vec3::down(), hit, 0.3f))
            body->setVelocity({want.x, jumpSpeed, want.z});
    }
    body->WakeUp();
}
