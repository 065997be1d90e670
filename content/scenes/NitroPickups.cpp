// Nitro pickups in the open world: canisters hovering over the lanes of each
// district, spread apart and away from the district's spawn point, so a drive
// in any district passes some.
#include <algorithm>
#include <string>
#include <vector>

#include "content/city/LevelData.h"
#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Text.h"
#include "game/drive/addScore.h"
#include "game/drive/nitroPickUp.h"

using engine::GameObject;
using engine::Vec3;

namespace scenes {
namespace {

// An upper limit: a district with too few suitable lanes gets fewer pickups, possibly none.
constexpr int kPerDistrict = 4;
// Compared only with pickups already chosen in the same district, so two on either side of a
// district border may stand closer.
constexpr float kApart = 120;     // m between two pickups
constexpr float kFromSpawn = 40;  // m from the district's spawn point
constexpr float kHover = 1.2f;    // m above the lane
constexpr float kReach = 2.2f;    // m: the trigger's radius

// Evaluates the lane as a Bezier curve whose degree follows from its inner points: none gives a
// line, one a quadratic, two a cubic. Points beyond the second are ignored. t runs from 0 at
// StartLane to 1 at EndLane; at 0.5 a cubic weighs its points 1/8, 3/8, 3/8 and 1/8, which need
// not be halfway by length.
Vec3 LanePoint(const city::LaneLevelData& lane, float t) {
    const auto& inner = lane.BezierPoints;
    Vec3 a = lane.StartLane, d = lane.EndLane;
    float u = 1 - t;
    if (inner.empty()) return a * u + d * t;
    if (inner.size() == 1) return a * (u * u) + inner[0] * (2 * u * t) + d * (t * t);
    return a * (u * u * u) + inner[0] * (3 * u * u * t) + inner[1] * (3 * u * t * t) +
           d * (t * t * t);
}

// The middle of every ordinary lane (no junction) inside the district.
std::vector<Vec3> Candidates(const city::LevelData& level, const city::DistrictData& district) {
    std::vector<Vec3> out;
    for (const city::MapLevelData& map : level.TrafficData)
        for (const city::RoadLevelData& road : map.RoadData) {
            // A junction is excluded at both levels: here by a road with an intersection id of 0
            // or more, and below by the lane's own flag.
            if (road.IntersectionID >= 0) continue;
            for (const city::LaneLevelData& lane : road.Lanes) {
                if (lane.IsIntersection) continue;
                Vec3 p = LanePoint(lane, 0.5f);
                // The limits are inclusive and height is ignored, so a point exactly on a border
                // shared by two districts is a candidate for both.
                if (p.x >= district.minX && p.x <= district.maxX && p.z >= district.minZ &&
                    p.z <= district.maxZ)
                    out.push_back(p);
            }
        }
    return out;
}

engine::ui::Text* PickupLabel(engine::Transform& canvas) {
    auto* label = uikit::Label(canvas, "NitroPickupText", "NITRO!",
                               {.position = {0, 120}, .size = {400, 70}}, 48, {0.45f, 0.75f, 1, 1});
    label->fontStyle = engine::FontStyle::Bold;
    label->gameObject().AddComponent<addScore>([](addScore& a) {
        a.speedMove = 50;
        a.speedAlpha = 0.8f;
    });
    // Starts hidden. All pickups share this one label through their TextPickup field.
    label->gameObject().SetActive(false);
    return label;
}

}  // namespace

void PlaceNitroPickups(const city::LevelData& level, const DriveScene& scene) {
    // Without a nitro tank there is nothing to fill, so no pickups are made. A missing canvas only
    // costs the label: the pickups are still placed, with a null TextPickup.
    if (!scene.effects.tank) return;
    engine::ui::Text* label =
        scene.driving.canvas ? PickupLabel(scene.driving.canvas->transform()) : nullptr;
    auto look = engine::Material::Create({0.3f, 0.65f, 1.0f, 1});
    look->lit = false;
    auto clip = engine::AudioClips::Load("nitroPickup");
    GameObject* holder = GameObject::Create("NitroPickups");
    int placed = 0;
    for (const city::DistrictData& district : level.districts) {
        std::vector<Vec3> chosen;
        // Guards the index into spawnPoses. A district without a matching pose skips the spawn
        // distance test but still gets pickups.
        const bool hasSpawn = district.id >= 0 && district.id < int(level.spawnPoses.size());
        for (const Vec3& p : Candidates(level, district)) {
            if (int(chosen.size()) >= kPerDistrict) break;
            if (hasSpawn &&
                engine::Distance(p, level.spawnPoses[std::size_t(district.id)].position) <
                    kFromSpawn)
                continue;
            // Greedy choice in lane order: with midpoints at 0, 100 and 130 m on a straight line,
            // the first is taken, the second dropped as closer than 120 m, and the third taken.
            bool crowded = std::any_of(chosen.begin(), chosen.end(), [&](const Vec3& q) {
                return engine::Distance(p, q) < kApart;
            });
            if (!crowded) chosen.push_back(p);
        }
        for (const Vec3& p : chosen) {
            GameObject* pickup =
                GameObject::Create("NitroPickup" + std::to_string(placed++), &holder->transform());
            pickup->transform().setPosition(p + Vec3{0, kHover, 0});
            auto* reach = pickup->AddComponent<engine::SphereCollider>();
            reach->isTrigger = true;
            reach->radius = kReach;
            // The canister is a child, so its scale shapes the visible mesh without changing the
            // trigger's radius on the parent.
            GameObject* can = engine::CreatePrimitive(engine::PrimitiveType::Cylinder, "Canister",
                                                      look, &pickup->transform());
            can->transform().setLocalScale({0.7f, 0.9f, 0.7f});
            pickup->AddComponent<nitroPickUp>([&](nitroPickUp& n) {
                n.col = reach;
                n.rend = can->GetComponent<engine::MeshRenderer>();
                n.sfx = scene.controllers.sfx;
                n.audi = clip;
                n.nitroU = scene.effects.tank;
                n.selectCar = scene.controllers.spawner;
                n.TextPickup = label;
            });
        }
    }
    engine::Debug::Log("Nitro pickups: " + std::to_string(placed) + " in " +
                       std::to_string(level.districts.size()) + " districts");
}

}  // namespace scenes
