#include "content/scenes/DriveExtras.h"

#include "content/city/CityLevel.h"
#include "content/city/LevelData.h"
#include "content/scenes/DriveScene.h"
#include "content/scenes/SoundScreens.h"
#include "content/scenes/StreetProps.h"
#include "engine/render/Camera.h"
#include "game/drive/PlayerOrbitCamera.h"
#include "game/core/Config.h"

namespace scenes {
namespace {

// Beside the road of a district's spawn point: `along` metres ahead of it and
// `side` metres to its right (the lane is 2.5 m right of the centre line, the
// road 6 m wide each way, the buildings 3 m past its edge).
engine::Vec3 BesideSpawn(const city::LevelData& level, int district, float along, float side) {
    const city::Pose& spawn = level.spawnPoses.at(static_cast<std::size_t>(district));
    engine::Vec3 forward = spawn.rotation * engine::Vec3{0, 0, 1};
    engine::Vec3 right = spawn.rotation * engine::Vec3{1, 0, 0};
    engine::Vec3 p = spawn.position + forward * along + right * side;
    p.y = 0;
    return p;
}

}  // namespace

DriveExtras BuildDriveExtras(engine::World&, const DriveScene& scene) {
    DriveExtras out;
    out.sound = BuildSoundPanel(scene.pausePanel.panel->transform(), scene.controllers.sfx);
    AddLoadingPictures(scene.water.loading->transform());
    return out;
}

void PlaceCityExtras(engine::World&, DriveScene& scene) {
    const city::LevelData& level = city::CityLevel();
    if (level.spawnPoses.empty()) return;
    // The radio stands on the pavement ahead of the first district's spawn, facing the road.
    float yaw = level.spawnPoses[0].rotation.eulerAngles().y + 90;
    scene.extras.radio = BuildRadio(scene, BesideSpawn(level, 0, 10, 5), yaw);
    BuildStreetOrgan(BesideSpawn(level, 1, 14, 5),
                     level.spawnPoses[1].rotation.eulerAngles().y + 90);
    // The hover car waits on the pavement ahead of the first district's spawn,
    // facing along the road; the props stand on the pavement around it.
    scene.extras.hover = BuildHoverStop(scene, BesideSpawn(level, 0, 40, 7.5f), yaw - 90);
    BuildStreetProps(BesideSpawn(level, 0, 56, 7.5f), yaw);
    auto cameraOf = [](const engine::Ref<engine::GameObject>& go) {
        return go ? go->GetComponent<engine::Camera>() : nullptr;
    };
    engine::Camera* foot = scene.cameras.orbit
                               ? scene.cameras.orbit->gameObject().GetComponent<engine::Camera>()
                               : nullptr;
    BuildDistantHills(BesideSpawn(level, 0, 0, 0), {cameraOf(scene.cameras.carCamera), foot,
                                                    cameraOf(scene.extras.hover.camera)});
    for (const city::WaterData& w : level.water) {
        if (w.name != "Sea") continue;
        // The surf is heard over the sea, its piers and the shore road beside it.
        const float shoreWidth = 30;
        Shore shore{{w.volume.center.x - shoreWidth / 2, 4, w.volume.center.z},
                    {w.volume.size.x + shoreWidth, 14, w.volume.size.z}};
        BuildHarbourProps(shore, w.surfaceY, 2.5f);
    }
    // The motorbike and the quad stand on the pavement past the props, facing along the road;
    // not in a carousel level, whose race may pass there.
    if (Config::multiplayer) return;
    scene.extras.motorbike = BuildBikeStop(scene, true, BesideSpawn(level, 0, 68, 7.5f), yaw - 90);
    scene.extras.quad = BuildBikeStop(scene, false, BesideSpawn(level, 0, 76, 7.5f), yaw - 90);
}

}  // namespace scenes
