#include "content/city/OpenWorldScene.h"

#include <array>
#include <map>

#include "content/city/CityLevel.h"
#include "content/city/ParkedCarSpot.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSystem.h"

namespace city {

using engine::GameObject;
using engine::MeshDataPtr;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

const engine::Color kBarrier{0.85f, 0.2f, 0.15f};
const engine::Color kProp{0.9f, 0.75f, 0.2f};
const engine::Color kParkedCar{0.3f, 0.4f, 0.75f};
constexpr Vec3 kParkedCarSize{2.0f, 1.5f, 4.4f};

// Built with += : gcc 12 warns falsely about "literal" + std::to_string(n).
std::string Numbered(const char* prefix, std::size_t n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

GameObject* Child(const std::string& name, GameObject* parent, Vec3 position = {},
                  Quat rotation = {}) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    go->transform().setPosition(position);
    go->transform().setRotation(rotation);
    return go;
}

void Show(GameObject* go, MeshDataPtr mesh) {
    go->AddComponent<engine::MeshFilter>([&](engine::MeshFilter& f) { f.mesh = std::move(mesh); });
}

class CityBuilder {
public:
    CityBuilder(const LevelData& level) : level_(level) {}

    CityObjects Build(const std::vector<CityMesh>& meshes) {
        out_.root = Child("City", nullptr);
        for (const CityMesh& m : meshes) {
            GameObject* go = Child(m.name, out_.root);
            Show(go, m.mesh);
            if (m.solid) out_.meshColliders.emplace_back(go);
        }
        Ramps();
        Barriers();
        Water();
        Markers();
        Waypoints();
        ParkedCars();
        return std::move(out_);
    }

private:
    void Box(GameObject* go, Vec3 size, engine::Color color, bool trigger = false) {
        Show(go, SharedBox(size, color));
        out_.boxColliders.push_back({go, size, trigger});
    }

    void Ramps() {
        GameObject* ramps = Child("Ramps", out_.root);
        for (const RampData& r : level_.ramps) {
            GameObject* go = Child(r.name, ramps, r.pose.position, r.pose.rotation);
            Show(go, BuildRampMesh(r));
            out_.meshColliders.emplace_back(go);
        }
    }

    void Barriers() {
        for (const BarrierData& b : level_.barriers) {
            GameObject* group = Child(b.name(), out_.root);
            for (std::size_t i = 0; i < b.boxes.size(); ++i) {
                const city::Box& box = b.boxes[i];
                Box(Child(b.name() + "_" + std::to_string(i), group, box.center,
                          Quat::Euler(0, box.yaw, 0)),
                    box.size, kBarrier);
            }
        }
        for (const UnlockPropData& p : level_.unlockProps)
            Box(Child(p.name, out_.root, p.box.center, Quat::Euler(0, p.box.yaw, 0)), p.box.size,
                kProp);
    }

    void Water() {
        GameObject* volumes = Child("WaterVolumes", out_.root);
        GameObject* exits = Child("WaterPoints", out_.root);
        int exitCount = 0;
        for (const WaterData& w : level_.water) {
            GameObject* go =
                Child(w.name, volumes, w.volume.center, Quat::Euler(0, w.volume.yaw, 0));
            go->setTag("Water");
            Show(go, BuildWaterSurfaceMesh(w));
            out_.boxColliders.push_back({go, w.volume.size, true});
            for (Vec3 p : w.exitPoints) Child("WaterPoint" + std::to_string(exitCount++), exits, p);
        }
    }

    void Markers() {
        GameObject* spawns = Child("SpawnPoints", out_.root);
        for (std::size_t i = 0; i < level_.spawnPoses.size(); ++i)
            Child("SpawnPos" + std::to_string(i), spawns, level_.spawnPoses[i].position,
                  level_.spawnPoses[i].rotation);
        Child("SPAWNPOS", nullptr, level_.SPAWNPOS.position, level_.SPAWNPOS.rotation);
        Child("VehicleTestStart", out_.root, level_.vehicleTestStart.position,
              level_.vehicleTestStart.rotation);
        GameObject* roads = Child("TrafficRoads", out_.root);
        for (const MapLevelData& map : level_.TrafficData)
            for (const RoadLevelData& road : map.RoadData)
                if (!road.Lanes.empty())
                    Child(road.RoadObj, roads,
                          (road.Lanes[0].StartLane + road.Lanes[0].EndLane) * 0.5f);
    }

