#include "content/scenes/StuntTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/cars/CarResources.h"
#include "content/cars/CarSpec.h"
#include "content/city/CityGeometry.h"
#include "content/city/LevelData.h"
#include "content/scenes/DriveScene.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SwipeDetector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rewind/RigidbodyRewindBody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/ads/AdMob_Manager.h"
#include "game/core/Config.h"
#include "game/core/Keys.h"
#include "game/drive/SelectCar.h"
#include "game/run/RunState.h"
#include "game/stunts/tricks.h"

using engine::GameObject;
using engine::Vec3;

namespace scenes {
namespace {

constexpr float kFrame = 1.0f / 60;   // as the game steps
constexpr float kRampAt = 260;        // m along the strip: the ramp's foot
constexpr float kTakeOffKmh = 95;     // a district ramp is built for about this
constexpr float kSwipeAfter = 0.05f;  // s in the air before the swipe, at the earliest
// The swipe comes once about this much flight is left, as a player swipes
// later on a higher jump: one swipe turns a car once in that time.
constexpr float kSwipeLead = 1.75f;
constexpr float kAirGravity = 14.81f;
constexpr float kHop = 0.2f;  // s: a shorter flight is a skip off the lip

// A folder of its own for the run's settings: the player's saved game is not touched.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "citydrive-stunt-test-XXXXXX").string();
        if (char* dir = mkdtemp(pattern.data())) path_ = dir;
        store_ = std::make_unique<engine::SettingsStore>(path_);
        engine::PlayerPrefs::Use(store_.get());
    }
    ~ScratchStore() {
        engine::PlayerPrefs::Use(nullptr);
        store_.reset();
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }

private:
    std::string path_;
    std::unique_ptr<engine::SettingsStore> store_;
};

// A straight strip along +z and a ramp shaped as the districts' ramps.
void BuildStrip() {
    GameObject* ground = GameObject::Create("Strip");
    ground->transform().setPosition({0, -0.5f, 900});
    ground->AddComponent<engine::BoxCollider>()->size = {60, 1, 2000};
    city::RampData ramp;  // a district ramp's size
    ramp.name = "StuntTestRamp";
    ramp.pose.position = {0, 0, kRampAt + ramp.length / 2};
    GameObject* go = GameObject::Create(ramp.name);
    go->transform().setPosition(ramp.pose.position);
    go->AddComponent<engine::MeshCollider>()->sharedMesh = city::BuildRampMesh(ramp);
    GameObject* spawn = GameObject::Create("SpawnPos0");
    spawn->transform().setPosition({0, 0.6f, 0});
    GameObject::Create("Ads")->AddComponent<AdMob_Manager>();
}

// A finger across the screen's middle, downwards, as the recogniser sees it.
void SwipeDown(engine::SwipeDetector& swipes) {
    engine::Vec2 from{640, 500}, to{640, 150};
    swipes.recognizer().Feed({{.fingerId = 0,
                               .position = from,
                               .deltaPosition = {},
                               .phase = engine::TouchPhase::Began}});
    swipes.recognizer().Feed({{.fingerId = 0,
                               .position = to,
                               .deltaPosition = to - from,
                               .phase = engine::TouchPhase::Ended}});
}

}  // namespace

