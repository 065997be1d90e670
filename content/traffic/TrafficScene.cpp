/*
 * Sets up lane traffic: vehicle, sound and effect resources, the lane manager's settings and the
 * traffic lights. Building the manager leads through configuration, which registers the resources,
 * converts the level's lanes into the manager's tables and then raises signals at junctions with
 * at least two phases. The signal builder looks roads up by the ids in the junction plans, so the
 * manager must hold the converted maps first. Vehicle templates load their burning sound by name,
 * which is why the clips are registered ahead of them.
 */
#include "content/traffic/TrafficScene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/cars/CarBodyMesh.h"
#include "content/cars/CarBuilder.h"
#include "content/cars/CarDetail.h"
#include "content/cars/CarSpec.h"
#include "content/city/CityGeometry.h"
#include "content/city/RoadIndex.h"
#include "content/traffic/TrafficNetwork.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "engine/vehicle/RCC_WheelCollider.h"
#include "game/drive/carID.h"
#include "game/traffic/AICarHandler.h"
#include "game/traffic/TrafficLaneManager.h"
#include "game/traffic/TrafficLayers.h"
#include "game/traffic/TrafficSignal.h"
#include "game/traffic/VehicleRefData.h"

namespace traffic {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

// Each name is used twice, to register the effect and to tell the manager which template to use,
// so both places share the constant.
constexpr const char* kSpark = "TrafficSpark";
constexpr const char* kSmoke = "TrafficSmoke";
constexpr const char* kFire = "TrafficFire";
constexpr const char* kExplosion = "TrafficExplosion";

GameObject* Child(GameObject* parent, const std::string& name, Vec3 local = {}) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    go->transform().setLocalPosition(local);
    return go;
}

// In the default material; small parts that cast no shadow (lamps, signal heads).
engine::MeshRenderer* Show(GameObject* go, engine::MeshDataPtr mesh) {
    go->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->castShadows = false;
    return r;
}

// How far a junction's signal heads are drawn: past it a head is a pixel or two.
constexpr float kSignalsDrawnUpTo = 250;

// Boxes of equal size and colour share one mesh for the whole run of the program. The colour is
// built into the mesh, so it belongs in the key. A first request inserts a null entry, which is
// then filled through the reference.
engine::MeshDataPtr SharedBox(Vec3 size, Color color) {
    static std::map<std::array<float, 7>, engine::MeshDataPtr> cache;
    auto& mesh = cache[{size.x, size.y, size.z, color.r, color.g, color.b, color.a}];
    if (!mesh) mesh = city::BuildBoxMesh(size, color);
    return mesh;
}

// --- sounds ---

std::vector<float> Noise(float seconds, float decay, float darkness, unsigned seed) {
    // The length is in samples: seconds times the clip frequency.
    std::vector<float> s(std::size_t(seconds * float(engine::AudioClip::kFrequency)));
    float low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A linear congruential generator that relies on unsigned wrap-around; the same seed gives
        // the same sound on every run.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and map to the range from -1 up to, but not
        // including, 1.
        float white = float(seed >> 8) / float(1u << 24) * 2 - 1;
        // A one-pole low-pass filter: at darkness 0.8 the output moves only a fifth of the way
        // towards each new sample, which dulls the noise.
        low += (1 - darkness) * (white - low);
        float t = float(i) / float(engine::AudioClip::kFrequency);
        // The envelope falls exponentially: decay 6 leaves about 3 % after 0.6 s, while decay 0
        // keeps the level steady, as a looping sound needs. The gain makes up for level lost in
        // the filter, and the clamp holds the result within -1 to 1.
        s[i] = std::clamp(low * std::exp(-t * decay) * 2.5f, -1.0f, 1.0f);
    }
    return s;
}

engine::AudioClipPtr Clip(const char* name, std::vector<float> samples) {
    // A name that is already registered keeps its clip, and the samples passed in are dropped.
    if (!engine::AudioClips::Has(name))
        engine::AudioClips::Register(name, engine::AudioClip::FromMono(name, samples));
    return engine::AudioClips::Load(name);
}

// --- effects ---

