// Discovery pickups in the open world: golden star badges over the road a little
// behind every district's spawn point (the way a drive sets off stays clear),
// always turned to the camera so they read from every side. Driving
// into one plays a short show from high over the district with a jingle; some
// give a car for free.
// The shows share one root, "DiscoveryShows", which holds the skip button's
// target and the jingle; each show is a holder with its camera and its screen.
#include "content/scenes/DiscoveryPickups.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/cars/CarSpec.h"
#include "content/city/LevelData.h"
#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/camera/LookAtCamera.h"
#include "game/camera/MoveZ.h"
#include "game/core/DiscoverMusic.h"
#include "game/drive/InfoPickup.h"
#include "game/drive/SelectCar.h"
#include "game/drive/SkipCutscene.h"

using engine::GameObject;
using engine::Vec3;

namespace scenes {
namespace {

constexpr float kReach = 2.5f;          // m: the trigger's radius
constexpr float kHover = 1.4f;          // m above the road
constexpr float kBadgeSize = 1.6f;      // m across
constexpr float kBehind = 60;           // m behind the spawn point, on its road
constexpr float kShowGlide = 0.8f;      // of the show camera's height over its target
constexpr float kShowGlideTime = 2.5f;  // s of smoothing
constexpr int kRate = 22050;

// Four rising notes and a held chord: loops under its own fade.
engine::AudioClipPtr Jingle() {
    const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
    std::vector<float> s(std::size_t(kRate * 2.0f));
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        int n = std::min(3, int(t / 0.18f));
        float since = t - 0.18f * float(n);
        float v = std::sin(6.2831853f * notes[n] * t) * std::exp(-since * 3);
        if (t > 0.72f) v += 0.5f * std::sin(6.2831853f * notes[0] * t) * std::exp(-(t - 0.72f) * 2);
        s[i] = 0.3f * v;
    }
    return engine::AudioClip::FromMono("discoverJingle", s);
}

// A golden disc, lighter at its middle, with a white five-pointed star and a
// white rim; clear round it. Shared by every pickup.
engine::TexturePtr StarBadge() {
    static engine::TexturePtr badge = [] {
        constexpr int kSize = 64;
        constexpr float kPi = 3.14159265f;
        auto t = engine::Texture2D::Create(kSize, kSize);
        const float c = (kSize - 1) * 0.5f;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float dx = (x - c) / c, dy = (y - c) / c;
                float r = std::hypot(dx, dy);
                // The star's outline in polar form: 1 at a point, 0.4 between two.
                float a = std::atan2(dx, dy);
                float sector = std::fmod(a + 2 * kPi, 2 * kPi / 5) / (2 * kPi / 5);
                float reach = 0.62f * (0.4f + 0.6f * std::fabs(1 - 2 * sector));
                engine::Color gold{1.0f, 0.78f - 0.25f * r, 0.15f, 1};
                engine::Color white{1, 1, 1, 1};
                engine::Color px = r < reach || (r > 0.84f && r <= 0.96f) ? white : gold;
                px.a = std::clamp((1.0f - r) * 16, 0.0f, 1.0f);  // a soft edge
                t->SetPixel(x, y, px);
            }
        t->Apply();
        return engine::TexturePtr(t);
    }();
    return badge;
}

// The pickup's badge: it turns to the camera, and its face (the renderer the
// pickup hides while taken) is turned back to front, as a quad shows its face
// along -z.
engine::MeshRenderer* BuildBadge(engine::Transform& pickup) {
    auto look = engine::Material::Create({1, 1, 1, 1}, engine::RenderMode::Transparent);
    look->lit = false;
    look->setMainTexture(StarBadge());
    GameObject* badge = GameObject::Create("Badge", &pickup);
    badge->AddComponent<LookAtCamera>();
    GameObject* face =
        engine::CreatePrimitive(engine::PrimitiveType::Quad, "Orb", look, &badge->transform());
    face->transform().setLocalRotation(engine::Quat::Euler(0, 180, 0));
    face->transform().setLocalScale({kBadgeSize, kBadgeSize, 1});
    return face->GetComponent<engine::MeshRenderer>();
}

// The shared root: the skip button's component and the jingle.
GameObject& ShowsRoot() {
    if (GameObject* root = GameObject::Find("DiscoveryShows")) return *root;
    GameObject* root = GameObject::Create("DiscoveryShows");
    root->AddComponent<SkipCutscene>();
    if (!engine::AudioClips::Has("discoverJingle"))
        engine::AudioClips::Register("discoverJingle", Jingle());
    // The jingle stands outside the root, which is hidden between shows.
    GameObject* sound = GameObject::Create("DiscoverMusic");
    auto* source = sound->AddComponent<engine::AudioSource>([](engine::AudioSource& a) {
        a.playOnAwake = false;
        a.setClip(engine::AudioClips::Load("discoverJingle"));
        a.setLoop(true);  // the fade, not the clip, ends it
    });
    sound->AddComponent<DiscoverMusic>()->audi = source;
    root->SetActive(false);  // shown with a show
    return *root;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), ::toupper);
    return text;
}

