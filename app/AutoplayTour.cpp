/*
 * Plays a fixed list of steps against the running game with simulated keys and taps on named
 * objects. The constructor fills steps_, and Advance works on one step at a time: its first call
 * for a step runs act, later calls run eachFrame and then test done, and a pass moves current_ on.
 * Each step counts on the game state the earlier ones left, and some lambdas share values such as
 * the drive's start point or the parked car's name. Keys pressed through hold stay down from frame
 * to frame, so held_ remembers them for the failure path.
 */
#include "app/AutoplayTour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Config.h"
#include "game/core/GameConstants.h"
#include "game/drive/CheckCarDrive.h"
#include "game/drive/PlayerOrbitCamera.h"
#include "game/drive/SelectCar.h"
#include "game/drive/carID.h"
#include "game/drive/pauseMenu.h"
#include "game/menus/MainMenu.h"

using engine::GameObject;

namespace {
// Looks the component up afresh on each call, so no pointer is kept across a scene change. The
// result is null when there is no "MoveOn" object or it carries no SelectCar.
SelectCar* spawner() {
    GameObject* go = GameObject::Find("MoveOn");
    return go ? go->GetComponent<SelectCar>() : nullptr;
}
bool shown(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go && go->activeInHierarchy();
}
int sceneIndex() {
    return engine::World::current().activeScene().buildIndex;
}
// The visible button alone is not enough, since it may be showing for another car: the car it was
// offered for must be this one.
bool doorShowsFor(const GameObject* car) {
    SelectCar* s = spawner();
    if (!s || !s->checkCarDrive || !s->checkCarDrive->DoorBtn) return false;
    return s->checkCarDrive->DoorBtn->activeInHierarchy() &&
           s->checkCarDrive->selectCarPrefab.get() == car;
}
// No level geometry stands between the walking driver and the car (a district
// barrier, a building); bodies (the driver, the car, traffic) do not count.
bool inSight(engine::Vec3 from, const GameObject& car) {
    engine::Vec3 to = car.transform().position();
    // Both ends get the same height, so the ray runs level and the length is the distance along
    // the ground.
    from.y = to.y = 1.0f;
    engine::Vec3 d = to - from;
    float length = d.length();
    // Also keeps the division by length below away from zero.
    if (length < 0.5f) return true;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from, d / length, length)) {
        // Anything with a rigidbody is taken for a movable body and skipped, so what remains is
        // fixed geometry.
        if (!hit.collider || hit.rigidbody) continue;
        const GameObject& root = hit.collider->gameObject().transform().root().gameObject();
        // A collider of the car without a rigidbody is recognised by its root object, and the
        // ground is let through by its name. The first other hit ends the search.
        if (&root != &car && hit.collider->gameObject().name() != "Ground") return false;
    }
    return true;
}

// The parked car nearest to the walking driver that it can walk straight to.
GameObject* nearestParkedCar() {
    SelectCar* s = spawner();
    if (!s || !s->playerSingle) return nullptr;
    engine::Vec3 from = s->playerSingle->transform().position();
    GameObject* best = nullptr;
    float bestD = 0;
    for (GameObject* go : engine::World::current().AllObjects()) {
        auto* id = go->GetComponent<carID>();
        if (!id || !id->isParked || !go->activeInHierarchy()) continue;
        float d = engine::Distance(go->transform().position(), from);
        // The distance test comes before the sight test, so rays are cast just for cars that would
        // beat the best so far. At equal distance the car found first stays.
        if (best && d >= bestD) continue;
        if (!inSight(from, *go)) continue;
        if (!best || d < bestD) {
            best = go;
            bestD = d;
        }
    }
    return best;
}
}  // namespace

// Keeps references, so the world, the input and the event system must outlive the tour. The steps
// capture this pointer, so a copied tour would carry steps that still act on the original.
AutoplayTour::AutoplayTour(engine::World& world, engine::InputSystem& input,
                           engine::ui::EventSystem& ui)
    : world_(world), input_(input), ui_(ui) {
    buildSteps();
}

