#pragma once
// The game's scenes by build index: 0 start, 1 loading, 2 the open world,
// 3 and 5..8 further maps, 4 the menu and garage ("Garages").
#include "engine/core/World.h"

namespace scenes {

void RegisterScenes(engine::World& world);

void BuildStartScene(engine::World& world);
void BuildLoadingScene(engine::World& world);
void BuildMenuScene(engine::World& world);
void BuildDriveScene(engine::World& world);

}  // namespace scenes
