#pragma once
// The open-world city, generated the same way from the same seed: six
// districts of their own character in a 2.7 x 2.4 km square (3 across, 2
// down) joined by a ring road and an elevated highway, with the lane network,
// race loops, district barriers, ramps with landings, two water volumes, town
// blocks, buildings, street furniture, landmarks, parked cars and a closed
// world edge.
//
//   north   Hills (3)   | Suburb (5)   | Harbour (2) + sea
//   south   Desert (4)  | Downtown (0) | Industrial (1)
#include "content/city/LevelData.h"

namespace city {

struct CitySettings {
    unsigned seed = 20260611;
    float waypointSpacing = 17.5f;
    int parkedCarIds = 4;  // parked cars use car ids 0 .. parkedCarIds - 1
    float parkedCarChance = 0.12f;
    int parkedCarsPerDistrict = 12;
};

// The districts' ground areas.
constexpr float kDistrictWidth = 900;   // along x
constexpr float kDistrictDepth = 1200;  // along z

LevelData GenerateCity(const CitySettings& settings = {});

// The district a ground point belongs to (0..5); points outside the districts
// belong to the nearest one.
int DistrictAt(const CitySettings& settings, float x, float z);
int DistrictAt(float x, float z);

}  // namespace city
