#include "content/scenes/StreetProps.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "game/props/DoorTrigger.h"
#include "game/props/Muehlenrad.h"
#include "game/props/SpinRotate.h"
#include "game/props/imageFlicker.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;

namespace {
GameObject* Part(engine::PrimitiveType type, const char* name, engine::Transform& parent, Vec3 at,
                 Vec3 scale, engine::Color color) {
    GameObject* go = engine::CreatePrimitive(type, name, engine::Material::Create(color), &parent);
    go->transform().setLocalPosition(at);
    go->transform().setLocalScale(scale);
    return go;
}
}  // namespace

StreetProps BuildStreetProps(Vec3 at, float yaw) {
    StreetProps out;
    GameObject* root = GameObject::Create("StreetProps");
    root->transform().SetPositionAndRotation(at, engine::Quat::Euler(0, yaw, 0));
    out.root = root;
    engine::Transform& t = root->transform();
    const engine::Color wood{0.45f, 0.3f, 0.18f}, paint{0.2f, 0.45f, 0.3f},
        metal{0.6f, 0.6f, 0.62f}, sign{0.95f, 0.75f, 0.1f}, lamp{1.0f, 0.95f, 0.7f};

    // The kiosk: a box with a door on its front (toward the road); the door
    // turns on a hinge at its left edge.
    Part(engine::PrimitiveType::Cube, "Kiosk", t, {0, 1.3f, 0}, {2.4f, 2.6f, 2.0f}, paint);
    GameObject* kioskBody = GameObject::Create("KioskBody", &t);
    kioskBody->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
        b.size = {2.4f, 2.6f, 2.0f};
        b.center = {0, 1.3f, 0};
    });
    GameObject* hinge = GameObject::Create("KioskHinge", &t);
    hinge->transform().setLocalPosition({-0.5f, 1.05f, -1.05f});
    GameObject* door = Part(engine::PrimitiveType::Cube, "KioskDoor", hinge->transform(),
                            {0.45f, 0, 0}, {0.9f, 2.1f, 0.08f}, wood);
    door->AddComponent<engine::BoxCollider>();
    door->AddComponent<DoorTrigger>();
    out.door = door;

    // The mill wheel on its stand beside the kiosk.
    Part(engine::PrimitiveType::Cube, "MillStand", t, {3.2f, 1.0f, 0}, {0.3f, 2.0f, 0.3f}, wood);
    GameObject* wheel = GameObject::Create("MillWheel", &t);
    wheel->transform().setLocalPosition({3.2f, 2.0f, -0.3f});
    for (int spoke = 0; spoke < 4; ++spoke) {
        GameObject* s = Part(engine::PrimitiveType::Cube, "Paddle", wheel->transform(), {0, 0, 0},
                             {0.25f, 2.6f, 0.1f}, wood);
        s->transform().setLocalRotation(engine::Quat::Euler(0, 0, spoke * 45.0f));
    }
    wheel->AddComponent<Muehlenrad>();
    out.wheel = wheel;

    // The sign on its pole on the kiosk's other side, and its blinking lamp.
    Part(engine::PrimitiveType::Cylinder, "SignPole", t, {-2.6f, 1.6f, 0}, {0.12f, 1.6f, 0.12f},
         metal);
    GameObject* turning = GameObject::Create("SpinningSign", &t);
    turning->transform().setLocalPosition({-2.6f, 3.5f, 0});
    Part(engine::PrimitiveType::Cube, "SignBoard", turning->transform(), {0, 0, 0},
         {1.4f, 0.7f, 0.08f}, sign);
    turning->AddComponent<SpinRotate>([](SpinRotate& s) { s.speed = 60; });
    out.sign = turning;
    GameObject* bulb = Part(engine::PrimitiveType::Sphere, "SignLamp", t, {-2.6f, 4.1f, 0},
                            {0.3f, 0.3f, 0.3f}, lamp);
    GameObject* blinker = GameObject::Create("SignLampBlink", &t);
    blinker->AddComponent<imageFlicker>([&](imageFlicker& f) {
        f.img = bulb;
        f.repiat = f.repiatMax = 0.6f;
    });
    return out;
}

}  // namespace scenes
