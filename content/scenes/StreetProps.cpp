#include "content/scenes/StreetProps.h"

#include <cmath>

#include "content/characters/DriverModel.h"
#include "engine/anim/Animation.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/menus/CharacterGait.h"
#include "game/props/AlwaysDown.h"
#include "game/props/AwakeFreeze.h"
#include "game/props/DoorTrigger.h"
#include "game/props/FixTerrain.h"
#include "game/props/KnockLoose.h"
#include "game/props/MeshCombiner.h"
#include "game/props/Muehlenrad.h"
#include "game/props/SpinRotate.h"
#include "game/props/ZombieAnimator.h"
#include "game/props/imageFlicker.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;

namespace {

// A trigger box on its own object (the player's car or driver sets it off).
GameObject* TriggerBox(const char* name, engine::Transform& parent, Vec3 at, Vec3 size) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().setLocalPosition(at);
    go->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& b) {
        b.size = size;
        b.isTrigger = true;
    });
    return go;
}

// Lanterns at the paddles' ends, hanging level (the road's way) as the wheel turns.
void HangLanterns(StreetProps& out, engine::Transform& wheel, float yaw, engine::Color lamp) {
    for (int end = 0; end < 8; ++end) {
        float a = end * 45.0f * engine::kDeg2Rad;
        GameObject* hook = GameObject::Create("MillLantern", &wheel);
        hook->transform().setLocalPosition({-std::sin(a) * 1.3f, std::cos(a) * 1.3f, -0.15f});
        engine::CreatePrimitive(engine::PrimitiveType::Cube, "LanternBody", hook->transform(),
                                {0, -0.2f, 0}, {0.2f, 0.28f, 0.2f}, lamp);
        hook->AddComponent<AlwaysDown>([&](AlwaysDown& d) { d.angle = {0, yaw, 0}; });
        out.lanterns.push_back(hook);
    }
}

// Crates stacked by the kiosk, merged into one mesh and one collider when built.
GameObject* CrateStack(engine::Transform& parent, Vec3 at, engine::Color wood) {
    GameObject* stack = GameObject::Create("CrateStack", &parent);
    stack->transform().setLocalPosition(at);
    const Vec3 crates[] = {{-0.45f, 0.4f, 0}, {0.45f, 0.4f, 0.05f}, {0, 1.2f, 0}};
    for (Vec3 c : crates)
        engine::CreatePrimitive(engine::PrimitiveType::Cube, "Crate", stack->transform(), c,
                                {0.8f, 0.8f, 0.8f}, wood);
    stack->AddComponent<engine::MeshRenderer>()->setMaterial(engine::Material::Create(wood));
    stack->AddComponent<engine::MeshCollider>();
    stack->AddComponent<MeshCombiner>();
    return stack;
}

// A cone on the pavement's edge: a car knocks it flying and it stands up again later.
GameObject* Cone(engine::Transform& parent, Vec3 at) {
    GameObject* cone = GameObject::Create("StreetCone", &parent);
    cone->transform().setLocalPosition(at);
    engine::CreatePrimitive(engine::PrimitiveType::Cylinder, "ConeBody", cone->transform(),
                            {0, 0.35f, 0}, {0.35f, 0.35f, 0.35f}, {1, 0.45f, 0.05f});
    cone->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
        b.size = {0.4f, 0.7f, 0.4f};
        b.center = {0, 0.35f, 0};
    });
    cone->AddComponent<AwakeFreeze>([](AwakeFreeze& f) { f.DestorWait = f.maxWait = 6; });
    cone->AddComponent<KnockLoose>();
    return cone;
}

// A shelter over the pavement: its roof goes while the player is under it, so
// the view from above stays open.
GameObject* Shelter(engine::Transform& parent, Vec3 at, engine::Color metal, engine::Color roof) {
    GameObject* shelter = GameObject::Create("Shelter", &parent);
    shelter->transform().setLocalPosition(at);
    engine::Transform& s = shelter->transform();
    for (float x : {-2.3f, 2.3f})
        for (float z : {-1.2f, 1.2f})
            engine::CreatePrimitive(engine::PrimitiveType::Cube, "ShelterPost", s, {x, 1.5f, z},
                                    {0.12f, 3, 0.12f}, metal);
    GameObject* top = engine::CreatePrimitive(engine::PrimitiveType::Cube, "ShelterRoof", s,
                                              {0, 3.05f, 0}, {5, 0.1f, 2.8f}, roof);
    GameObject* under = TriggerBox("ShelterInside", s, {0, 1.4f, 0}, {4.6f, 2.8f, 2.6f});
    under->AddComponent<FixTerrain>()->terrain = top;
    return top;
}