// The screen of one show: its title and the skip button.
void ShowScreen(engine::Transform& holder, const DiscoverySpot& spot, SkipCutscene& skip) {
    GameObject* canvas = uikit::Canvas(spot.name + "Screen", 5);
    canvas->transform().SetParent(&holder, false);
    engine::Transform& c = canvas->transform();
    std::string title = spot.unlocksCar >= 0 ? "NEW CAR UNLOCKED!" : "YOU FOUND " + spot.title;
    auto* label = uikit::Label(c, spot.name + "Title", title,
                               {.position = {0, -70}, .size = {1100, 80}, .anchor = {0.5f, 1}}, 52);
    label->outlineWidth = 2;
    if (spot.unlocksCar >= 0)
        uikit::Label(c, spot.name + "Line",
                     "THE " + Upper(content::PlayerCarSpec(spot.unlocksCar).label) + " IS YOURS",
                     {.position = {0, -140}, .size = {1100, 50}, .anchor = {0.5f, 1}}, 32)
            ->outlineWidth = 2;
    uikit::Button(
        c, "SkipCutscene", "SKIP", {.position = {-40, 40}, .size = {180, 70}, .anchor = {1, 0}},
        uikit::Call(engine::Ref<SkipCutscene>(&skip), &SkipCutscene::Skip), uikit::kButtonDark);
}

}  // namespace

InfoPickup& BuildDiscoveryPickup(const DriveScene& scene, const DiscoverySpot& spot) {
    GameObject& root = ShowsRoot();
    auto* skip = root.GetComponent<SkipCutscene>();
    // The show: a holder under the root with the camera and the screen.
    GameObject* holder = GameObject::Create(spot.name + "Show", &root.transform());
    GameObject* camObject = GameObject::Create(spot.name + "Camera", &holder->transform());
    camObject->transform().setPosition(spot.cameraAt);
    camObject->transform().LookAt(spot.lookAt);
    auto* cam = camObject->AddComponent<engine::Camera>([](engine::Camera& c) {
        c.fieldOfView = 50;
        c.depth = 2;  // over the car's camera
    });
    camObject->AddComponent<engine::AudioListener>();
    // The one shot of the show glides down a fifth of its height over the target,
    // and starts from the top again at the next show.
    camObject->AddComponent<MoveZ>([&](MoveZ& m) {
        m.goalX = m.goalZ = false;
        m.goalY = true;
        m.goal = spot.lookAt.y + (spot.cameraAt.y - spot.lookAt.y) * kShowGlide;
        m.speed = kShowGlideTime;
        m.changeNext = -1;  // no next shot to hand over to
    });
    camObject->SetActive(false);
    ShowScreen(holder->transform(), spot, *skip);
    holder->SetActive(false);

    GameObject* pickup = GameObject::Create(spot.name);
    pickup->transform().setPosition(spot.position + Vec3{0, kHover, 0});
    auto* reach = pickup->AddComponent<engine::SphereCollider>();
    reach->isTrigger = true;
    reach->radius = kReach;
    engine::MeshRenderer* badge = BuildBadge(pickup->transform());
    return *pickup->AddComponent<InfoPickup>([&](InfoPickup& p) {
        p.skipcutscene = skip;
        p.all = scene.driving.controls;
        p.infoCam = cam;
        p.col = reach;
        p.rend = badge;
        p.selectCar = scene.controllers.spawner;
        p.viewDist = 1500;
        p.changeViewDist = true;
        if (GameObject* jingle = GameObject::Find("DiscoverMusic"))
            p.discover = jingle->GetComponent<DiscoverMusic>();
        p.carN = std::max(0, spot.unlocksCar);
        p.unlockVehicle = spot.unlocksCar >= 0;
    });
}

void PlaceDiscoveryPickups(const city::LevelData& level, const DriveScene& scene) {
    // Two districts give a car: the sixteenth, the unique vehicle, downtown; car 9 in the hills.
    auto carFor = [](const std::string& character) {
        if (character == "downtown") return 16;
        if (character == "hills") return 9;
        return -1;
    };
    int placed = 0;
    for (const city::DistrictData& district : level.districts) {
        if (district.id < 0 || district.id >= int(level.spawnPoses.size())) continue;
        const city::Pose& start = level.spawnPoses[std::size_t(district.id)];
        Vec3 ahead = start.rotation * Vec3::forward();
        ahead.y = 0;
        ahead = ahead.normalized();
        Vec3 at = start.position - ahead * kBehind;
        // The show frames the district's landmark nearest to the pickup, else the road ahead.
        const city::LandmarkData* mark = nullptr;
        for (const city::LandmarkData& l : level.landmarks)
            if (l.district == district.id &&
                (!mark ||
                 engine::Distance(l.pose.position, at) < engine::Distance(mark->pose.position, at)))
                mark = &l;
        Vec3 target =
            mark ? mark->pose.position + Vec3{0, 25 * mark->scale, 0} : at + ahead * 60.0f;
        Vec3 away = at - target;
        away.y = 0;
        if (away.sqrLength() < 1) away = ahead * -1.0f;
        // High over the roofs, so no tower stands between the camera and the landmark.
        Vec3 camera = target + away.normalized() * 220.0f + Vec3{0, 230, 0};
        std::string what = Upper(mark ? mark->name : district.name);
        int car = carFor(district.character);
        char line[128];
        std::snprintf(line, sizeof line, "Discovery pickup in %s at %.0f, %.0f%s",
                      district.name.c_str(), at.x, at.z,
                      car >= 0 ? (" unlocks car " + std::to_string(car)).c_str() : "");
        engine::Debug::Log(line);
        BuildDiscoveryPickup(scene, {.name = "Discovery" + std::to_string(district.id),
                                     .title = what,
                                     .position = at,
                                     .cameraAt = camera,
                                     .lookAt = target,
                                     .unlocksCar = car});
        ++placed;
    }
    engine::Debug::Log("Discovery pickups: " + std::to_string(placed));
}

}  // namespace scenes
