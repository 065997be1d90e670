#pragma once
// The volume panel: two sliders that edit the saved volume pair, which the live
// volumes take when play resumes (so the sliders live on the pause panel).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Slider;
}

class Options : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> volume;  // effects
    engine::Ref<engine::ui::Slider> music;

    void Awake() override;

    // Slider handlers.
    void changeVolume();
    void changeMusicVolume();
};
