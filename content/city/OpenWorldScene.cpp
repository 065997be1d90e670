/*
 * Turns level data into a tree of objects under "City" and hands back lists of the objects that
 * need physics shapes, which AddCityColliders uses afterwards. A CityBuilder makes the objects
 * from ready chunk meshes, then BuildCity gives the world a navigation mesh baked from the road
 * parts of the same meshes. For the level that CityLevel() returns, chunk meshes and navigation
 * mesh are kept in function statics and reused by later loads; for another level both are made
 * anew on each call.
 */
#include "content/city/OpenWorldScene.h"

#include <array>
#include <cmath>
#include <map>

#include "content/city/CityLevel.h"
#include "content/city/ParkedCarSpot.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace city {

using engine::GameObject;
using engine::MeshDataPtr;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

const engine::Color kProp{0.9f, 0.75f, 0.2f};
const engine::Color kParkedCar{0.3f, 0.4f, 0.75f};
constexpr Vec3 kParkedCarSize{2.0f, 1.5f, 4.4f};

// How far a chunk keeps its full detail (from its middle), how far it is drawn
// at all (the daylight's fog has swallowed it by then: it ends at 900 m), and
// how far street lights and signs are drawn.
constexpr float kNearUpTo = 170;
constexpr float kDrawnUpTo = 950;
constexpr float kLooseDrawnUpTo = 200;

// A screen-height threshold for a distance, at the cameras' usual 60 degrees.
float HeightAt(float size, float distance) {
    // The 30 is half the field of view. An object 100 m in size at 170 m gives 100 / (2 * 170 *
    // 0.577), about 0.51 of the screen's height. The distance must be above 0.
    return size / (2 * distance * std::tan(30 * engine::kDeg2Rad));
}

// Built with += : gcc 12 warns falsely about "literal" + std::to_string(n).
std::string Numbered(const char* prefix, std::size_t n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

// Without a parent the object becomes a root. Every parent passed in this file was itself made
// with the default pose, so positions from the level go in unchanged.
GameObject* Child(const std::string& name, GameObject* parent, Vec3 position = {},
                  Quat rotation = {}) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    go->transform().setPosition(position);
    go->transform().setRotation(rotation);
    return go;
}

// Every city mesh is vertex-coloured and closed (or seen from one side only).
const engine::MaterialPtr& CityMaterial() {
    // Made on the first call and then shared by every renderer that Show adds, so changing it
    // changes the whole city.
    static const engine::MaterialPtr material = [] {
        auto m = engine::Material::Create();
        m->name = "City";
        m->cullBackFaces = true;
        return m;
    }();
    return material;
}

// Returns the renderer so that callers can list it in a level of detail.
engine::MeshRenderer* Show(GameObject* go, MeshDataPtr mesh) {
    go->AddComponent<engine::MeshFilter>([&](engine::MeshFilter& f) { f.mesh = std::move(mesh); });
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->setSharedMaterial(CityMaterial());
    return r;
}

// Centre and largest extent of a mesh's vertices.
void Bounds(const engine::MeshData& m, Vec3& centre, float& size) {
    // Starts inside out so that the first vertex replaces both corners. A mesh without vertices
    // ends with centre 0 and size 1; the 1.0f floor also keeps the thresholds computed from size
    // above 0.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const Vec3& p : m.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    centre = (lo + hi) * 0.5f;
    size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1.0f});
}

// Good for one Build, which moves out_ away at its end. It holds the level by reference, so the
// level must outlive it.
class CityBuilder {
public:
    explicit CityBuilder(const LevelData& level) : level_(level) {}

