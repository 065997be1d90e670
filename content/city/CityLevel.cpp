/*
 * Generates the city on the first request and returns that same object from then on.
 */
#include "content/city/CityLevel.h"

namespace city {

const CitySettings& CityLevelSettings() {
    static const CitySettings settings;
    return settings;
}

const LevelData& CityLevel() {
    static const LevelData level = GenerateCity(CityLevelSettings());
    return level;
}

}  // namespace city
