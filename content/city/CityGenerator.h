#pragma once
// The open-world city, generated the same way from the same seed: a grid of
// two-way roads split into six districts (3 across, 2 down), with the lane
// network, race loops, district barriers, parks with ramps, water, parked
// cars, buildings and a straight test strip south of the city.
#include "content/city/LevelData.h"

namespace city {

struct CitySettings {
    unsigned seed = 20260611;
    int columns = 9;     // intersections along x
    int rows = 6;        // intersections along z
    float spacing = 70;  // m between intersections
    float roadWidth = 12;
    float laneOffset = 2.5f;  // lane centre from the road's centre line
    int districtsAcross = 3;
    int districtsDown = 2;
    float apron = 60;  // open ground around the grid
    float waypointSpacing = 17.5f;
    int parkedCarIds = 4;  // parked cars use car ids 0 .. parkedCarIds - 1
    float parkedCarChance = 0.35f;
};

LevelData GenerateCity(const CitySettings& settings = {});

// The district a ground point belongs to (0..5 for the default grid).
int DistrictAt(const CitySettings& settings, float x, float z);

}  // namespace city