    CityObjects Build(const std::vector<CityMesh>& meshes) {
        // The root comes first because the steps below hang their groups on it.
        out_.root = Child("City", nullptr);
        Chunks(meshes);
        Ramps();
        Barriers();
        Water();
        Markers();
        Waypoints();
        LooseProps();
        ParkedCars();
        return std::move(out_);
    }

private:
    // A chunk with a far mesh gets two child objects and switches between them; one without shows
    // its only mesh on the chunk object itself until it is culled.
    void Chunks(const std::vector<CityMesh>& meshes) {
        GameObject* group = Child("Chunks", out_.root);
        for (const CityMesh& m : meshes) {
            GameObject* chunk = Child(m.name, group);
            Vec3 centre;
            float size = 1;
            // Distances count from the centre, but a square's corner lies about 0.71 of its side
            // nearer. The 0.75f * size added below therefore keeps a chunk until all of it is past
            // kDrawnUpTo: with a size of 100 it goes at 1025 m, not 950.
            Bounds(*m.mesh, centre, size);
            // Past the fog's end a chunk shows only fog colour: it is left out.
            const float culled = HeightAt(size, kDrawnUpTo + 0.75f * size);
            std::vector<engine::LOD> lods;
            if (m.far) {
                engine::MeshRenderer* near = Show(Child("Near", chunk), m.mesh);
                engine::MeshRenderer* far = Show(Child("Far", chunk), m.far);
                lods = {{HeightAt(size, kNearUpTo), {near}}, {culled, {far}}};
            } else {
                lods = {{culled, {Show(chunk, m.mesh)}}};
            }
            // The chunk object stays at the default position and its vertices carry the real
            // place, so the group has to be told where the chunk's middle is.
            chunk->AddComponent<engine::LODGroup>([&](engine::LODGroup& g) {
                g.size = size;
                g.localReferencePoint = centre;
                g.SetLODs(std::move(lods));
            });
            // The collision mesh is separate from the drawn ones and does not change with the
            // level of detail.
            if (m.collision) out_.meshColliders.push_back({chunk, m.collision});
        }
    }

    void Box(GameObject* go, Vec3 size, engine::Color color, bool trigger = false) {
        Show(go, SharedBox(size, color));
        out_.boxColliders.push_back({go, size, trigger});
    }

    void Ramps() {
        GameObject* ramps = Child("Ramps", out_.root);
        for (const RampData& r : level_.ramps) {
            GameObject* go = Child(r.name, ramps, r.pose.position, r.pose.rotation);
            // One mesh is both drawn and collided with, so the visible slope is the one driven on.
            MeshDataPtr mesh = BuildRampMesh(r);
            Show(go, mesh);
            out_.meshColliders.push_back({go, mesh});
        }
    }

    void Barriers() {
        for (const BarrierData& b : level_.barriers) {
            GameObject* group = Child(b.name(), out_.root);
            for (std::size_t i = 0; i < b.boxes.size(); ++i) {
                // The type needs its namespace here because the member function Box hides it.
                const city::Box& box = b.boxes[i];
                GameObject* go = Child(b.name() + "_" + std::to_string(i), group, box.center,
                                       Quat::Euler(0, box.yaw, 0));
                Show(go, SharedBarrier(box.size));
                out_.boxColliders.push_back({go, box.size, false});
            }
        }
        for (const UnlockPropData& p : level_.unlockProps)
            Box(Child(p.name, out_.root, p.box.center, Quat::Euler(0, p.box.yaw, 0)), p.box.size,
                kProp);
    }