// Sends the key event and keeps held_ in step with it. A release drops all entries of that name,
// and one for a key that is not listed leaves the list as it is, so a check may repeat it each
// frame.
void AutoplayTour::hold(const char* key, bool down) {
    if (down) {
        input_.KeyDown(key);
        held_.emplace_back(key);
    } else {
        input_.KeyUp(key);
        std::erase(held_, std::string(key));
    }
}

// Sets the heading and nothing more; the walking itself comes from the "w" key that the step holds
// down. If the target, the driver or the camera is missing, the last heading stays.
void AutoplayTour::walkTowards(const std::string& targetName, bool away) {
    SelectCar* s = spawner();
    // "own car" is a word of this function, not an object name: it stands for the spawner's
    // firstCar.
    GameObject* target =
        targetName == "own car" ? (s ? s->firstCar.get() : nullptr) : GameObject::Find(targetName);
    if (!s || !s->playerSingle || !target || !s->playerCamera) return;
    engine::Vec3 d = target->transform().position() - s->playerSingle->transform().position();
    // The angle is measured from +z towards +x, hence x before z. A target 10 m along +x gives
    // atan2(10, 0) = 90 degrees, and 270 when walking away from it.
    float heading = std::atan2(d.x, d.z) * engine::kRad2Deg + (away ? 180.0f : 0.0f);
    // Turn the on-foot camera the way a player would, so "forward" leads to the car.
    s->playerCamera->yaw = heading;
}

