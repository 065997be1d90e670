/*
 * Steers the running open world to one chosen moment and then reports itself finished. Advance is
 * a state machine stepped once a frame: it waits for a driven car, taps away the intro and the
 * tutorial, runs setUp once and then polls moment until it returns true. The shot's name picks the
 * branch in both setUp and moment, so the two have to agree on it. The frame counter restarts with
 * each phase, so the timeout and the waits in moment count from the start of their phase.
 */
#include "app/ShowcaseShot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/cars/CarSpec.h"
#include "content/city/CityLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/vehicle/CarImpacts.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/drive/SelectCar.h"
#include "game/drive/carID.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

// The limit for one phase, not for the whole shot: 15 s at 60 frames a second.
constexpr int kTimeoutFrames = 900;

SelectCar* Spawner() {
    GameObject* go = GameObject::Find("MoveOn");
    return go ? go->GetComponent<SelectCar>() : nullptr;
}

// Null while nobody drives, even when the car exists, so Advance can use it to tell that the drive
// has begun.
GameObject* PlayerCar() {
    SelectCar* s = Spawner();
    return s && s->inCar ? s->firstCar.get() : nullptr;
}

bool Shown(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go && go->activeInHierarchy();
}

// Puts the player's car at a pose, rolling at a speed.
void Place(GameObject& car, Vec3 at, Quat rotation, float speed) {
    // Body and transform both get the pose, so physics and the drawn car start from the same
    // place. Clearing the spin keeps the car's earlier motion from turning it off its line.
    if (auto* body = car.GetComponent<engine::Rigidbody>()) {
        body->setPosition(at);
        body->setRotation(rotation);
        body->setVelocity(rotation * Vec3::forward() * speed);
        body->setAngularVelocity({});
    }
    car.transform().SetPositionAndRotation(at, rotation);
}

// Null when no active parked car is found; the crash set-up then leaves the player's car where it
// is.
GameObject* NearestParkedCar(Vec3 from) {
    GameObject* best = nullptr;
    float bestDistance = 1e9f;
    for (GameObject* go : engine::World::current().AllObjects()) {
        auto* id = go->GetComponent<carID>();
        if (!id || !id->isParked || !go->activeInHierarchy()) continue;
        float d = engine::Distance(go->transform().position(), from);
        if (d < bestDistance) bestDistance = d, best = go;
    }
    return best;
}

