#pragma once
// Helpers shared by the advert tests: running the world by real time, the
// SDK's test advert page, and the state of the advert services between tests.
#include <functional>
#include <string>
#include <vector>

#include "tests/services/EventRows.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace ads_testing {

// Frames (of the world's fixed frame time) until this many real seconds have passed.
void RunRealSeconds(engine::World& world, double seconds);
// Frames until `done` holds or `seconds` of real time have passed; whether it held.
bool RunUntil(engine::World& world, const std::function<bool()>& done, double seconds = 5);

// The SDK's full-screen test advert, if one is up, and a tap on its close button.
engine::GameObject* TestAdPage();
bool CloseTestAd();

// The native library, the consent state and the ad manager's class state of a fresh run, and
// the analytics services on `dataDir`.
void ResetAdServices(const std::string& dataDir);
// After the world has gone: the SDK's thread, the analytics services and what they queued.
void StopAdServices();

// The analytics events named `name` that the event store of `dataDir` holds.
std::vector<testing_support::EventRow> Events(const std::string& dataDir, const std::string& name);

}  // namespace ads_testing