// A street figure by the kiosk, shuffling on the spot (the walk, going nowhere).
GameObject* Zombie(engine::Transform& parent, Vec3 at, float yaw) {
    GameObject* figure = GameObject::Create("StreetZombie", &parent);
    figure->transform().setLocalPosition(at);
    figure->transform().setLocalRotation(engine::Quat::Euler(0, yaw, 0));
    GameObject* model = content::BuildDriverModel(true, figure->transform());
    // Its own clip, not the gait's pick from how it moves.
    if (auto* gait = model->GetComponent<CharacterGait>()) engine::Destroy(gait);
    figure->AddComponent<ZombieAnimator>([&](ZombieAnimator& z) {
        z.anim = model->GetComponent<engine::Animation>();
        z.nameAnim = "walk";
    });
    return figure;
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
    engine::CreatePrimitive(engine::PrimitiveType::Cube, "Kiosk", t, {0, 1.3f, 0},
                            {2.4f, 2.6f, 2.0f}, paint);
    GameObject* kioskBody = GameObject::Create("KioskBody", &t);
    kioskBody->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
        b.size = {2.4f, 2.6f, 2.0f};
        b.center = {0, 1.3f, 0};
    });
    GameObject* hinge = GameObject::Create("KioskHinge", &t);
    hinge->transform().setLocalPosition({-0.5f, 1.05f, -1.05f});
    GameObject* door =
        engine::CreatePrimitive(engine::PrimitiveType::Cube, "KioskDoor", hinge->transform(),
                                {0.45f, 0, 0}, {0.9f, 2.1f, 0.08f}, wood);
    door->AddComponent<engine::BoxCollider>();
    door->AddComponent<DoorTrigger>();
    out.door = door;

    // The mill wheel on its stand beside the kiosk.
    engine::CreatePrimitive(engine::PrimitiveType::Cube, "MillStand", t, {3.2f, 1.0f, 0},
                            {0.3f, 2.0f, 0.3f}, wood);
    GameObject* wheel = GameObject::Create("MillWheel", &t);
    wheel->transform().setLocalPosition({3.2f, 2.0f, -0.3f});
    for (int spoke = 0; spoke < 4; ++spoke) {
        GameObject* s =
            engine::CreatePrimitive(engine::PrimitiveType::Cube, "Paddle", wheel->transform(),
                                    {0, 0, 0}, {0.25f, 2.6f, 0.1f}, wood);
        s->transform().setLocalRotation(engine::Quat::Euler(0, 0, spoke * 45.0f));
    }
    wheel->AddComponent<Muehlenrad>();
    out.wheel = wheel;
    HangLanterns(out, wheel->transform(), yaw, lamp);

    // The sign on its pole on the kiosk's other side, and its blinking lamp.
    engine::CreatePrimitive(engine::PrimitiveType::Cylinder, "SignPole", t, {-2.6f, 1.6f, 0},
                            {0.12f, 1.6f, 0.12f}, metal);
    GameObject* turning = GameObject::Create("SpinningSign", &t);
    turning->transform().setLocalPosition({-2.6f, 3.5f, 0});
    engine::CreatePrimitive(engine::PrimitiveType::Cube, "SignBoard", turning->transform(),
                            {0, 0, 0}, {1.4f, 0.7f, 0.08f}, sign);
    turning->AddComponent<SpinRotate>([](SpinRotate& s) { s.speed = 60; });
    out.sign = turning;
    GameObject* bulb = engine::CreatePrimitive(engine::PrimitiveType::Sphere, "SignLamp", t,
                                               {-2.6f, 4.1f, 0}, {0.3f, 0.3f, 0.3f}, lamp);
    GameObject* blinker = GameObject::Create("SignLampBlink", &t);
    blinker->AddComponent<imageFlicker>([&](imageFlicker& f) {
        f.img = bulb;
        f.repiat = f.repiatMax = 0.6f;
    });

    // Further along the pavement (toward the spawn is +x): crates and the
    // figure beside the mill, the cones and the shelter past the sign.
    out.crates = CrateStack(t, {5.8f, 0, 0.2f}, wood);
    out.zombie = Zombie(t, {7.4f, 0, 0.4f}, 180);
    for (float x : {-4.6f, -5.6f, -6.6f}) out.cones.push_back(Cone(t, {x, 0, -1.1f}));
    out.shelterRoof = Shelter(t, {-11.5f, 0, 0}, metal, paint);
    return out;
}

}  // namespace scenes
