#pragma once
// Leaves the preview view for the game view when a drive starts.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GamePreview : public engine::Component {
public:
    engine::Ref<engine::Component> cam, previewCam;
    engine::Ref<engine::GameObject> preview, allUI;
    void Awake() override;
};
