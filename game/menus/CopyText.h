#pragma once
// Keeps a second label saying what the first says (the same figure on another panel).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

class CopyText : public engine::Component {
public:
    engine::Ref<engine::ui::Text> Copy;
    engine::Ref<engine::ui::Text> cur;

    void Update() override;
};
