#pragma once
// The loading screen's picture: each loading screen of a run shows the next one
// (Config::loadingIcon), wrapping after the last.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class IconsChange : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> img;

    void Awake() override;
};
