#pragma once
// Hides a piece of terrain while the player is inside its trigger volume (a
// tunnel's mouth through a hill) and shows it again when the player leaves.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class FixTerrain : public engine::Component {
public:
    engine::Ref<engine::GameObject> terrain;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