GameObject* Particles(const char* name, Color color, float rate, float speed, float life,
                      float size, float cone, bool loop) {
    GameObject* go = GameObject::Create(name);
    // Looping effects start by themselves and run in 5 s cycles. The others last 0.3 s and wait to
    // be played, unless the caller changes that afterwards.
    go->AddComponent<engine::ParticleSystem>([&](engine::ParticleSystem& p) {
        p.main.startColor = color;
        p.main.startSpeed = speed;
        p.main.startLifetime = life;
        p.main.startSize = size;
        p.main.loop = loop;
        p.main.duration = loop ? 5.0f : 0.3f;
        p.main.playOnAwake = loop;
        p.emission.rateOverTime = rate;
        p.coneAngle = cone;
    });
    return go;
}

// --- the vehicle templates ---

// The indicator lamps at the body's four corners, beside its head and tail lamps.
GameObject* HazardLights(GameObject* root, const char* name, const content::CarSpec& s, Color c) {
    // Makes four lamps numbered tail left, tail right, nose left, nose right. A half width of 0.85
    // m puts a pair at x = -0.80 and 0.80.
    GameObject* lights = Child(root, name);
    const content::LampPlacement lamps = content::LampsOf(s);
    int n = 0;
    for (bool nose : {false, true})
        for (float side : {-1.0f, 1.0f}) {
            float x = side * ((nose ? lamps.noseHalfWidth : lamps.tailHalfWidth) - 0.05f);
            float y = nose ? lamps.headlampY : lamps.tailLampY;
            // A lamp is 5 cm deep, so a centre 3 cm past the end plane brings the whole box clear
            // of the body.
            float z = (nose ? lamps.noseZ + 0.03f : lamps.tailZ - 0.03f);
            Show(Child(lights, std::string(name) + std::to_string(n++), {x, y, z}),
                 SharedBox({0.08f, 0.09f, 0.05f}, c));
        }
    return lights;
}

// Starts from the complete car and switches off its player controls, then adds what traffic needs.
// The order matters towards the end: the reference data keeps pointers to the horn, lamps, wheels
// and AI, so these are made first.
GameObject* BuildTrafficVehicle(int index) {
    const content::CarSpec& spec = content::TrafficCarSpec(index);
    GameObject* root = content::BuildCar(spec, "TrafficCar" + std::to_string(index));
    // A traffic car, not one the player drives: pickups and water leave it alone.
    root->setTag("Untagged");
    // The manager's AILayer mask is made from this same layer index.
    root->setLayer(kTrafficCarLayer);
    // The lane manager and the car's own AI move it; the player's controller stays off.
    if (auto* controller = root->GetComponent<engine::RCC_CarControllerV3>())
        controller->setEnabled(false);
    // The flag includes wheels on inactive objects. Only the RCC components are disabled; the
    // plain wheel colliders are handed to the AI below.
    for (auto* wheel : root->GetComponentsInChildren<engine::RCC_WheelCollider>(true))
        wheel->setEnabled(false);
    root->AddComponent<carID>([&](carID& c) { c.id = index; });
    // Spawning scales a template's mass by AveragePlayerMass / 6000: at the default
    // 1000 kg a traffic car weighs what its model does.
    if (auto* body = root->GetComponent<engine::Rigidbody>()) body->mass = spec.mass * 6.0f;

    auto* horn = root->AddComponent<engine::AudioSource>(
        [](engine::AudioSource& a) { a.playOnAwake = false; });
    // The horn clip is optional: without a registered "horn" the source stays, but has no clip.
    horn->setClip(engine::AudioClips::Has("horn") ? engine::AudioClips::Load("horn") : nullptr);
    auto* burning = root->AddComponent<engine::AudioSource>(
        [](engine::AudioSource& a) { a.playOnAwake = false; });
    burning->setClip(engine::AudioClips::Load("trafficBurning"));
    burning->setLoop(true);

    GameObject* off = HazardLights(root, "HazardsOff", spec, {0.35f, 0.2f, 0.05f});
    GameObject* on = HazardLights(root, "HazardsOn", spec, {1.0f, 0.6f, 0.1f});
    // The lit set is parked 10 km below the car instead of being deactivated, so at first only the
    // unlit lamps are in view.
    on->transform().setLocalPosition({0, -10000, 0});
    // The lamps go with the car when it is too far away to draw.
    if (auto* detail = root->GetComponent<content::CarDetail>())
        for (GameObject* lamps : {off, on})
            for (auto* r : lamps->GetComponentsInChildren<engine::MeshRenderer>(true))
                detail->renderers.emplace_back(r);

    // The AI and the reference data both get this list, in the order of the children; it stays
    // empty if the car has no "CAR_WHEELS".
    std::vector<engine::Ref<GameObject>> wheelModels;
    if (engine::Transform* models = root->transform().Find("CAR_WHEELS"))
        for (engine::Transform* w : models->children()) wheelModels.emplace_back(&w->gameObject());
    // Gives null when the path or its collider is missing. The names must match those the car
    // builder uses.
    auto wheelCollider = [&](const char* name) -> engine::WheelCollider* {
        engine::Transform* t = root->transform().Find(std::string("Wheel Colliders/") + name);
        return t ? t->gameObject().GetComponent<engine::WheelCollider>() : nullptr;
    };

    auto* ai = root->AddComponent<AICarHandler>([&](AICarHandler& h) {
        h.Config.WheelTransforms = wheelModels;
        h.Config.FrontWheels = {wheelCollider("FrontLeft"), wheelCollider("FrontRight")};
        h.Config.RearWheels = {wheelCollider("RearLeft"), wheelCollider("RearRight")};
        h.Config.ForwardStiffness = spec.forwardGrip;
        h.Config.SidewaysStiffness = spec.frontGrip;
        h.BurningAudioSource = burning;
        if (engine::Transform* body = root->transform().Find("Chassis/body"))
            h.VehicleBodyRenderer = body->gameObject().GetComponent<engine::MeshRenderer>();
    });
    root->AddComponent<VehicleRefData>([&](VehicleRefData& r) {
        r.Wheels = wheelModels;
        r.HornAudio = horn;
        r.ColliderObj = root;
        r.CarHandlerScript = ai;
        r.Rigidbody = root->GetComponent<engine::Rigidbody>();
        r.HazardLightsOff = off;
        r.HazardLightsOn = on;
        r.RideHeight = spec.wheelRadius;
    });
    return root;
}

