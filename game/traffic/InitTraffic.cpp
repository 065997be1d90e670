/*
 * Registers the player with the lane manager before asking it for AiCount vehicles; without a
 * manager it logs an error and spawns nothing.
 */
#include "game/traffic/InitTraffic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/traffic/TrafficLaneManager.h"

void InitTraffic::Start() {
    TrafficLaneManager* lanes = TrafficLaneManager::Instance.get();
    if (!lanes) {
        engine::Debug::LogError("InitTraffic: the scene has no lane traffic");
        return;
    }
    if (engine::GameObject* p = player.get()) lanes->AddMonitoredTransform(p->transform());
    for (int i = 0; i < AiCount; ++i) lanes->SpawnRandomTrafficVehicle(-1, -1);
}