namespace {

// The systems and resources the drive needs, as the program sets them up.
void SetUpWorld(engine::World& world) {
    world.setFixedFrameTime(kFrame);
    world.AddSystem<engine::PhysicsWorld>();
    world.AddSystem<engine::InputSystem>(world);
    world.AddSystem<engine::AudioSystem>(true);
    world.AddSystem<engine::ui::EventSystem>();
    if (!engine::AudioClips::Has("click"))
        engine::AudioClips::Register("click", engine::AudioClip::GenerateClick());
    engine::RegisterRigidbodyRewind();
    content::RegisterCarResources(world);
    world.RegisterScene(2, "OpenWorld", [](engine::World&) {});
}

// Down the strip at speed, off the ramp and (with `swipe`) a swipe down in the
// air; fills in the flight's tricks and air time once the car is down.
void FlyOffTheRamp(engine::World& world, const DriveScene& drive,
                   engine::RCC_CarControllerV3& controller, bool swipe, StuntTestResult& r) {
    engine::Transform& body = controller.transform();
    engine::Rigidbody* rigid = controller.GetComponent<engine::Rigidbody>();
    const float restY = body.position().y;
    const float rampLength = city::RampData{}.length;
    bool flying = false, swiped = false;
    float air = 0;
    for (float t = 0; t < 60; t += kFrame) {
        Vec3 p = body.position();
        bool onRamp = p.z > kRampAt - 30 && p.z < kRampAt + 20;
        if (!flying) {
            Vec3 nose = body.forward();
            controller.steerInput =
                onRamp ? 0 : engine::Clamp(-p.x * 0.08f - std::atan2(nose.x, nose.z) * 2, -1, 1);
            controller.gasInput = controller.speed < kTakeOffKmh ? 1.0f : 0.3f;
        } else {
            controller.gasInput = controller.steerInput = 0;
        }
        world.Frame();
        // Off the lip (a wheel skipping on the ramp's foot is no jump).
        bool airborne = controller.groundedAll && p.z > kRampAt + rampLength * 0.8f;
        if (airborne) {
            flying = true;
            air += engine::Time::deltaTime();
            // The flight left, as thrown: up at vy from h above the strip.
            float vy = rigid ? rigid->velocity().y : 0;
            float h = std::max(0.0f, body.position().y - restY);
            float left = (vy + std::sqrt(vy * vy + 2 * kAirGravity * h)) / kAirGravity;
            if (swipe && !swiped && air > kSwipeAfter && left <= kSwipeLead) {
                SwipeDown(*drive.stunts.swipes);
                swiped = true;
            }
        } else if (flying && air < kHop) {
            flying = false;  // the wheels skipped off the lip and came back: not the jump yet
            air = 0;
        } else if (flying) {
            r.landed = true;
            r.airtime = air;
            r.tricks = drive.stunts.tricks->flightTricks();
            return;
        }
        if (p.z > kRampAt + 400) return;
    }
}

}  // namespace

StuntTestResult RunStuntTest(int car, bool swipe) {
    StuntTestResult r;
    r.car = car;
    ScratchStore scratch;
    RunState::Reset();
    Config::car = car;
    Config::freeRide = true;
    Config::multiplayer = false;
    Config::mapNumber = 0;
    Config::wasPreview = true;
    engine::PlayerPrefs::SetInt(Keys::Tutorial, 1);

    engine::World world;
    SetUpWorld(world);
    DriveScene drive;
    {
        engine::BuildScope scope;
        BuildStrip();
        drive = BuildDriveGameplay(world);
    }
    world.RunFrames(60);  // onto the springs
    SelectCar* spawner = drive.controllers.spawner.get();
    auto* controller = spawner ? spawner->currentCar.get() : nullptr;
    if (!controller || !drive.stunts.tricks || !drive.stunts.swipes) {
        engine::Debug::LogError("stunt-test: the drive has no car to drive");
        return r;
    }
    controller->AIController = true;  // driven here, not by the on-screen pedals
    FlyOffTheRamp(world, drive, *controller, swipe, r);
    world.RunFrames(150);  // the landing's payouts; the car settles on its springs (or roof)
    r.upright = r.landed && Dot(controller->transform().up(), Vec3::up()) > 0.9f;
    r.coins = engine::PlayerPrefs::GetCount(Keys::coins, 0);
    return r;
}

std::string FormatStuntTest(const StuntTestResult& r) {
    char line[256];
    std::snprintf(line, sizeof line, "stunt-test car %d: %s, airtime %.2f s, coins +%d", r.car,
                  r.tricks.empty() ? "no tricks" : r.tricks.c_str(), r.airtime, r.coins);
    std::string out = line;
    if (!r.landed)
        out += ", never came down";
    else if (!r.upright)
        out += ", not on its wheels";
    return out;
}

int RunStuntTestCommand(int car) {
    if (car < 0 || car >= content::kPlayerCarCount) {
        std::fprintf(stderr, "stunt-test: no car %d (cars are 0 to %d)\n", car,
                     content::kPlayerCarCount - 1);
        return 2;
    }
    StuntTestResult r = RunStuntTest(car);
    std::printf("%s\n", FormatStuntTest(r).c_str());
    return r.upright && !r.tricks.empty() ? 0 : 1;
}

}  // namespace scenes
