/*
 * Gathers the game's live state into plain structs, turns them into JSON text and puts that text
 * on disk. The capture functions search the current scene and leave an optional empty when its
 * system is absent, which the JSON shows as null. The caller captures first, adds the driven car,
 * then calls StateDumpJson and hands the result to WriteStateDump. Config is not captured but read
 * while the text is built, and the settings store is passed on as a pointer, so it must still
 * exist at that point.
 */
#include "app/StateDump.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdMob_Manager.h"
#include "game/core/Config.h"
#include "game/drive/SelectCar.h"
#include "game/racing/Waypoint.h"
#include "game/traffic/AIChecker.h"
#include "game/traffic/CarAIControl.h"
#include "game/traffic/TorviFastTraffic.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficLaneManager.h"

using nlohmann::json;

namespace {

// The double nearest the float's shortest decimal, so 0.1f reads 0.1 and not
// 0.10000000149011612; finite floats only (JSON has no NaN).
json FloatJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    // Writes the shortest digits that read back as the same float, without a terminator, which
    // strtod needs. Such text is far shorter than 32 characters, so there is room for the zero.
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

json ConfigJson() {
    return {
        {"currentSpoiler", Config::currentSpoiler != nullptr},
        {"wasPreview", Config::wasPreview},
        {"isSwipe", Config::isSwipe},
        {"volume", FloatJson(Config::volume)},
        {"musicVolume", FloatJson(Config::musicVolume)},
        {"saveVolume", FloatJson(Config::saveVolume)},
        {"saveMusic", FloatJson(Config::saveMusic)},
        {"car", Config::car},
        {"Quality", Config::Quality},
        {"fuelNow", FloatJson(Config::fuelNow)},
        {"fuelMax", FloatJson(Config::fuelMax)},
        {"stars", Config::stars},
        {"w1count", Config::w1count},
        {"w2count", Config::w2count},
        {"w3count", Config::w3count},
        {"loadingIcon", Config::loadingIcon},
        {"difficult", Config::difficult},
        {"isMan", Config::isMan},
        {"isGarage", Config::isGarage},
        {"SelectedMap", Config::SelectedMap},
        {"mapMode", Config::mapMode},
        {"multiplayer", Config::multiplayer},
        {"mapNumber", Config::mapNumber},
        {"freeRide", Config::freeRide},
        {"rateLink", Config::rateLink},
        {"aiCarsIds", Config::aiCarsIds},
        {"retryAdShowed", Config::retryAdShowed},
        {"musicN", Config::musicN},
        {"stopTime", bool(Config::stopTime)},
    };
}

json CarJson(const std::optional<DrivenCarState>& car) {
    if (!car) return nullptr;
    const engine::Vec3& p = car->position;
    // The JSON library makes an object of a braced list whose elements are all pairs starting with
    // a string, and an array of any other, so the three numbers become [x, y, z].
    return {{"position", {FloatJson(p.x), FloatJson(p.y), FloatJson(p.z)}},
            {"speedKmh", FloatJson(car->speedKmh)},
            {"driverInCar", car->driverInCar}};
}

json TrafficJson(const std::optional<TrafficState>& traffic) {
    if (!traffic) return nullptr;
    // Created as an array so that a scene without vehicles gives [] and not null.
    json vehicles = json::array();
    for (const TrafficVehicleState& v : traffic->vehicles)
        vehicles.push_back(
            {{"position",
              {FloatJson(v.position.x), FloatJson(v.position.y), FloatJson(v.position.z)}},
             {"road", v.road},
             {"lane", v.lane},
             {"mode", v.mode},
             {"blocked", v.blocked}});
    return {{"count", traffic->count},
            {"hornsPlayed", traffic->hornsPlayed},
            {"vehicles", std::move(vehicles)}};
}

// Walks the lanes rather than the car objects, so far vehicles that are switched off are listed
// too. With a manager but no active map the result is an empty list with the horn count, not null.
std::optional<TrafficState> CaptureTraffic() {
    TrafficLaneManager* manager = TrafficLaneManager::Instance.get();
    if (!manager) return std::nullopt;
    TrafficState state;
    state.hornsPlayed = manager->stats.hornsPlayed;
    if (const MapTrafficData* map = manager->ActiveMapTrafficData) {
        // Runs on across roads: if road 0 has two lanes, the first lane of road 1 is number 2.
        // Empty lanes count as well, so a lane keeps its number whatever traffic is on it.
        int laneNumber = 0;
        for (std::size_t r = 0; r < map->RoadData.size(); ++r)
            for (const TrafficLaneData& lane : map->RoadData[r].Lanes) {
                for (const AIVehicleLaneData& entry : lane.ActiveAIVehicles) {
                    // The lane entry holds an index into the manager's list of cars, not a pointer
                    // to the car.
                    const VehicleTrafficData& car =
                        manager->CarObjects[std::size_t(entry.VehicleID)];
                    TrafficVehicleState v;
                    engine::GameObject* obj = car.VehicleObj.get();
                    // Far vehicles are switched off: they are where their lane slot is.
                    v.position = obj && !car.IsHiddenFar && obj->activeSelf()
                                     ? obj->transform().position()
                                     : lane.Bezier.GetPosition(entry.VehicleProgress, false);
                    v.road = int(r);
                    v.lane = laneNumber;
                    v.mode = entry.CalculationMode;
                    v.blocked = BlockageName(entry.LastBlockageReason);
                    state.vehicles.push_back(v);
                }
                ++laneNumber;
            }
    }
    state.count = int(state.vehicles.size());
    return state;
}

json WaypointTrafficJson(const std::optional<WaypointTrafficState>& traffic) {
    if (!traffic) return nullptr;
    json cars = json::array();
    for (const WaypointCarState& c : traffic->cars)
        cars.push_back(
            {{"position",
              {FloatJson(c.position.x), FloatJson(c.position.y), FloatJson(c.position.z)}},
             {"speedKmh", FloatJson(c.speedKmh)},
             {"target", c.target},
             {"stopped", c.stopped}});
    return {{"count", traffic->count}, {"cars", std::move(cars)}};
}

std::optional<WaypointTrafficState> CaptureWaypointTraffic(const engine::World& world) {
    const TorviFastTraffic* spawner = world.FindObjectOfType<TorviFastTraffic>();
    if (!spawner) return std::nullopt;
    WaypointTrafficState state;
    // The spawner's own counter, while the list below comes from a search of the scene; the two
    // need not agree, and a difference is visible in the dump.
    state.count = spawner->countCars;
    for (TrafficCar* car : world.FindObjectsOfType<TrafficCar>()) {
        WaypointCarState c;
        c.position = car->transform().position();
        // Metres per second to km/h, so 10 becomes 36. A car without a body keeps 0, one without a
        // waypoint an empty target, and one without a driver component counts as not stopped.
        if (auto* body = car->GetComponent<engine::Rigidbody>())
            c.speedKmh = body->velocity().length() * 3.6f;
        if (Waypoint* w = car->wayPoint.get()) c.target = w->gameObject().name();
        if (CarAIControl* ai = car->aiControl.get()) c.stopped = !ai->driving;
        state.cars.push_back(c);
    }
    return state;
}

json SettingsJson(const engine::SettingsStore* settings) {
    // An object from the start, so that a missing or empty store gives {} and not null.
    json out = json::object();
    if (!settings) return out;
    settings->ForEach([&](std::string_view key, const engine::PrefValue& value) {
        std::visit(
            [&](const auto& v) {
                // The value's type is known at compile time in each instance of this lambda;
                // floats take the detour through FloatJson, while ints and strings keep their own
                // JSON type.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                    out[std::string(key)] = FloatJson(v);
                else
                    out[std::string(key)] = v;
            },
            value);
    });
    return out;
}

}  // namespace