    void Waypoints() {
        GameObject* all = Child("Waypoints", out_.root);
        for (const WaypointChainData& chain : level_.waypointChains) {
            GameObject* holder = Child(chain.name, all);
            for (std::size_t i = 0; i < chain.waypoints.size(); ++i) {
                const WaypointData& wp = chain.waypoints[i];
                GameObject* go = Child(Numbered("w", i + 1), holder, wp.position, wp.rotation);
                go->transform().setLocalScale(wp.size);
            }
        }
    }

    void ParkedCars() {
        GameObject* parked = Child("ParkedCars", out_.root);
        for (std::size_t i = 0; i < level_.parkedCars.size(); ++i) {
            const ParkedCarData& car = level_.parkedCars[i];
            GameObject* go =
                Child("ParkedCar" + std::to_string(i), parked,
                      car.pose.position + Vec3{0, kParkedCarSize.y / 2, 0}, car.pose.rotation);
            go->AddComponent<ParkedCarSpot>([&](ParkedCarSpot& s) { s.carID = car.carID; });
            Box(go, kParkedCarSize, kParkedCar);
        }
    }

    // Boxes of one size and colour (all parked cars, most barrier pieces) show one
    // mesh, so the renderer draws them together.
    MeshDataPtr SharedBox(Vec3 size, engine::Color color) {
        std::array<float, 7> key{size.x, size.y, size.z, color.r, color.g, color.b, color.a};
        auto [it, inserted] = boxMeshes_.try_emplace(key);
        if (inserted) it->second = BuildBoxMesh(size, color);
        return it->second;
    }

    const LevelData& level_;
    CityObjects out_;
    std::map<std::array<float, 7>, MeshDataPtr> boxMeshes_;
};

}  // namespace

CityObjects BuildCity(engine::World& world, const LevelData& level) {
    std::vector<CityMesh> meshes = BuildCityMeshes(level);
    CityObjects objects = CityBuilder(level).Build(meshes);
    if (&level == &CityLevel())
        engine::NavMeshSystem::Of(world).setMesh(CityNavMesh(meshes));
    else
        engine::NavMeshSystem::Of(world).setMesh(BakeCityNavMesh(level, meshes));
    return objects;
}

std::shared_ptr<const engine::NavMesh> CityNavMesh(const std::vector<CityMesh>& meshes) {
    static std::shared_ptr<const engine::NavMesh> baked;
    if (!baked) baked = BakeCityNavMesh(CityLevel(), meshes);
    return baked;
}

std::unique_ptr<engine::NavMesh> BakeCityNavMesh(const LevelData& level,
                                                 const std::vector<CityMesh>& meshes) {
    std::vector<MeshDataPtr> ramps;
    std::vector<engine::NavMeshSource> sources;
    for (const CityMesh& m : meshes)
        if (m.walkable) sources.push_back({m.mesh.get(), engine::Mat4{}});
    for (const RampData& r : level.ramps) {
        ramps.push_back(BuildRampMesh(r));
        sources.push_back(
            {ramps.back().get(), engine::Mat4::TRS(r.pose.position, r.pose.rotation, Vec3::one())});
    }
    auto mesh = std::make_unique<engine::NavMesh>();
    if (!mesh->Build(sources)) {
        engine::Debug::LogError("City: the navigation mesh could not be baked");
        return nullptr;
    }
    return mesh;
}

void BuildOpenWorld(engine::World& world) {
    CityObjects objects = BuildCity(world, CityLevel());
    AddCityColliders(objects);
}

}  // namespace city
