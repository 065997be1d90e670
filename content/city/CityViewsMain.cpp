// Writes pictures of the generated city: each district seen from its spawn
// point on the road behind a car, and the whole city from above.
//   build/content/city/city_views docs
#include <cstdio>
#include <string>

#include "content/cars/CarResources.h"
#include "content/city/CityLevel.h"
#include "content/city/OpenWorldScene.h"
#include "content/scenes/SceneParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

using engine::Vec3;

// Returns 1 when the renderer can't start or a picture couldn't be saved; one failed picture
// doesn't stop the others.
int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    engine::World world;
    world.setFixedFrameTime(1.0f / 60);
    engine::WindowOptions options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    auto& render = world.AddSystem<engine::RenderSystem>(options);
    if (!render.ready()) {
        std::fprintf(stderr, "city_views: no picture: %s\n", render.error().c_str());
        return 1;
    }
    const city::LevelData& level = city::CityLevel();
    engine::GameObject* cam = nullptr;
    {
        engine::BuildScope scope;
        scenes::SetUpDaylight();
        city::BuildOpenWorld(world);
        content::RegisterCarResources(world);
        cam = engine::GameObject::Create("Camera");
        auto* c = cam->AddComponent<engine::Camera>();
        c->fieldOfView = 62;
        c->farClipPlane = 1500;
    }
    world.RunFrames(1);
    // A copy, not a reference: the view from above changes the current settings, and this puts
    // them back afterwards.
    const engine::RenderSettingsData daylight = engine::RenderSettings::current();
    static const char* names[] = {"downtown", "industrial", "harbour", "hills", "desert", "suburb"};
    int failures = 0;
    // Runs two frames before saving, so the camera and car just placed have been through the frame
    // loop when the picture is taken.
    auto shoot = [&](const std::string& file) {
        world.RunFrames(2);
        if (!render.SaveScreenshot(file)) {
            ++failures;
            return;
        }
        std::printf("wrote %s\n", file.c_str());
    };
    // The limit of 6 matches the length of names; fewer spawn poses just give fewer pictures.
    for (std::size_t d = 0; d < level.spawnPoses.size() && d < 6; ++d) {
        const city::Pose& spawn = level.spawnPoses[d];
        Vec3 fwd = spawn.rotation * Vec3::forward();
        // Four car models take turns, so the fifth and sixth districts show car0 and car1 again.
        engine::GameObject* car = world.Instantiate(
            "car" + std::to_string(d % 4), spawn.position + Vec3{0, 0.4f, 0}, spawn.rotation);
        cam->transform().setPosition(spawn.position - fwd * 9 + Vec3{0, 3.2f, 0});
        cam->transform().LookAt(spawn.position + fwd * 25 + Vec3{0, 1.2f, 0});
        shoot(dir + "/city_" + names[d] + ".png");
        // Removed at once, before the next shot runs its frames, so cars don't pile up in the
        // world.
        if (car) engine::DestroyImmediate(car);
    }
    // The whole city from above the south-west, without the fog that hides the far
    // side, and in full detail there.
    engine::RenderSettings::current().fog = false;
    engine::RenderSettings::current().lodBias = 40;
    auto* c = cam->GetComponent<engine::Camera>();
    // The camera is about 3580 m from the point it looks at, well past the 1500 m far plane of the
    // street views, which would cut the city away.
    c->farClipPlane = 9000;
    c->fieldOfView = 55;
    cam->transform().setPosition({-900, 1500, -1000});
    cam->transform().LookAt({1450, 0, 1250});
    shoot(dir + "/city_above.png");
    engine::RenderSettings::current() = daylight;
    return failures ? 1 : 0;
}