// --- traffic lights ---

struct Approach {
    // Where a lane enters the junction, and the direction it travels there; the signal head looks
    // the opposite way.
    Vec3 start;
    Vec3 facing;
};

// A head stands beside the carriageway: a little back from the junction's mouth
// (whose line is the crossing road's kerb), out to the right past the road's
// edge. An open paved floor (the stunt arena) is no carriageway.
bool OnCarriageway(const std::vector<city::RoadSurface>& surfaces, const city::RoadIndex& roads,
                   Vec3 p) {
    // A negative index means no surface. Other values index `surfaces`, so the road index must
    // have been built from that same list.
    const int s = roads.SurfaceAt(p, 0.0f, 2.0f);
    return s >= 0 && surfaces[std::size_t(s)].kind != "arena";
}

// Starts 1.5 m back from the lane start and steps right by 0.25 m until off the carriageway, then
// adds 0.6 m. With the edge 3.4 m away the search stops at 3.5 m and the head stands at 4.1 m. The
// search ends at 20 m even if the road goes on. Without a road index the offset is a fixed 3.6 m.
Vec3 BesideTheRoad(const city::LevelData& level, const city::RoadIndex* roads, Vec3 start,
                   Vec3 facing, Vec3 right) {
    if (!roads) return start + right * 3.6f;
    const Vec3 base = start - facing * 1.5f;
    float out = 0;
    while (out < 20 && OnCarriageway(level.roads, *roads, base + right * out)) out += 0.25f;
    return base + right * (out + 0.6f);
}