    // The trigger fills the whole volume while only the surface is drawn. Exit points are numbered
    // on across all waters: two with 3 and 2 exits give WaterPoint0 to WaterPoint4.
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
            for (const Pose& p : w.exitPoints)
                Child(Numbered("WaterPoint", std::size_t(exitCount++)), exits, p.position,
                      p.rotation);
        }
    }

    void Markers() {
        GameObject* spawns = Child("SpawnPoints", out_.root);
        for (std::size_t i = 0; i < level_.spawnPoses.size(); ++i)
            Child(Numbered("SpawnPos", i), spawns, level_.spawnPoses[i].position,
                  level_.spawnPoses[i].rotation);
        // This one has no parent: it sits at the scene's root, outside "City".
        Child("SPAWNPOS", nullptr, level_.SPAWNPOS.position, level_.SPAWNPOS.rotation);
        Child("VehicleTestStart", out_.root, level_.vehicleTestStart.position,
              level_.vehicleTestStart.rotation);
        // Each road's marker stands halfway along its first lane, so a lane from x = 0 to x = 40
        // puts it at 20. Roads without lanes are skipped, as there is no Lanes[0] to read.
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
                // Names start at w1 and repeat in every chain, so a waypoint is identified only
                // together with its holder. Its size is carried by the object's scale.
                GameObject* go = Child(Numbered("w", i + 1), holder, wp.position, wp.rotation);
                go->transform().setLocalScale(wp.size);
            }
        }
    }

    // Street lights and signs, one group per chunk that leaves them out past a short distance.
    void LooseProps() {
        GameObject* loose = Child("LooseProps", out_.root);
        // One mesh per kind, built when the first prop of that kind turns up.
        std::map<std::string, MeshDataPtr> meshes;
        struct Holder {
            GameObject* object = nullptr;
            std::vector<engine::Ref<engine::MeshRenderer>> renderers;
        };
        std::map<std::pair<int, int>, Holder> holders;
        // Lights and signs share this counter, so a light followed by a sign gives StreetLight0
        // and Sign1.
        std::size_t n = 0;
        for (const PropData& p : level_.props) {
            const bool light = p.kind == "streetlight";
            // Props of other kinds get no object of their own here.
            if (!light && p.kind != "sign") continue;
            MeshDataPtr& mesh = meshes[p.kind];
            if (!mesh) mesh = BuildPropMesh(p.kind);
            // floor keeps cells the same size on both sides of 0: a prop at -0.1 of a chunk
            // belongs to cell -1, where a plain cast would put it in cell 0.
            std::pair<int, int> cell{int(std::floor(p.pose.position.x / kChunkSize)),
                                     int(std::floor(p.pose.position.z / kChunkSize))};
            Holder& h = holders[cell];
            if (!h.object)
                h.object =
                    Child("Loose_" + std::to_string(cell.first) + "_" + std::to_string(cell.second),
                          loose,
                          {(float(cell.first) + 0.5f) * kChunkSize, 0,
                           (float(cell.second) + 0.5f) * kChunkSize});
            // Not under the holder: a loose body keeps a parent that never moves.
            GameObject* go = Child(Numbered(light ? "StreetLight" : "Sign", n++), loose,
                                   p.pose.position, p.pose.rotation);
            // The holder only collects the renderer for its LODGroup; the prop itself stays a
            // sibling of the holder.
            h.renderers.push_back(Show(go, mesh));
            out_.looseProps.push_back(
                {go, light ? Vec3{0.3f, 8, 0.3f} : Vec3{0.8f, 2.8f, 0.3f}, light ? 120.0f : 25.0f});
        }
        // Runs after all props are placed, because SetLODs receives each cell's complete list and
        // the list is moved out of the holder. The one level means that the props are either drawn
        // in full or not at all.
        for (auto& [cell, h] : holders)
            h.object->AddComponent<engine::LODGroup>([&](engine::LODGroup& g) {
                // Measured from the chunk's middle: a square's half diagonal more than a prop's
                // reach.
                g.size = kChunkSize;
                g.SetLODs({{HeightAt(g.size, kLooseDrawnUpTo + kChunkSize * 0.7f),
                            std::move(h.renderers)}});
            });
    }

    void ParkedCars() {
        GameObject* parked = Child("ParkedCars", out_.root);
        for (std::size_t i = 0; i < level_.parkedCars.size(); ++i) {
            const ParkedCarData& car = level_.parkedCars[i];
            // The pose lies at the foot of the car and the box is centred on its object, hence the
            // lift by half the height: a pose at y = 2 puts the object at 2.75.
            GameObject* go =
                Child(Numbered("ParkedCar", i), parked,
                      car.pose.position + Vec3{0, kParkedCarSize.y / 2, 0}, car.pose.rotation);
            go->AddComponent<ParkedCarSpot>([&](ParkedCarSpot& s) { s.carID = car.carID; });
            Box(go, kParkedCarSize, kParkedCar);
        }
    }

    // Boxes of one size and colour (all parked cars, most barrier pieces) show one
    // mesh, so the renderer draws them together.
    MeshDataPtr SharedBox(Vec3 size, engine::Color color) {
        std::array<float, 7> key{size.x, size.y, size.z, color.r, color.g, color.b, color.a};
        // A new key starts with an empty pointer, which is filled at once. Keys compare exactly,
        // so sizes that differ by a rounding error get separate meshes.
        auto [it, inserted] = boxMeshes_.try_emplace(key);
        if (inserted) it->second = BuildBoxMesh(size, color);
        return it->second;
    }
    MeshDataPtr SharedBarrier(Vec3 size) {
        // Barriers share the map with plain boxes. The -1 in the place of red keeps their keys
        // apart, since no box colour used here is negative; without it a barrier could be given a
        // box's mesh.
        std::array<float, 7> key{size.x, size.y, size.z, -1, 0, 0, 0};
        auto [it, inserted] = boxMeshes_.try_emplace(key);
        if (inserted) it->second = BuildBarrierMesh(size);
        return it->second;
    }

    const LevelData& level_;
    CityObjects out_;
    // Lasts for one build; the meshes live on in the objects that show them.
    std::map<std::array<float, 7>, MeshDataPtr> boxMeshes_;
};

}  // namespace

