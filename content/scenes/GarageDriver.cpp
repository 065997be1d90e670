/*
 * Builds the two walking drivers, the ground shadow they share and the SelectCharacter component
 * that refers to them. BuildGarageDriver creates the objects first and then fills the component's
 * fields with them. Both drivers and the shadow start inactive, and the two drivers get the same
 * route and the same starting point.
 */
#include "content/scenes/GarageDriver.h"

#include <algorithm>
#include <cmath>

#include "content/characters/DriverModel.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "game/menus/FollowTarget.h"
#include "game/menus/GarageStroll.h"
#include "game/menus/SelectCharacter.h"
#include "game/menus/checkCar.h"

using engine::GameObject;
using engine::Vec3;

namespace scenes {
namespace {

// Beside the turntable, on the side the menu camera sees clear of the car and the panels.
const std::vector<Vec3> kStroll = {
    {3.9f, 0, -0.6f}, {4.8f, 0, 2.4f}, {2.8f, 0, 4.6f}, {4.2f, 0, 1.2f}};

GameObject* strollingDriver(const char* name, bool man, Vec3 start) {
    GameObject* root = GameObject::Create(name);
    root->transform().setPosition(start);
    content::BuildDriverModel(man, root->transform());
    auto* stroll = root->AddComponent<GarageStroll>();
    stroll->points = kStroll;
    root->SetActive(false);
    return root;
}

// A soft dark disc: opaque in the middle, fading out to the rim.
engine::Texture2DPtr blobTexture() {
    const int size = 32;
    auto t = engine::Texture2D::Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres mapped to -1..1, which keeps the disc symmetric: x = 0
            // gives about -0.969 and x = 31 gives 0.969.
            float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            // Alpha is 1 up to r = 1/6, 0.6 at r = 0.5 and 0 at r = 1. The clamp matters in the
            // corners, where r is about 1.37 and the formula goes negative.
            t->SetPixel(x, y, {0, 0, 0, std::clamp(1.2f - r * 1.2f, 0.0f, 1.0f)});
        }
    t->Apply();
    return t;
}

GameObject* blobShadow() {
    auto material = engine::Material::Create({1, 1, 1, 0.45f}, engine::RenderMode::Transparent);
    material->lit = false;
    material->setMainTexture(blobTexture());
    GameObject* go = engine::CreatePrimitive(engine::PrimitiveType::Quad, "DriverShadow", material);
    go->transform().setPosition({0, 0.012f, 0});
    // Lays the quad flat, so its local x and y scale spans the ground.
    go->transform().setRotation(engine::Quat::Euler(90, 0, 0));
    go->transform().setLocalScale({0.9f, 0.9f, 1});
    go->AddComponent<FollowTarget>()->keepHeight = true;
    go->SetActive(false);
    return go;
}

}  // namespace

GarageDriver BuildGarageDriver(const CarSelection& cars) {
    GarageDriver out;
    out.man = strollingDriver("Man", true, kStroll[0]);
    out.woman = strollingDriver("Woman", false, kStroll[0]);
    out.shadow = blobShadow();
    out.select = GameObject::Create("SelectCharacter")->AddComponent<SelectCharacter>();
    out.select->Man = out.man;
    out.select->Girl = out.woman;
    out.select->shadow = out.shadow;
    // Without a car check the field keeps its default.
    if (cars.check) out.select->checkCar = &cars.check->gameObject();
    return out;
}

}  // namespace scenes
