#pragma once
// The game's state as one JSON object, written when the program ends (--state-out)
// so the tour and whoever checks a run can read where it ended up:
//
//   {"scene": {"index": 4, "name": "Garages"}, "timeScale": 1,
//    "config": {every class-level Config field; currentSpoiler and stopTime as
//               whether they are set},
//    "car": {"position": [x, y, z], "speedKmh": 0, "driverInCar": true} or null,
//    "traffic": {"count": n, "hornsPlayed": h, "vehicles": [{"position": [x, y, z],
//               "road": r, "lane": id, "mode": m, "blocked": "None"}, ...]} or null,
//    "waypointTraffic": {"count": n, "cars": [{"position": [x, y, z], "speedKmh": v,
//               "target": "w1w12", "stopped": false}, ...]} or null,
//    "settings": {every stored key: its int, float or string},
//    "ads": {"interstitialShown": 0, "rewardedShown": 0, "rewardedInterstitialShown": 0,
//            "bannerVisible": false}}   adverts shown over the run; the banner at the end
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

struct DrivenCarState {
    engine::Vec3 position;
    float speedKmh = 0;
    bool driverInCar = false;
};

struct AdvertState {
    int interstitialShown = 0;
    int rewardedShown = 0;
    int rewardedInterstitialShown = 0;
    bool bannerVisible = false;
};

// One lane vehicle: "lane" numbers the lanes of the active map road by road from 0.
struct TrafficVehicleState {
    engine::Vec3 position;
    int road = 0;
    int lane = 0;
    int mode = 0;
    std::string blocked;
};

struct TrafficState {
    int count = 0;
    int hornsPlayed = 0;
    std::vector<TrafficVehicleState> vehicles;
};

// One waypoint traffic car: its target waypoint's name, whether its front sensor stops it.
struct WaypointCarState {
    engine::Vec3 position;
    float speedKmh = 0;
    std::string target;
    bool stopped = false;
};

struct WaypointTrafficState {
    int count = 0;  // the spawner's live cars
    std::vector<WaypointCarState> cars;
};

struct StateInputs {
    int sceneIndex = -1;
    std::string sceneName;
    float timeScale = 1;
    std::optional<DrivenCarState> car;                    // none: no car in the scene
    std::optional<TrafficState> traffic;                  // none: no lane traffic in the scene
    std::optional<WaypointTrafficState> waypointTraffic;  // none: no waypoint traffic
    const engine::SettingsStore* settings = nullptr;      // none: an empty "settings"
    AdvertState ads;
};

// The scene, time scale, lane traffic and adverts as they are now; the caller adds the car.
StateInputs CaptureStateInputs(const engine::World& world, const engine::SettingsStore* settings);
// The car the player drives, or left last: where it is and how fast its body moves now.
// None when the scene has no car spawner or no car.
std::optional<DrivenCarState> CaptureDrivenCar();
// Config's fields are read as they are at the call.
std::string StateDumpJson(const StateInputs& inputs);
// Replaces the file whole or leaves it as it was (logged) when it cannot be written.
bool WriteStateDump(const std::filesystem::path& path, const std::string& json);