void AutoplayTour::buildSteps() {
    // The lambda keeps the bare pointer and reads it frames later, so pass string literals, which
    // live as long as the program.
    auto tap = [this](const char* name) { return [this, name] { ui_.TapByName(name); }; };
    // These values are shared by lambdas that run long after this function has returned, so they
    // live on the heap and each lambda holds a reference to the same one.
    auto parkedName = std::make_shared<std::string>();
    auto start = std::make_shared<engine::Vec3>();

    // No action here: the step just waits for scene 4. Where no timeout is given, Step's default
    // of 20 seconds applies.
    steps_.emplace_back(Step{"launch", nullptr, [] { return sceneIndex() == 4; },
                             [] {
                                 return "the scene chain did not reach the menu (scene " +
                                        std::to_string(sceneIndex()) + ")";
                             }});
    steps_.emplace_back(Step{"menu", nullptr,
                             [] { return MainMenu::Instance && MainMenu::MenuOnce; },
                             [] { return "the menu did not finish its start (consent flow)"; }});
    steps_.emplace_back(Step{"district selection", tap("openSelect"),
                             [] {
                                 auto* panel = engine::GameObject::Find("SelectDistrict");
                                 return panel && panel->activeInHierarchy();
                             },
                             [] { return "FREE RIDE did not open the district selection"; }});
    steps_.emplace_back(Step{"free ride", tap("play0"),
                             [] {
                                 SelectCar* s = spawner();
                                 // The scene index alone would pass too early: the car must exist
                                 // with the driver in it, and Config must describe free ride,
                                 // single player, district 0.
                                 return sceneIndex() == 2 && s && s->firstCar && s->inCar &&
                                        Config::freeRide && !Config::multiplayer &&
                                        Config::mapNumber == 0;
                             },
                             [] { return "no car at district 0 of the open world"; }});
    // The first drive of a run opens with the intro; a new player skips it into the tutorial.
    steps_.emplace_back(Step{"skip the intro", tap("Skip"),
                             [] { return shown("Tutorial") && !shown("Preview"); },
                             [] { return "the intro did not give way to the stunt tutorial"; }, 3});
    steps_.emplace_back(Step{"tutorial", tap("TutorialDone"),
                             [] { return shown("GameplayCanvas") && !shown("Tutorial"); },
                             [] { return "the driving screen did not come back"; }, 3});
    // 60 m up the road and a stop, short of the district barrier: the driver gets
    // out on the street, whatever the traffic did to the car on the way.
    steps_.emplace_back(
        Step{"drive",
             [this, start] {
                 *start = spawner()->firstCar->transform().position();
                 // Stays down over many frames; the check below releases it once the distance is
                 // reached.
                 hold("up", true);
             },
             [this, start] {
                 // The distance is a straight line from the start, not the length of the road
                 // driven. At exactly 60 m the step still waits.
                 SelectCar* s = spawner();
                 if (!s || !s->firstCar ||
                     engine::Distance(s->firstCar->transform().position(), *start) <= 60)
                     return false;
                 // Released in the same call that passes the step, so the key is up before the
                 // next step presses "down".
                 hold("up", false);
                 return true;
             },
             [] { return "the car did not get 60 m from the start in 12 s"; }, 12});
    steps_.emplace_back(Step{"stop", [this] { hold("down", true); },
                             [this] {
                                 SelectCar* s = spawner();
                                 // This is the length of the whole velocity vector, so a car that
                                 // still slides sideways or falls does not count as stopped.
                                 if (!s || !s->car || s->car->velocity().length() > 0.5f)
                                     return false;
                                 hold("down", false);
                                 return true;
                             },
                             [] { return "the car did not stop"; }, 10});
    steps_.emplace_back(Step{"leave the car", [this] { hold("e", true); },
                             [this] {
                                 // The key went down in act and the world ran a frame since, so
                                 // this first check ends a one-frame press. The remaining
                                 // conditions may take more frames to come true.
                                 hold("e", false);
                                 SelectCar* s = spawner();
                                 return s && !s->inCar && s->playerSingle &&
                                        s->playerSingle->activeInHierarchy() &&
                                        engine::Time::timeScale() == Play::kPace;
                             },
                             [] { return "the driver is not on foot"; }, 3});
    steps_.emplace_back(
        Step{"walk to a parked car",
             [this, parkedName] {
                 // The car is chosen once, when the step begins, and remembered by name. Choosing
                 // again each frame could make the driver swing between two cars at about the same
                 // distance.
                 GameObject* car = nearestParkedCar();
                 *parkedName = car ? car->name() : "";
                 hold("w", true);
                 hold("left shift", true);
             },
             [this, parkedName] {
                 // eachFrame has just turned the camera towards the car, so the driver keeps
                 // heading for it until its door button shows.
                 GameObject* car = GameObject::Find(*parkedName);
                 if (!car || !doorShowsFor(car)) return false;
                 hold("w", false);
                 hold("left shift", false);
                 return true;
             },
             [parkedName] { return "the door button of " + *parkedName + " never showed"; }, 60,
             [this, parkedName] { walkTowards(*parkedName); }});
    steps_.emplace_back(
        Step{"take the parked car", tap("GoInCar"),
             [parkedName] {
                 SelectCar* s = spawner();
                 // Here world is the parked object standing in the street, not the engine's World.
                 GameObject* world = GameObject::Find(*parkedName);
                 return s && s->inCar && s->currentCar &&
                        &s->currentCar->gameObject() != s->firstCar.get() &&
                        !world;  // the parked object is hidden while its replacement drives
             },
             [] { return "not driving the parked car"; }, 3});
    steps_.emplace_back(
        Step{"leave the parked car", [this] { hold("e", true); },
             [this, parkedName] {
                 hold("e", false);
                 SelectCar* s = spawner();
                 GameObject* world = GameObject::Find(*parkedName);
                 // Three things must hold together: the driver is out, the parked object can be
                 // found again, and the spawner's car is the own car once more.
                 return s && !s->inCar && world && s->car && s->firstCar &&
                        &s->car->gameObject() == s->firstCar.get();
             },
             [] { return "the parked car is not back, or the own car was not handed back"; }, 3});
    // The door button went away with the parked car; like a player, step away
    // from the own car and come back so it is noticed again.
    auto leaving = std::make_shared<bool>(true);
    // Two phases in one step: the driver first walks away from the car, and beyond 9 m turns round
    // and walks back until the door button shows. Both have to fit into the 90 seconds.
    steps_.emplace_back(Step{"back into the own car",
                             [this, leaving] {
                                 *leaving = true;
                                 hold("w", true);
                             },
                             [this] {
                                 SelectCar* s = spawner();
                                 if (!s || !doorShowsFor(s->firstCar.get())) return false;
                                 hold("w", false);
                                 ui_.TapByName("GoInCar");
                                 // The step passes in this call if the tap has already put the
                                 // driver in the car. If not, the whole check, door button
                                 // included, runs again next frame.
                                 return s->inCar;
                             },
                             [] { return "could not get back into the own car"; }, 90,
                             [this, leaving] {
                                 SelectCar* s = spawner();
                                 // The flag falls once and is not raised again while waiting:
                                 // after turning at 9.1 m the driver keeps coming back at 8.9 m
                                 // instead of turning away again.
                                 if (*leaving && s && s->firstCar && s->playerSingle &&
                                     engine::Distance(s->firstCar->transform().position(),
                                                      s->playerSingle->transform().position()) > 9)
                                     *leaving = false;
                                 walkTowards("own car", *leaving);
                             }});
    steps_.emplace_back(Step{"respawn", [this] { hold("r", true); },
                             [this] {
                                 hold("r", false);
                                 SelectCar* s = spawner();
                                 // cantReset is read as the sign that the respawn was accepted.
                                 return s && s->cantReset;
                             },
                             [] { return "the respawn was refused"; }, 3});
    steps_.emplace_back(Step{"pause", [this] { hold("escape", true); },
                             [this] {
                                 hold("escape", false);
                                 // Both the flag and the stopped clock are asked for. The tour can
                                 // go on from here because its own timing does not use scaled
                                 // time.
                                 return pauseMenu::isPause && engine::Time::timeScale() == 0;
                             },
                             [] { return "the game did not pause"; }, 3});
    // Tapped while the game is still paused. The check waits for the menu scene to be back and its
    // car selection to be visible.
    steps_.emplace_back(Step{"garage button", tap("Garage"),
                             [] {
                                 return sceneIndex() == 4 && Config::isGarage &&
                                        MainMenu::Instance && MainMenu::Instance->selectCar &&
                                        MainMenu::Instance->selectCar->activeInHierarchy();
                             },
                             [] { return "the garage did not open in the menu scene"; }, 10});
}

