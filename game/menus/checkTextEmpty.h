#pragma once
// Shows a companion (a caption, a frame) only while a label has something to say.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

class checkTextEmpty : public engine::Component {
public:
    engine::Ref<engine::ui::Text> target;
    // Enabled every frame exactly when the target's text is not empty.
    engine::Ref<engine::Component> thistext;

    void Update() override;
};
