/*
 * Switches the terrain's active state on the player's crossings; with no terrain set, both
 * handlers do nothing.
 */
#include "game/props/FixTerrain.h"

#include "game/props/PlayerTag.h"

void FixTerrain::OnTriggerEnter(engine::Collider& other) {
    if (terrain && IsPlayer(other)) terrain->SetActive(false);
}

void FixTerrain::OnTriggerExit(engine::Collider& other) {
    if (terrain && IsPlayer(other)) terrain->SetActive(true);
}