// All the cars on a showroom floor high above the city, two staggered rows
// facing the camera at an angle.
void BuildLineUp() {
    const Vec3 origin{0, 400, 0};
    auto floor = engine::Material::Create({0.62f, 0.63f, 0.66f});
    GameObject* ground =
        engine::CreatePrimitive(engine::PrimitiveType::Cube, "ShowroomFloor", floor);
    // The slab is 1 thick and its centre lies 0.5 down, so its top is at y 400, the height from
    // which each car is raised by its wheel radius.
    ground->transform().setPosition(origin + Vec3{0, -0.5f, 4});
    ground->transform().setLocalScale({80, 1, 40});
    for (int i = 0; i < content::kPlayerCarCount; ++i) {
        // Nine cars stand in front and the rest behind, both rows centred on x 0: columns 0 to 8
        // about 4.0 run from -14.4 to 14.4, and eight cars about 3.5 run from -12.6 to 12.6, which
        // puts the back row in the gaps.
        int row = i < 9 ? 0 : 1, column = row == 0 ? i : i - 9;
        float x = (column - (row == 0 ? 4.0f : 3.5f)) * 3.6f;
        Vec3 at = origin + Vec3{x, content::PlayerCarSpec(i).wheelRadius, row * 7.5f};
        GameObject* car =
            engine::Resources::Instantiate("car" + std::to_string(i), at, Quat::Euler(0, 205, 0));
        if (!car) continue;
        car->setTag("Untagged");
        // With the controller off and the body kinematic, the car holds the pose it was given
        // instead of driving or falling.
        if (auto* c = car->GetComponent<engine::RCC_CarControllerV3>()) c->setEnabled(false);
        if (auto* body = car->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    }
    GameObject* camera = GameObject::Find("CarCamera");
    if (!camera) return;
    // The chase camera has to stop, or it would go on moving the view away from this fixed pose.
    if (auto* chase = camera->GetComponent<engine::RCC_Camera>()) chase->setEnabled(false);
    camera->transform().SetPositionAndRotation(origin + Vec3{0.5f, 9.5f, -21},
                                               Quat::Euler(22, 0, 0));
    if (auto* cam = camera->GetComponent<engine::Camera>()) cam->fieldOfView = 52;
    if (GameObject* hud = GameObject::Find("GameplayCanvas")) hud->SetActive(false);
}

// The last frame has light ground (paving, a ramp, lane paint) at the bottom
// of the screen beside the speedometer, where the gauges and pedals stand:
// its darker pixels are bright.
bool SpeedOverBrightGround(engine::World& world) {
    auto* render = world.GetSystem<engine::RenderSystem>();
    GameObject* label = GameObject::Find("Speed");
    if (!render || !label || !label->activeInHierarchy()) return false;
    engine::Texture2DPtr frame = render->CaptureFrame();
    if (!frame) return false;
    // Left of the speedometer on a 1280 x 720 screen, between the pedals and the dial.
    const float sx = frame->width() / 1280.0f, sy = frame->height() / 720.0f;
    std::vector<float> luma;
    for (int y = int(40 * sy); y < int(95 * sy); y += 2)
        for (int x = int(320 * sx); x < int(500 * sx); x += 2) {
            engine::Color c = frame->GetPixel(x, y);
            luma.push_back(0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b);
        }
    if (luma.empty()) return false;
    // At 1280 x 720 the grid is 28 rows of 90 pixels, so this puts the value of rank 630 out of
    // 2520 in its place without a full sort. What follows it is at least as bright, so about three
    // quarters of the patch must pass 0.55; a few paint marks on dark road are not enough.
    std::nth_element(luma.begin(), luma.begin() + luma.size() / 4, luma.end());
    return luma[luma.size() / 4] > 0.55f;
}

}  // namespace

const std::vector<std::string>& ShowcaseShot::Names() {
    static const std::vector<std::string> names{"lineup", "drive", "jump", "crash", "hud"};
    return names;
}

ShowcaseShot::ShowcaseShot(std::string name, engine::World& world, engine::InputSystem& input,
                           engine::ui::EventSystem& ui)
    : name_(std::move(name)), world_(world), input_(input), ui_(ui) {}

void ShowcaseShot::hold(const char* key, bool down) {
    if (down)
        input_.KeyDown(key);
    else
        input_.KeyUp(key);
}

void ShowcaseShot::Advance() {
    if (finished_) return;
    // Setting both flags ends the run and marks it as a failure; a shot that succeeds sets
    // finished_ alone.
    if (++frames_ > kTimeoutFrames) {
        engine::Debug::LogError("Shot " + name_ + ": its moment did not come (phase " +
                                std::to_string(phase_) + ")");
        failed_ = finished_ = true;
        return;
    }
    auto next = [this] {
        ++phase_;
        frames_ = 0;
    };
    switch (phase_) {
        case 0:  // the drive has begun
            if (world_.activeScene().buildIndex == 2 && PlayerCar()) next();
            break;
        case 1:  // past the intro and the tutorial
            if (Shown("Preview")) ui_.TapByName("Skip");
            if (Shown("Tutorial")) ui_.TapByName("TutorialDone");
            // The 20 frames give a panel time to open; without them the phase could pass before
            // the first one shows.
            if (frames_ > 20 && !Shown("Preview") && !Shown("Tutorial")) next();
            break;
        case 2:
            setUp();
            next();
            break;
        default:
            if (moment()) finished_ = true;
            break;
    }
}

