#pragma once
// Draws the native library's toast and text overlay with the engine UI: a
// persistent canvas of its own, so messages show over every scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

class ScreenMessagesView : public engine::Component {
public:
    engine::Ref<engine::GameObject> toast, overlay;
    engine::Ref<engine::ui::Text> toastText, overlayText;

    // Builds the canvas and its two labels as a root that survives scene loads.
    static ScreenMessagesView* Create();
    void Update() override;
};