// A step takes at least two calls, so the world runs a frame between act and the first check.
// After the tour has finished, further calls do nothing.
void AutoplayTour::Advance() {
    if (finished_ || current_ >= steps_.size()) return;
    // Unscaled, so that timeouts keep counting while the pause step has the time scale at 0.
    double now = engine::Time::unscaledTime();
    Step& step = steps_[current_];
    if (!started_) {
        started_ = true;
        stepStart_ = now;
        if (step.act) step.act();
        return;
    }
    // Runs before the check, so steering is up to date when done looks at the game.
    if (step.eachFrame) step.eachFrame();
    if (step.done && step.done()) {
        std::printf("autoplay: %s ok\n", step.name.c_str());
        std::fflush(stdout);
        started_ = false;
        // The next step's act waits for the next call.
        if (++current_ == steps_.size()) {
            std::printf("autoplay: done\n");
            std::fflush(stdout);
            finished_ = true;
        }
        return;
    }
    // Tested after done, so a step that succeeds in a late frame still passes.
    if (now - stepStart_ > step.timeout) {
        std::printf("autoplay: %s FAILED: %s\n", step.name.c_str(),
                    step.why ? step.why().c_str() : "timed out");
        std::fflush(stdout);
        // A step that fails may leave keys down, such as "up" from the drive, because the release
        // sits in its check. They are let go here.
        for (auto& key : std::vector<std::string>(held_)) input_.KeyUp(key);
        held_.clear();
        // A failure also counts as finished, so the caller's loop ends; ask failed() for the
        // outcome.
        failed_ = finished_ = true;
    }
}
