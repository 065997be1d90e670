#pragma once
// The districts in a drive: the barriers the garage's purchases leave, and the
// district each further map (the map buttons' scenes and the next-level chain)
// starts in.
#include <string>

class SelectCar;

namespace scenes {

// Puts UnlockMap on the city's barrier groups "map1".."map5" and the objects a
// purchase opens ("buildCityUnlock", "stadiumUnlock") or removes
// ("redCity_BuildCityBridge"); what a purchase opens waits hidden until then.
void AddDistrictBarriers();

// The district a further map starts in; -1 for the open world (2), whose start
// is the district or level number the menu chose.
int MapStartDistrict(int buildIndex);
// The name the map buttons give the map of that scene: its district's.
std::string MapName(int buildIndex);
// A further map starts every drive at its own district's spawn point.
void StartAtMapDistrict(int buildIndex, SelectCar& spawner);

}  // namespace scenes