// Heads are placed by world position but set as local position, so `parent` and the objects above
// it must stand unrotated and unscaled at the origin.
void BuildSignalHeads(GameObject* parent, TrafficLaneManager& manager, const JunctionPlan& plan,
                      TrafficSignal& signal, const city::LevelData& level,
                      const city::RoadIndex* roads) {
    const MapTrafficData& map = manager.TrafficData[0];
    const Color housing{0.08f, 0.08f, 0.09f}, pole{0.35f, 0.35f, 0.38f};
    // The lamp lists run parallel to PhaseRoads: entry p holds the lamps of phase p.
    signal.GreenLamps.assign(plan.PhaseRoads.size(), {});
    signal.RedLamps.assign(plan.PhaseRoads.size(), {});
    for (std::size_t p = 0; p < plan.PhaseRoads.size(); ++p) {
        std::vector<Approach> approaches;
        for (int roadId : plan.PhaseRoads[p])
            for (const TrafficLaneData& lane : map.RoadData[std::size_t(roadId)].Lanes) {
                // One head per way in: lanes side by side share it.
                const Vec3 facing = lane.Bezier.CachedDir[0] * Vec3::forward();
                bool known = false;
                // Lanes count as one approach if they start within 9 m and their directions differ
                // by less than about 26 degrees. Oncoming lanes have a dot product near -1 and get
                // their own head. The first lane found sets the position.
                for (const Approach& a : approaches)
                    known = known || (engine::Distance(a.start, lane.StartLane) < 9.0f &&
                                      engine::Dot(a.facing, facing) > 0.9f);
                if (!known)
                    approaches.push_back(
                        {lane.StartLane, lane.Bezier.CachedDir[0] * Vec3::forward()});
            }
        for (const Approach& a : approaches) {
            Vec3 facing = a.facing;
            // Flattened so that a head on a slope still stands upright, then normalised again
            // because offsets are measured along it.
            facing.y = 0;
            facing = facing.normalized();
            // Facing +z gives a right of +x.
            const Vec3 right{facing.z, 0, -facing.x};
            GameObject* head =
                Child(parent, "Signal", BesideTheRoad(level, roads, a.start, facing, right));
            // Turns the head's local +z towards arriving drivers; the lamps sit on that side,
            // their centres 1 cm in front of the housing's face so that they show.
            head->transform().setRotation(Quat::LookRotation(-facing));
            // Boxes are centred on their objects: the pole spans 0 to 3.2 m and the housing 3.0 to
            // 4.0 m, so the two overlap.
            Show(Child(head, "Pole", {0, 1.6f, 0}), SharedBox({0.15f, 3.2f, 0.15f}, pole));
            Show(Child(head, "Housing", {0, 3.5f, 0}), SharedBox({0.45f, 1.0f, 0.3f}, housing));
            GameObject* red = Child(head, "Red", {0, 3.75f, 0.16f});
            Show(red, SharedBox({0.3f, 0.3f, 0.05f}, {1.0f, 0.1f, 0.08f}));
            GameObject* green = Child(head, "Green", {0, 3.25f, 0.16f});
            Show(green, SharedBox({0.3f, 0.3f, 0.05f}, {0.15f, 1.0f, 0.3f}));
            signal.RedLamps[p].emplace_back(red);
            signal.GreenLamps[p].emplace_back(green);
        }
    }
}

// One group per junction, measured from the middle of its heads.
void HideSignalsFarAway(GameObject& junction) {
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    // Inverted bounds, so the first renderer sets both corners; the empty case returns before they
    // are used.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (auto* r : junction.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        renderers.emplace_back(r);
        const Vec3 p = r->transform().position();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    if (renderers.empty()) return;
    junction.AddComponent<engine::LODGroup>([&](engine::LODGroup& g) {
        g.localReferencePoint = junction.transform().InverseTransformPoint((lo + hi) * 0.5f);
        // Height is left out of the size, and the 1 m minimum keeps the threshold above zero for a
        // very small group.
        g.size = std::max({hi.x - lo.x, hi.z - lo.z, 1.0f});
        // A head is drawn while the group's middle is within the distance and a half size.
        const float far = kSignalsDrawnUpTo + g.size * 0.5f;
        // The threshold is the share of the view height the group fills at distance `far`, for a
        // half view angle of 30 degrees. A 20 m junction has far = 260 and a threshold of about
        // 0.067; with no second level, the heads vanish below it.
        g.SetLODs({{g.size / (2 * far * std::tan(30 * engine::kDeg2Rad)), std::move(renderers)}});
    });
}

}  // namespace

void RegisterTrafficResources(engine::World& world) {
    // The first vehicle's name stands for the whole set, so a repeated call for the same world
    // does nothing.
    if (world.HasResource("TrafficVehicle0")) return;
    Clip("trafficBigHit", Noise(0.6f, 6, 0.8f, 7));
    Clip("trafficSmallHit", Noise(0.15f, 30, 0.5f, 11));
    Clip("trafficBurning", Noise(2.0f, 0, 0.9f, 13));
    for (int i = 0; i < content::kTrafficCarCount; ++i)
        world.RegisterResource("TrafficVehicle" + std::to_string(i),
                               [i] { return BuildTrafficVehicle(i); });
    world.RegisterResource(kSpark, [] {
        return Particles(kSpark, {1.0f, 0.8f, 0.3f}, 0, 6, 0.35f, 0.12f, 70, false);
    });
    world.RegisterResource(kSmoke, [] {
        return Particles(kSmoke, {0.6f, 0.6f, 0.6f}, 0.5f, 1.5f, 2.5f, 0.9f, 15, true);
    });
    world.RegisterResource(kFire, [] {
        return Particles(kFire, {1.0f, 0.45f, 0.1f}, 5, 2.5f, 0.8f, 0.6f, 20, true);
    });
    world.RegisterResource(kExplosion, [] {
        GameObject* go = Particles(kExplosion, {1.0f, 0.55f, 0.15f}, 0, 9, 0.9f, 1.2f, 90, false);
        // One-shot effects are built with this off; the explosion turns it on so that it plays as
        // soon as it wakes.
        go->GetComponent<engine::ParticleSystem>()->main.playOnAwake = true;
        return go;
    });
}

