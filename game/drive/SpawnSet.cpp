/*
 * Moves the player once, on Awake, to a random entry of spawnPoints, taking over its rotation too.
 */
#include "game/drive/SpawnSet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void SpawnSet::Awake() {
    if (!RandomSpawn || !player || spawnPoints.empty()) return;
    auto& point = spawnPoints[engine::Random::Range(0, static_cast<int>(spawnPoints.size()))];
    // Drawing an empty entry leaves the player in place.
    if (point)
        player->transform().SetPositionAndRotation(point->transform().position(),
                                                   point->transform().rotation());
}