// Runs once. When a ramp or parked car is missing it returns without moving the car or holding a
// key, and moment goes on waiting up to the timeout.
void ShowcaseShot::setUp() {
    GameObject* car = PlayerCar();
    if (!car) return;
    if (name_ == "lineup") {
        BuildLineUp();
    } else if (name_ == "drive") {
        hold("up", true);
    } else if (name_ == "jump" || name_ == "hud") {
        // The ramp nearest the car, taken at speed.
        const auto& ramps = city::CityLevel().ramps;
        const city::RampData* best = nullptr;
        for (const auto& r : ramps)
            if (!best || engine::Distance(r.pose.position, car->transform().position()) <
                             engine::Distance(best->pose.position, car->transform().position()))
                best = &r;
        if (!best) return;
        Quat facing = best->pose.rotation;
        // The ramp's position is its middle, so half its length back along its own z is the foot.
        // The run-up starts 35 m before that at 27 m/s, about 1.3 s away.
        Vec3 foot = best->pose.position + facing * Vec3{0, 0, -best->length * 0.5f};
        Place(*car, foot - facing * Vec3::forward() * 35 + Vec3{0, 0.6f, 0}, facing, 27);
        hold("up", true);
    } else if (name_ == "crash") {
        GameObject* parked = NearestParkedCar(car->transform().position());
        if (!parked) return;
        // Into its flank from the road side, at an angle, so the chase camera
        // sees the sparks fly back over the bonnet.
        Vec3 target = parked->transform().position();
        Vec3 along =
            parked->transform().up();  // the holder is turned over: its up is the car's nose
        along.y = 0;
        // A nose pointing almost straight up leaves next to nothing once y is dropped, and
        // normalizing that would give a useless direction.
        along = along.sqrLength() > 0.01f ? along.normalized() : Vec3::forward();
        Vec3 side = Cross(Vec3::up(), along);
        Vec3 toPlayer = car->transform().position() - target;
        // Makes side point from the parked car towards the player, so that -side below drives into
        // the flank facing the player.
        if (Dot(toPlayer, side) < 0) side = -side;
        // 0.85 across and 0.5 along comes to about 30 degrees off a square hit. Starting 16 m back
        // at 17 m/s, the car arrives in just under a second.
        Vec3 heading = (-side * 0.85f + along * 0.5f).normalized();
        Place(*car, target - heading * 16 + Vec3{0, 0.6f, 0}, Quat::LookRotation(heading), 17);
        hold("up", true);
    }
}

// The first two shots go by frames alone and are tested before the car is needed; the others wait
// while there is no driven car.
bool ShowcaseShot::moment() {
    GameObject* car = PlayerCar();
    if (name_ == "lineup") return frames_ >= 40;
    if (name_ == "drive") return frames_ >= 100;
    if (!car) return false;
    auto* controller = car->GetComponent<engine::RCC_CarControllerV3>();
    if (name_ == "jump") {
        // Counts a frame as 1/60 s and is not reset on landing, so hops add up; 0.55 s is about 33
        // frames off the ground.
        if (controller && !controller->isGrounded) airborne_ += 1.0f / 60.0f;
        return airborne_ > 0.55f;
    }
    // Reading a frame back is costly, so it is done every third frame, from frame 33 on, once the
    // car has had time to gain speed.
    if (name_ == "hud") return frames_ > 30 && frames_ % 3 == 0 && SpeedOverBrightGround(world_);
    if (name_ == "crash") {
        // A few frames after a real hit, while the sparks fly.
        auto* impacts = car->GetComponent<engine::CarImpacts>();
        // hit_ stays set, so the count of about six frames runs on whatever strength is reported
        // afterwards.
        if (impacts && impacts->lastStrength() > 0.1f) hit_ = true;
        if (hit_) airborne_ += 1.0f / 60.0f;
        return airborne_ > 0.1f;
    }
    return true;
}
