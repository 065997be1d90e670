/*
 * Awake publishes the mount's mesh filter and marks the object; Start then swaps the mesh, keeping
 * the mount's own when no spoiler is chosen.
 */
#include "game/menus/spoilerCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "game/core/Config.h"

engine::Ref<engine::MeshFilter> spoilerCar::mesh;

void spoilerCar::Awake() {
    mesh = GetComponent<engine::MeshFilter>();
    gameObject().setTag("Player");
    gameObject().setLayer(kLayer);
}

void spoilerCar::Start() {
    if (mesh && Config::currentSpoiler) mesh->mesh = Config::currentSpoiler;
}