const std::vector<CityMesh>& CityMeshes() {
    static const std::vector<CityMesh> meshes = BuildCityMeshes(CityLevel());
    return meshes;
}

CityObjects BuildCity(engine::World& world, const LevelData& level) {
    // Compares addresses, not contents: an equal copy of the city's level takes the slower path
    // below and leaves the kept meshes alone.
    if (&level == &CityLevel()) {
        CityObjects objects = CityBuilder(level).Build(CityMeshes());
        engine::NavMeshSystem::Of(world).setMesh(CityNavMesh(CityMeshes()));
        return objects;
    }
    std::vector<CityMesh> meshes = BuildCityMeshes(level);
    CityObjects objects = CityBuilder(level).Build(meshes);
    engine::NavMeshSystem::Of(world).setMesh(BakeCityNavMesh(level, meshes));
    return objects;
}

std::shared_ptr<const engine::NavMesh> CityNavMesh(const std::vector<CityMesh>& meshes) {
    static std::shared_ptr<const engine::NavMesh> baked;
    // Once a bake has succeeded the argument is ignored, so this must be called with the meshes of
    // CityLevel(). A failed bake leaves the pointer null and the next call tries again.
    if (!baked) baked = BakeCityNavMesh(CityLevel(), meshes);
    return baked;
}

std::unique_ptr<engine::NavMesh> BakeCityNavMesh(const LevelData&,
                                                 const std::vector<CityMesh>& meshes) {
    // The roads (and the pads and bridges among them) are what lost cars drive back on.
    std::vector<engine::NavMeshSource> sources;
    // Chunks without roads add nothing to the bake.
    for (const CityMesh& m : meshes)
        if (m.roads) sources.push_back({m.roads.get(), engine::Mat4{}});
    auto mesh = std::make_unique<engine::NavMesh>();
    // On failure the error is logged and null goes back; BuildCity passes that on to setMesh and
    // the city is still built.
    if (!mesh->Build(sources)) {
        engine::Debug::LogError("City: the navigation mesh could not be baked");
        return nullptr;
    }
    return mesh;
}

void BuildOpenWorld(engine::World& world) {
    CityObjects objects = BuildCity(world, CityLevel());
    // Has to follow BuildCity, which fills the lists it reads.
    AddCityColliders(objects);
}

}  // namespace city