// Also works on a manager that already exists: a hit source it has is kept, and the template list
// is cleared before it is filled.
void ConfigureLaneTraffic(TrafficLaneManager& m, engine::World& world, const city::LevelData& level,
                          const LaneTrafficOptions& options) {
    RegisterTrafficResources(world);
    TrafficNetwork network = BuildTrafficNetwork(level.TrafficData);
    GameObject* root = &m.gameObject();
    if (!m.HitSource) {
        GameObject* hitSource = Child(root, "HitSource");
        m.HitSource = hitSource->AddComponent<engine::AudioSource>(
            [](engine::AudioSource& a) { a.playOnAwake = false; });
    }
    m.TrafficActionWhenHit = ActionWhenHit::SmartAIDynamicallyRejoin;
    // Only the maps are moved out; the junction plans stay in `network` for the signals below.
    m.TrafficData = std::move(network.maps);
    m.MapCount = int(m.TrafficData.size());
    m.CarTemplates.clear();
    for (int i = 0; i < content::kTrafficCarCount; ++i)
        m.CarTemplates.push_back("TrafficVehicle" + std::to_string(i));
    // These fields are bit masks, so each layer index is shifted into its bit.
    m.RoadLayer = 1 << 0;
    m.PlayerLayer = 1 << kPlayerCarLayer;
    m.AILayer = 1 << kTrafficCarLayer;
    m.ObstacleLayer = engine::Layers::kDefaultRaycastLayers;
    m.HitParticle = kSpark;
    m.SmokeParticlesTemplate = kSmoke;
    m.FireParticlesTemplate = kFire;
    m.ExplosionParticlesTemplate = kExplosion;
    m.BigHitSound = engine::AudioClips::Load("trafficBigHit");
    m.SmallHitSound = engine::AudioClips::Load("trafficSmallHit");
    m.BurntMaterial = engine::Material::Create({0.09f, 0.08f, 0.08f});
    m.EnsureSparkPool();
    // Without maps there is no map 0 for the signal heads to read.
    if (!options.signals || m.TrafficData.empty()) return;
    GameObject* signals = Child(root, "TrafficSignals");
    // Built once and shared by all junctions; its surface numbers refer to `level.roads`.
    const city::RoadIndex roads(level.roads);
    for (const JunctionPlan& plan : network.junctions) {
        if (plan.PhaseRoads.size() < 2) continue;  // one crossing direction: nothing to share
        GameObject* go = Child(signals, "Junction" + std::to_string(plan.IntersectionID));
        auto* signal = go->AddComponent<TrafficSignal>([&](TrafficSignal& s) {
            s.IntersectionID = plan.IntersectionID;
            s.PhaseRoads = plan.PhaseRoads;
            // Spreads the junctions over 30 offsets so that neighbouring ids do not switch
            // together: ids 1, 2 and 3 get 7, 14 and 21, and id 5 wraps to 5.
            s.CycleOffset = float((plan.IntersectionID * 7) % 30);
        });
        BuildSignalHeads(go, m, plan, *signal, level, &roads);
        // Has to follow the heads, since it gathers the renderers already under the junction.
        HideSignalsFarAway(*go);
    }
}

TrafficLaneManager* BuildLaneTraffic(engine::World& world, const city::LevelData& level,
                                     const LaneTrafficOptions& options) {
    engine::BuildScope scope;  // configured before it wakes
    auto* manager = GameObject::Create("TrafficLaneManager")->AddComponent<TrafficLaneManager>();
    ConfigureLaneTraffic(*manager, world, level, options);
    return manager;
}

}  // namespace traffic
