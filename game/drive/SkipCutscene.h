#pragma once
// The skip button of a pickup's camera show.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/drive/InfoPickup.h"

class SkipCutscene : public engine::Component {
public:
    engine::Ref<InfoPickup> info;
    void Skip() {
        if (info) info->Skip();
    }
};
