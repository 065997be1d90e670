// Hills on the horizon: a ring of hazy ridges that only the sky camera draws,
// so they stay at the edge of the world wherever the player drives.
#include <cmath>

#include "content/scenes/StreetProps.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "game/props/RealSky.h"

namespace scenes {

using engine::GameObject;

RealSky* BuildDistantHills(engine::Vec3 centre, const std::vector<engine::Camera*>& views) {
    constexpr float kRadius = 700;
    constexpr int kRidges = 28;
    GameObject* sky = GameObject::Create("DistantHills");
    sky->transform().setPosition(centre);
    auto hill = engine::Material::Create({0.42f, 0.5f, 0.52f, 1});
    for (int i = 0; i < kRidges; ++i) {
        float angle = 360.0f * float(i) / kRidges;
        float a = angle * engine::kDeg2Rad;
        // Ridges of varied height, their feet below the horizon.
        float height = 45 + 35 * std::fabs(std::sin(float(i) * 2.3f));
        GameObject* ridge =
            engine::CreatePrimitive(engine::PrimitiveType::Cube, "Ridge", hill, &sky->transform());
        ridge->transform().setLocalPosition(
            {std::sin(a) * kRadius, height * 0.5f - 20, std::cos(a) * kRadius});
        ridge->transform().setLocalRotation(engine::Quat::Euler(0, angle, 0));
        ridge->transform().setLocalScale({170, height, 60});
    }
    auto* realSky = sky->AddComponent<RealSky>([&](RealSky& s) {
        for (engine::Camera* cam : views)
            if (cam) s.cameras.emplace_back(cam);
        s.skyClear = engine::CameraClearFlags::Skybox;  // the day's sky behind the hills
        s.skyFar = 1500;
    });
    for (engine::Transform* ridge : sky->transform().children())
        ridge->gameObject().setLayer(realSky->skyBoxLayer);
    return realSky;
}

}  // namespace scenes
