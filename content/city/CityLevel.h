#pragma once
// The open world's level data, generated once per run from the fixed seed and
// shared read-only by the scene builder, traffic, races and the spawner.
#include "content/city/CityGenerator.h"
#include "content/city/LevelData.h"

namespace city {

const LevelData& CityLevel();
const CitySettings& CityLevelSettings();

}  // namespace city