// Needs no driver: after the player gets out, the car is still reported, with driverInCar false.
std::optional<DrivenCarState> CaptureDrivenCar() {
    engine::GameObject* moveOn = engine::GameObject::Find("MoveOn");
    auto* spawner = moveOn ? moveOn->GetComponent<SelectCar>() : nullptr;
    if (!spawner || !spawner->car) return std::nullopt;
    // The body's speed: the controller's own figure stops changing once nobody drives.
    return DrivenCarState{spawner->car->transform().position(),
                          spawner->car->velocity().length() * 3.6f, spawner->inCar};
}

StateInputs CaptureStateInputs(const engine::World& world, const engine::SettingsStore* settings) {
    StateInputs in;
    in.sceneIndex = world.activeScene().buildIndex;
    in.sceneName = world.activeScene().name;
    in.timeScale = engine::Time::timeScale();
    // Stored as a pointer, not copied: the store must outlive the StateInputs, and changes made
    // before StateDumpJson runs will show in the dump.
    in.settings = settings;
    in.traffic = CaptureTraffic();
    in.waypointTraffic = CaptureWaypointTraffic(world);
    // Without an advert manager the counts stay 0 and the banner stays hidden, as the struct
    // starts out.
    if (AdMob_Manager* ads = AdMob_Manager::instance.get()) {
        in.ads.interstitialShown = ads->interstitialShown;
        in.ads.rewardedShown = ads->rewardedShown;
        in.ads.rewardedInterstitialShown = ads->rewardedInterstitialShown;
        // The index is checked against both ends before the array is read, so a value such as -1
        // for no banner gives false instead of a read outside the array.
        int active = ads->activeBannerRefId;
        in.ads.bannerVisible =
            active >= 0 && active < ads->totalBannerSlots && ads->bannerIsVisible[active];
    }
    return in;
}

std::string StateDumpJson(const StateInputs& in) {
    json state = {
        {"scene", {{"index", in.sceneIndex}, {"name", in.sceneName}}},
        {"timeScale", FloatJson(in.timeScale)},
        {"config", ConfigJson()},
        {"car", CarJson(in.car)},
        {"traffic", TrafficJson(in.traffic)},
        {"waypointTraffic", WaypointTrafficJson(in.waypointTraffic)},
        {"settings", SettingsJson(in.settings)},
        {"ads",
         {{"interstitialShown", in.ads.interstitialShown},
          {"rewardedShown", in.ads.rewardedShown},
          {"rewardedInterstitialShown", in.ads.rewardedInterstitialShown},
          {"bannerVisible", in.ads.bannerVisible}}},
    };
    // Stored strings need not be UTF-8; replace what is not rather than throw at exit.
    return state.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Writes a temporary file beside the target and renames it over the target, so a reader sees the
// old text or the new and not a half-written one. Being in the same folder keeps the rename within
// one file system, where it can replace the target in one step.
bool WriteStateDump(const std::filesystem::path& path, const std::string& json) {
    std::filesystem::path temp = path;
    // The process id keeps two runs writing to the same path apart: state.json becomes
    // state.json.tmp4312 for process 4312.
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << json;
        // Closed before the check because the stream buffers: a full disk may not show until the
        // last bytes are flushed.
        out.close();
        if (out.fail()) {
            engine::Debug::LogError("state-out: cannot write " + path.string());
            // Failing to remove the leftover changes nothing for the caller, and this overload
            // reports an error instead of throwing.
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // Logged before the clean-up, since remove writes its own result into ec and the reason
        // for the failed rename would be lost.
        engine::Debug::LogError("state-out: cannot replace " + path.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}
