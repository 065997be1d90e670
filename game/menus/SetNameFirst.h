#pragma once
// Asks for the player's name the first time the lobby opens after installation.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MultiplayerMenu;

class SetNameFirst : public engine::Component {
public:
    engine::Ref<MultiplayerMenu> menu;

    void Awake() override;
};
