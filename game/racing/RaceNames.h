#pragma once
// Scene object names the racing components find each other by.
namespace racing {

// The object of a level with a race; a tracker on a car outside such a level removes itself.
inline constexpr const char* kLevelObject = "AILevel";
inline constexpr const char* kSpawnerObject = "MoveOn";
inline constexpr const char* kFailedScreen = "FailedUI";
// Where a race respawn goes before the car has passed a few waypoints.
inline constexpr const char* kRaceRespawnObject = "SPAWNPOS";

}  // namespace racing
